#pragma once

#include <QByteArray>
#include <QString>
#include <QVersionNumber>

#include <optional>

// The release installed in the program's folder, recorded beside the program in "Release.txt"
// whenever an update installs files. An update never goes back from it: the maker's update
// folder is reached over plain http, where anyone may replay an older signed release.
struct InstalledRelease
{
    // The newest release any installed file belongs to: no file of an older one may follow.
    QVersionNumber files;
    // The installed main program's release: a new program must be newer. It is behind files in
    // records of earlier updaters, which put files in place one by one and could install some
    // files of a release but not its program.
    QVersionNumber program;

    // What the folder's record says, never below builtIn (the release the updater was built
    // with, which is the first installation's); a missing or garbled record counts as builtIn.
    static InstalledRelease read(const QString &folder, const QVersionNumber &builtIn);
    // The record as text: "release:X.Y.Z program:X.Y.Z", a line end after it or not, the
    // program not newer than the files; nothing when it is anything else.
    static std::optional<InstalledRelease> parse(const QByteArray &text);
    static QString fileName();

    QByteArray text() const;
    // Replaces the folder's record in one step and syncs the folder; false when that failed.
    bool write(const QString &folder) const;
};
