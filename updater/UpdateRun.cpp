#include "UpdateRun.h"

#include "DownloadWindow.h"
#include "Hosts.h"
#include "InstallFolder.h"
#include "MessageBoxes.h"
#include "ProgramVersion.h"
#include "RestartPrompt.h"
#include "SignatureCheck.h"
#include "StagingFolder.h"
#include "UpdateFiles.h"
#include "UpdaterKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <optional>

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
    m_refused.clear();
    m_missing.clear();
    m_installed = InstalledRelease::read(m_settings.programFolder, m_settings.builtInRelease);
    m_runRelease = QVersionNumber();
    StagingFolder staging(m_settings.programFolder);
    QString error;
    if (!staging.create(&error)) {
        reportNotInstalled(error);
        return false;
    }
    bool outcome = true;
    for (const UpdateFile &file : updateFileList()) {
        // A failed file does not stop the run, so that one box tells every file the update
        // lacks. The user's Cancel does.
        if (!fetch(file, staging)) {
            outcome = false;
            if (m_download->wasCancelled())
                break;
        }
    }
    reportMissingFiles();
    reportRefusedFiles();
    return outcome && install(staging);
}

bool UpdateRun::fetch(const UpdateFile &file, const StagingFolder &staging)
{
    const QString url = m_settings.updateHost + file.sourcePath;
    const bool mainProgram = file.name == mainProgramName();
    SignatureCheck signature(m_settings.publicKey, ReleaseStampCheck(m_installed, m_runRelease));
    connect(m_download, &DownloadWindow::cancelRequested, &signature, &SignatureCheck::cancel);
    const auto refuse = [this, &file](const QString &reason) {
        // A file the user cancelled was not refused.
        if (!m_download->wasCancelled())
            m_refused.append({file.name, reason});
    };
    ReleaseStamp stamp;
    // The signature comes first: nothing of a file it does not vouch for is fetched, and no
    // more of it than the signature or the build allows.
    const DownloadWindow::SizeAllowance allowance = [&]() -> std::optional<qint64> {
        QString reason;
        if (!signature.fetch(url, file.name, mainProgram, &reason, &stamp)) {
            refuse(reason);
            return std::nullopt;
        }
        return stamp.size > 0 ? stamp.size : file.maxBytes;
    };
    const DownloadWindow::AcceptanceCheck check = [&](const QString &completed) {
        QString reason;
        if (!signature.matches(completed, &reason)) {
            refuse(reason);
            return false;
        }
        if (mainProgram) {
            QFile::setPermissions(completed, QFile::permissions(completed) | QFile::ExeOwner |
                                                 QFile::ExeUser | QFile::ExeGroup |
                                                 QFile::ExeOther);
        }
        return true;
    };
    const QString destination = QDir::toNativeSeparators(staging.filePath(file.name));
    if (!m_download->download(url, destination, QString(), QString(), check, allowance)) {
        if (m_download->wasNotFound())
            m_missing.append(file.name);
        return false;
    }
    m_runRelease = stamp.version;
    return true;
}

bool UpdateRun::install(StagingFolder &staging)
{
    QStringList names;
    for (const UpdateFile &file : updateFileList())
        names.append(file.name);
    QString error;
    if (!staging.install(names, &error)) {
        reportNotInstalled(error);
        return false;
    }
    // Last, so that the record never names a release whose files are not all in place.
    if (!InstalledRelease{m_runRelease, m_runRelease}.write(m_settings.programFolder)) {
        staging.restore();
        reportNotInstalled(tr("The installed release could not be recorded."));
        return false;
    }
    return true;
}

void UpdateRun::reportNotInstalled(const QString &reason)
{
    m_boxes->show(nullptr, QMessageBox::Critical, QCoreApplication::applicationName(),
                  tr("The update could not be installed in %1; the installed files stay as they "
                     "were.\n\n%2")
                      .arg(QDir::toNativeSeparators(m_settings.programFolder), reason),
                  QMessageBox::Ok);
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
