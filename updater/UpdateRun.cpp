#include "UpdateRun.h"

#include "DownloadWindow.h"
#include "Hosts.h"
#include "InstallFolder.h"
#include "MessageBoxes.h"
#include "ProgramVersion.h"
#include "RestartPrompt.h"
#include "SignatureCheck.h"
#include "UpdateFiles.h"
#include "UpdaterKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

UpdateSettings UpdateSettings::installed()
{
    UpdateSettings settings;
    settings.programFolder = QCoreApplication::applicationDirPath();
    settings.updateHost = Hosts::text(Hosts::makerHost);
    settings.publicKey = QString::fromLatin1(UpdaterKey::makerPublicKey);
    settings.builtInRelease = QVersionNumber::fromString(QLatin1String(ProgramVersion::text));
    settings.launch = [](const QString &program, const QString &folder) {
        return QProcess::startDetached(program, {}, folder);
    };
    return settings;
}

UpdateRun::UpdateRun(const UpdateSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_boxes(new MessageBoxes(this))
{
    m_download = new DownloadWindow(nullptr, m_boxes);
    m_download->setCollectsMissingFiles(true);
    m_download->setAnimationFile(
        QDir(m_settings.programFolder).filePath(QStringLiteral("DOWNLD2.AVI")));
}

UpdateRun::~UpdateRun()
{
    delete m_restart;
    delete m_download;
}

RestartPrompt *UpdateRun::restartWindow() const
{
    return m_restart;
}

void UpdateRun::run()
{
    if (!canInstall()) {
        restart();
        return;
    }
    if (downloadAll()) {
        offerRestart();
        return;
    }
    m_boxes->show(nullptr, QMessageBox::NoIcon, QCoreApplication::applicationName(),
                  tr("There was a failure downloading one or more of the required files. "
                     "You have either cancelled the update or there was a problem retrieving "
                     "a file from the server.  Please try again another time."),
                  QMessageBox::Ok);
    // The program ended for the update; every file replaced was whole and checked, so the
    // installed program is whole too and the user goes on with it.
    restart();
}

bool UpdateRun::canInstall()
{
    // Without this every file would fail with a box of its own, and the prompt that started
    // the run would come back on every start.
    if (InstallFolder::canReplaceFiles(m_settings.programFolder))
        return true;
    m_boxes->show(nullptr, QMessageBox::Critical, QCoreApplication::applicationName(),
                  tr("Renewel cannot write to the program folder %1, so it cannot install the "
                     "update there. This installation is updated through the system's package "
                     "manager.")
                      .arg(QDir::toNativeSeparators(m_settings.programFolder)),
                  QMessageBox::Ok);
    return false;
}

bool UpdateRun::downloadAll()
{
    bool outcome = true;
    m_refused.clear();
    m_missing.clear();
    m_installed = InstalledRelease::read(m_settings.programFolder, m_settings.builtInRelease);
    m_recorded = m_installed;
    m_runRelease = QVersionNumber();
    const QDir folder(m_settings.programFolder);
    for (const UpdateFile &file : updateFileList()) {
        const QString destination = QDir::toNativeSeparators(folder.filePath(file.name));
        const QString url = m_settings.updateHost + file.sourcePath;
        const QString name = file.name;
        const DownloadWindow::AcceptanceCheck check = [this, url, name](const QString &completed) {
            return acceptFile(url, name, completed);
        };
        // A failed file does not stop the run: the others may still arrive. The user's Cancel
        // does.
        if (!m_download->download(url, destination, QString(), QString(), check)) {
            outcome = false;
            if (m_download->wasNotFound())
                m_missing.append(file.name);
            if (m_download->wasCancelled())
                break;
        } else if (name == mainProgramName() && !m_runRelease.isNull()) {
            // Only once it stands in its place: a program recorded but not installed could
            // never be installed again. Unrecorded, the same release may come once more.
            record({m_recorded.files, m_runRelease});
        }
    }
    reportMissingFiles();
    reportRefusedFiles();
    return outcome;
}

bool UpdateRun::acceptFile(const QString &sourceUrl, const QString &name, const QString &completed)
{
    const bool mainProgram = name == mainProgramName();
    SignatureCheck signature(m_settings.publicKey, ReleaseStampCheck(m_installed, m_runRelease));
    connect(m_download, &DownloadWindow::cancelRequested, &signature, &SignatureCheck::cancel);
    QString reason;
    ReleaseStamp stamp;
    if (!signature.accept(sourceUrl, completed, name, mainProgram, &reason, &stamp)) {
        // A file the user cancelled was not refused.
        if (!m_download->wasCancelled())
            m_refused.append({name, reason});
        return false;
    }
    // Recorded before the file takes its place, so that no crash leaves it installed with an
    // older release still allowed over it.
    if (!record({std::max(m_recorded.files, stamp.version), m_recorded.program})) {
        m_refused.append({name, tr("The installed release could not be recorded.")});
        return false;
    }
    m_runRelease = stamp.version;
    if (mainProgram) {
        QFile::setPermissions(completed, QFile::permissions(completed) | QFile::ExeOwner |
                                             QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther);
    }
    return true;
}

bool UpdateRun::record(const InstalledRelease &installed)
{
    if (installed.files == m_recorded.files && installed.program == m_recorded.program)
        return true;
    if (!installed.write(m_settings.programFolder))
        return false;
    m_recorded = installed;
    return true;
}

void UpdateRun::reportMissingFiles()
{
    // One box for the whole run, however many files the server lacks.
    if (m_missing.isEmpty())
        return;
    m_boxes->show(nullptr, QMessageBox::Critical, tr("File Not Found"),
                  tr("These files of the update were not found on the server; the installed "
                     "ones stay as they were.\n\n%1")
                      .arg(m_missing.join(QLatin1Char('\n'))),
                  QMessageBox::Ok);
}

void UpdateRun::reportRefusedFiles()
{
    // One box for the whole run, however many files were refused.
    if (m_refused.isEmpty())
        return;
    QStringList lines;
    for (const RefusedFile &file : std::as_const(m_refused))
        lines.append(tr("%1: %2").arg(file.name, file.reason));
    m_boxes->show(nullptr, QMessageBox::Critical, tr("Error Downloading File"),
                  tr("These files of the update were not installed because their maker's "
                     "signature could not be confirmed; the installed ones stay as they "
                     "were.\n\n%1")
                      .arg(lines.join(QLatin1Char('\n'))),
                  QMessageBox::Ok);
}

void UpdateRun::offerRestart()
{
    m_restart = new RestartPrompt;
    connect(m_restart, &RestartPrompt::restartRequested, this, &UpdateRun::restart);
    connect(m_restart, &RestartPrompt::declined, this, &UpdateRun::finished);
    m_restart->show();
    m_restart->activateWindow();
}

void UpdateRun::restart()
{
    const QString program =
        QDir::toNativeSeparators(QDir(m_settings.programFolder).filePath(mainProgramName()));
    if (!m_settings.launch || !m_settings.launch(program, m_settings.programFolder)) {
        m_boxes->show(nullptr, QMessageBox::Critical, QCoreApplication::applicationName(),
                      tr("Lookwell Pro could not be started from %1.").arg(program),
                      QMessageBox::Ok);
    }
    Q_EMIT finished();
}
