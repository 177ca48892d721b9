#include "EventLoopWait.h"
#include "FakeShell.h"
#include "FakeWebBrowser.h"
#include "LookupFlow.h"
#include "MainWindow.h"
#include "ModalAnswerer.h"
#include "NetworkTransfer.h"
#include "SandboxProcess.h"
#include "SettingsStore.h"
#include "WindowParts.h"

#include <QComboBox>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The maker's page announces a newer version: the prompt comes after the first lookup and
// "Auto-update now" starts the updater from the program's folder.
class TestUpdatePromptEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newerVersionOffersAndStartsTheUpdater();
};

void TestUpdatePromptEndToEnd::newerVersionOffersAndStartsTheUpdater()
{
    SandboxProcess sandbox;
    // A release after any this program will be.
    QVERIFY2(sandbox.start({QStringLiteral("--announce-version"), QStringLiteral("99.0.0")}),
             qPrintable(sandbox.errorString()));
    qputenv("http_proxy", sandbox.proxyUrl().toString().toUtf8());

    QTemporaryDir folder;
    QFile updater(folder.filePath(QStringLiteral("Renewel")));
    QVERIFY(updater.open(QIODevice::WriteOnly));
    updater.write("#!/bin/sh\ntouch \"$PWD/updater-started\"\n");
    updater.close();
    updater.setPermissions(updater.permissions() | QFile::ExeOwner);

    SettingsStore settings(folder.filePath(QStringLiteral("settings.ini")));
    FakeShell shell;
    MainServices services;
    services.settings = &settings;
    services.shell = &shell;
    services.createBrowser = [](QWidget *parent) -> WebBrowser * {
        return new FakeWebBrowser(parent);
    };
    services.createTransfer = [](QObject *parent) -> Transfer * {
        return new NetworkTransfer(parent);
    };
    services.programFolder = folder.path();
    MainWindow window(services);
    window.load();
    window.show();
    QSignalSpy ended(&window, &MainWindow::programEndRequested);

    QString caption;
    ModalAnswerer prompt([&caption](QWidget *modal) {
        caption = modal->windowTitle();
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdUpdate"));
    });
    prompt.arm();
    window.topBand().userIdBox->setEditText(QStringLiteral("abc"));
    part<LookupFlow>(window).lookUp();

    E2E_TRY_VERIFY_WITH_TIMEOUT(prompt.answered(), 30000);
    QCOMPARE(caption, QStringLiteral("New Version of Lookwell Available"));
    E2E_TRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    E2E_TRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("updater-started"))),
                                10000);
    const QList<LoggedRequest> requests = sandbox.requests();
    int versionRequests = 0;
    for (const LoggedRequest &request : requests) {
        if (request.url == QLatin1String("http://www.tessaly.example/LookwellProVersion.html"))
            ++versionRequests;
    }
    QCOMPARE(versionRequests, 1);
}

QTEST_MAIN(TestUpdatePromptEndToEnd)
#include "tst_update_prompt_e2e.moc"
