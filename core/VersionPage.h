#pragma once

#include <QString>

// What the maker's version page announces, compared with the program's own version text.
struct VersionPageResult
{
    enum class Outcome
    {
        NoMarker,     // no "Version =" within the part of the page that is read
        NoVersionEnd, // a marker, but no "+" ending the version text
        SameVersion,
        OtherVersion,
    };

    Outcome outcome = Outcome::NoMarker;
    // The text between the marker and the "+", when both were found.
    QString announcedVersion;

    bool offersUpdate() const { return outcome == Outcome::OtherVersion; }
};

// Only this many characters at the start of the page are looked at.
inline constexpr int versionPageReadLimit = 5000;

// Reads the first marker of the page and compares its version text exactly.
VersionPageResult parseVersionPage(const QString &page, const QString &builtInVersion);
// The same against the program's built-in version text.
VersionPageResult parseVersionPage(const QString &page);
