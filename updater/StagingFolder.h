#pragma once

#include <QString>
#include <QStringList>

// Where the files of an update are fetched and checked before any of them takes its place in
// the program's folder: a folder inside it, so that each file moves in with one rename on the
// same volume. Put in place only together: when one cannot be, those moved are put back.
class StagingFolder final
{
public:
    explicit StagingFolder(const QString &programFolder);
    // Removes the folder and whatever is left in it.
    ~StagingFolder();

    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // Makes the folder afresh, whatever an earlier run left there; error says why it could not.
    bool create(QString *error);
    QString filePath(const QString &name) const;
    QString path() const { return m_path; }

    // Moves the named staged files over the installed ones. On failure error says why, and the
    // installed files are as they were.
    bool install(const QStringList &names, QString *error);
    // Puts back the files the last install replaced.
    void restore();

private:
    QString backupPath(const QString &name) const;
    QString installedPath(const QString &name) const;

    QString m_programFolder;
    QString m_path;
    QStringList m_moved; // installed by the last install, in order
};
