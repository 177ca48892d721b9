#pragma once

#include <QString>

// What the maker's version page announces, compared with the program's own version text.
struct VersionPageResult
{
    enum class Outcome
    {
        NoMarker,     // no "Version =" within the part of the page that is read
        NoVersionEnd, // a marker, but no "+" ending the version text
        Unreadable,   // a version text that is no release number
        SameVersion,
        OlderVersion,
        NewerVersion,
    };

    Outcome outcome = Outcome::NoMarker;
    // The text between the marker and the "+", when both were found.
    QString announcedVersion;

    // Only a newer release: the updater refuses any other.
    bool offersUpdate() const { return outcome == Outcome::NewerVersion; }
};

// Only this many characters at the start of the page are looked at.
inline constexpr int versionPageReadLimit = 5000;

// Reads the first marker of the page and compares its release with the installed one by their
// numbers; blanks around the version text do not count.
VersionPageResult parseVersionPage(const QString &page, const QString &builtInVersion);
// The same against the program's built-in version text.
VersionPageResult parseVersionPage(const QString &page);
