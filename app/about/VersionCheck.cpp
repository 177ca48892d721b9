#include "VersionCheck.h"

#include "Hosts.h"
#include "InstallFolder.h"
#include "Transfer.h"
#include "UpdatePrompt.h"
#include "UpdaterLauncher.h"
#include "VersionPage.h"
#include "WebBrowser.h"

#include <QDir>
#include <QMessageBox>
#include <QWidget>

VersionCheck::VersionCheck(const Services &services, QWidget *window, QWidget *pageParent,
                           QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_window(window)
    , m_pageParent(pageParent)
    , m_transfer(services.createTransfer(this))
{
    m_transfer->setObjectName(QStringLiteral("intCheckForVersion"));
    connect(m_transfer, &Transfer::stateChanged, this, &VersionCheck::onStateChanged);
}

void VersionCheck::onLookup()
{
    if (!m_checked) {
        m_checked = true;
        checkForNewVersion();
    }
    if (m_newInstall)
        countNewInstall();
}

void VersionCheck::checkForNewVersion()
{
    m_transfer->setRequestTimeout(10);
    // A page of a few lines; one that trickles or never ends is dropped like any failed check.
    m_transfer->setRequestDeadline(30);
    m_transfer->setAnswerLimit(1024 * 1024);
    m_transfer->execute(Hosts::text(Hosts::makerHost) + QLatin1String("/LookwellProVersion.html"));
}

void VersionCheck::onStateChanged(int state)
{
    // Errors are dropped silently: the check is not retried in this run.
    if (state == Transfer::ResponseCompleted)
        onVersionPageArrived();
}

void VersionCheck::onVersionPageArrived()
{
    const QByteArray chunk = m_transfer->readChunk(versionPageReadLimit, Transfer::TextChunk);
    if (!::parseVersionPage(QString::fromUtf8(chunk)).offersUpdate())
        return;
    const UpdatePrompt::Route route = InstallFolder::canReplaceFiles(m_services.programFolder)
                                          ? UpdatePrompt::Route::AutoUpdate
                                          : UpdatePrompt::Route::PackageManager;
    if (UpdatePrompt::ask(*m_services.shell, route, m_window) == UpdatePrompt::Choice::UpdateNow)
        startUpdater();
}

void VersionCheck::startUpdater()
{
    UpdaterLauncher launcher(m_services.programFolder);
    if (!launcher.start()) {
        // Without the updater the program goes on as it was.
        QMessageBox::warning(
            m_window, tr("Lookwell Pro"),
            tr("The update could not be started.\n%1").arg(launcher.errorString()));
        return;
    }
    Q_EMIT updaterStarted();
}

void VersionCheck::countNewInstall()
{
    // Made only when needed: a further web view costs start-up time on every run, and the
    // page is asked for once per installation.
    if (!m_newInstallBrowser) {
        m_newInstallBrowser = m_services.createBrowser(m_pageParent);
        m_newInstallBrowser->setObjectName(QStringLiteral("webHitCounter"));
        // The new-install page loads out of sight.
        m_newInstallBrowser->widget()->setGeometry(-100, -100, 4, 4);
    }
    m_newInstallBrowser->navigate(Hosts::text(Hosts::makerHost) +
                                  QLatin1String("/LookwellProNewInstall.html"));
    m_newInstall = false;
}
