#include "UpdateRun.h"

#include "DownloadWindow.h"
#include "Hosts.h"
#include "MessageBoxes.h"
#include "RestartPrompt.h"
#include "SignatureCheck.h"
#include "UpdateFiles.h"
#include "UpdaterKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

UpdateSettings UpdateSettings::installed()
{
    UpdateSettings settings;
    settings.programFolder = QCoreApplication::applicationDirPath();
    settings.updateHost = Hosts::text(Hosts::makerHost);
    settings.publicKey = QString::fromLatin1(UpdaterKey::makerPublicKey);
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
    if (downloadAll()) {
        offerRestart();
        return;
    }
    m_boxes->show(nullptr, QMessageBox::NoIcon, QCoreApplication::applicationName(),
                  tr("There was a failure downloading one or more of the required files. "
                     "You have either cancelled the update or there was a problem retrieving "
                     "a file from the server.  Please try again another time."),
                  QMessageBox::Ok);
    Q_EMIT finished();
}

bool UpdateRun::downloadAll()
{
    bool outcome = true;
    const QDir folder(m_settings.programFolder);
    const QString mainProgram = mainProgramName();
    for (const UpdateFile &file : updateFileList()) {
        const QString destination = QDir::toNativeSeparators(folder.filePath(file.name));
        const QString url = m_settings.updateHost + file.sourcePath;
        DownloadWindow::AcceptanceCheck check;
        if (file.name == mainProgram)
            check = [this, url](const QString &completed) {
                return acceptMainProgram(url, completed);
            };
        // A failed file does not stop the run: the others may still arrive.
        if (!m_download->download(url, destination, QString(), QString(), check))
            outcome = false;
    }
    return outcome;
}

bool UpdateRun::acceptMainProgram(const QString &sourceUrl, const QString &file)
{
    SignatureCheck signature(m_settings.publicKey);
    QString reason;
    if (!signature.accept(sourceUrl, file, &reason)) {
        m_boxes->show(m_download, QMessageBox::Critical, tr("Error Downloading File"),
                      tr("The new version of Lookwell Pro was not installed because its maker's "
                         "signature could not be confirmed.\n\n%1")
                          .arg(reason),
                      QMessageBox::Ok);
        return false;
    }
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser |
                                    QFile::ExeGroup | QFile::ExeOther);
    return true;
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
