#pragma once

#include "InstalledRelease.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVersionNumber>

#include <functional>

class DownloadWindow;
class MessageBoxes;
class RestartPrompt;
class StagingFolder;
struct UpdateFile;

struct UpdateSettings
{
    // Starts a program in its folder; false when it could not be started.
    using Launcher = std::function<bool(const QString &program, const QString &folder)>;

    QString programFolder; // the updater's own folder, which is the main program's
    QString updateHost;    // scheme and host the update files come from
    QString publicKey;     // the maker's minisign key line
    // The release the updater was built with: the installed one while the program's folder
    // holds no record of a later one.
    QVersionNumber builtInRelease;
    Launcher launch;

    // The settings of the installed updater.
    static UpdateSettings installed();
};

// The update run: fetches every file of the list through one download window into a staging
// folder, puts them all in place once every one arrived and was checked, then offers to restart
// the main program, or says that the update failed and starts the installed program again.
class UpdateRun final : public QObject
{
    Q_OBJECT

public:
    explicit UpdateRun(const UpdateSettings &settings, QObject *parent = nullptr);
    ~UpdateRun() override;

    // Downloads every file and then offers the restart, or reports the failure and starts the
    // installed program again; finished() follows once the user is done.
    void run();
    // Downloads every file and installs them together; true when every one arrived and is in
    // place. Otherwise the installed files are as they were.
    bool downloadAll();

    DownloadWindow *download() const { return m_download; }
    RestartPrompt *restartWindow() const;
    MessageBoxes *messageBoxes() const { return m_boxes; }

Q_SIGNALS:
    // The updater has nothing left to do and ends.
    void finished();

private:
    struct RefusedFile
    {
        QString name;
        QString reason;
    };

    bool canInstall();
    bool fetch(const UpdateFile &file, const StagingFolder &staging);
    bool install(StagingFolder &staging);
    void reportNotInstalled(const QString &reason);
    void reportMissingFiles();
    void reportRefusedFiles();
    void offerRestart();
    void restart();

    UpdateSettings m_settings;
    MessageBoxes *m_boxes = nullptr;
    DownloadWindow *m_download = nullptr;
    QPointer<RestartPrompt> m_restart;
    QList<RefusedFile> m_refused;
    QStringList m_missing;        // files the server did not have
    InstalledRelease m_installed; // as the run found it
    QVersionNumber m_runRelease;  // the release of the files this run accepted
};
