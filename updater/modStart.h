#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class FDownload;
class FRestart;
class MessageBoxes;

// One file of the update: its name in the program folder and its path on the maker's host.
struct UpdateFile
{
    QString name;
    QString sourcePath;
};

// The files an update replaces, in the order they are fetched; the main program comes last.
QList<UpdateFile> UpdateFileList();
// The main program's file name on this platform.
QString MainProgramName();

struct UpdateSettings
{
    // Starts a program in its folder; false when it could not be started.
    using Launcher = std::function<bool(const QString &program, const QString &folder)>;

    QString programFolder; // the updater's own folder, which is the main program's
    QString updateHost;    // scheme and host the update files come from
    QString publicKey;     // the maker's minisign key line
    Launcher launch;

    // The settings of the installed updater.
    static UpdateSettings Installed();
};

// The update run: fetches every file of the list through one download window, then offers to
// restart the main program, or says that the update failed.
class modStart final : public QObject
{
    Q_OBJECT

public:
    explicit modStart(const UpdateSettings &settings, QObject *parent = nullptr);
    ~modStart() override;

    // Downloads every file and then offers the restart or reports the failure; finished()
    // follows once the user is done.
    void Run();
    // Downloads every file; true when every one arrived.
    bool DownloadAll();

    FDownload *download() const { return m_download; }
    FRestart *restartWindow() const;
    MessageBoxes *messageBoxes() const { return m_boxes; }

Q_SIGNALS:
    // The updater has nothing left to do and ends.
    void finished();

private:
    bool AcceptMainProgram(const QString &sourceUrl, const QString &file);
    void OfferRestart();
    void Restart();

    UpdateSettings m_settings;
    MessageBoxes *m_boxes = nullptr;
    FDownload *m_download = nullptr;
    QPointer<FRestart> m_restart;
};
