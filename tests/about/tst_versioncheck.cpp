#include "FakeTransfer.h"
#include "FavoritesStorage.h"
#include "LookupFlow.h"
#include "MainWindowFixture.h"
#include "ModalAnswerer.h"
#include "VersionCheck.h"
#include "WindowParts.h"

#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The version check of the main window: once per run after the first lookup, the prompt,
// and the start of the updater.
class TestVersionCheck final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkedOnceAfterTheFirstLookup();
    void promptFollowsThePage_data();
    void promptFollowsThePage();
    void updateNowStartsTheUpdaterAndEnds();
    void missingUpdaterKeepsTheProgramRunning();
    void packagedInstallOffersNoUpdater();

private:
    static FakeTransfer *versionTransfer(MainWindow &window);
    // A lookup whose pages have all come in.
    static void lookUp(MainWindowFixture &f, const QString &userId);
    static void answerPage(MainWindow &window, const QByteArray &body);
};

FakeTransfer *TestVersionCheck::versionTransfer(MainWindow &window)
{
    return window.findChild<FakeTransfer *>(QStringLiteral("intCheckForVersion"));
}

void TestVersionCheck::lookUp(MainWindowFixture &f, const QString &userId)
{
    f.window().topBand().userIdBox->setEditText(userId);
    part<LookupFlow>(f.window()).lookUp();
    f.finishAllLoads();
}

void TestVersionCheck::answerPage(MainWindow &window, const QByteArray &body)
{
    versionTransfer(window)->respond(
        QStringLiteral("HTTP/1.1 200 OK"),
        {{QStringLiteral("Content-Type"), QStringLiteral("text/html")}}, body);
}

void TestVersionCheck::checkedOnceAfterTheFirstLookup()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    FakeTransfer *transfer = versionTransfer(window);
    QVERIFY(transfer);
    QVERIFY(transfer->executeCalls().isEmpty());

    // It takes nothing from the lookup's pages: it waits until every one of them has started.
    window.topBand().userIdBox->setEditText(QStringLiteral("abc"));
    part<LookupFlow>(window).lookUp();
    QVERIFY(transfer->executeCalls().isEmpty());
    f.finishAllLoads();
    QCOMPARE(transfer->executeCalls().size(), 1);
    QCOMPARE(transfer->lastCall().url,
             QStringLiteral("http://www.tessaly.example/LookwellProVersion.html"));
    QCOMPARE(transfer->requestTimeout(), 10);
    // A page that never ends or trickles on cannot hold the check, nor fill the memory.
    QVERIFY(transfer->requestDeadline() > transfer->requestTimeout());
    QVERIFY(transfer->answerLimit() > 0);

    // A failed check is not tried again in this run.
    QSignalSpy states(transfer, &Transfer::stateChanged);
    transfer->fail();
    QTRY_COMPARE(states.size(), 1);
    lookUp(f, QStringLiteral("def"));
    QCOMPARE(transfer->executeCalls().size(), 1);
}

void TestVersionCheck::promptFollowsThePage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("prompt");

    QTest::newRow("same version") << QByteArray("<p>Version =" LOOKWELL_PROJECT_VERSION "+</p>")
                                  << false;
    QTest::newRow("newer version") << QByteArray("<p>Version =99.0.0+</p>") << true;
    // The release installed, however it is written, is no update.
    QTest::newRow("blank after the marker")
        << QByteArray("Version = " LOOKWELL_PROJECT_VERSION "+") << false;
    // The updater refuses an older release: offering it would ask again at every run.
    QTest::newRow("older version") << QByteArray("<p>Version =1.0.0+</p>") << false;
    QTest::newRow("no release number") << QByteArray("<p>Version =soon+</p>") << false;
    QTest::newRow("no plus") << QByteArray("Version =1.0.1") << false;
    QTest::newRow("error page") << QByteArray("<h1>Not Found</h1>") << false;
    QTest::newRow("marker past the limit")
        << QByteArray(5000, ' ') + QByteArray("Version =2.0.0+") << false;
}

void TestVersionCheck::promptFollowsThePage()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, prompt);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QSignalSpy ended(&window, &MainWindow::programEndRequested);
    ModalAnswerer later([](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("FUpdateVersion"));
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdDoNotUpgrade"));
    });
    later.arm();

    lookUp(f, QStringLiteral("abc"));
    // The prompt, if any, is answered before the completion state reaches the spy.
    QSignalSpy states(versionTransfer(window), &Transfer::stateChanged);
    answerPage(window, body);
    QTRY_COMPARE(states.size(), 2);
    QCOMPARE(later.answered(), prompt);
    QCOMPARE(ended.size(), 0);
}

void TestVersionCheck::updateNowStartsTheUpdaterAndEnds()
{
    MainWindowFixture f;
    // A stand-in updater that leaves a mark where it ran.
    const QString updater = f.folder.filePath(QStringLiteral("Renewel"));
    QFile script(updater);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ntouch \"$PWD/updater-ran\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    MainWindow &window = f.create();
    window.show();
    QSignalSpy ended(&window, &MainWindow::programEndRequested);
    ModalAnswerer now(
        [](QWidget *modal) { ModalAnswerer::clickButton(modal, QStringLiteral("cmdUpdate")); });
    now.arm();

    lookUp(f, QStringLiteral("abc"));
    answerPage(window, "Version =99.0.0+");
    QTRY_COMPARE(ended.size(), 1);
    QTRY_VERIFY(QFile::exists(f.folder.filePath(QStringLiteral("updater-ran"))));
    // This run's favorites are written even though the window's closing steps are skipped.
    QVERIFY(QFile::exists(part<FavoritesStorage>(window).path()));
}

void TestVersionCheck::missingUpdaterKeepsTheProgramRunning()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QSignalSpy ended(&window, &MainWindow::programEndRequested);
    QString warning;
    ModalAnswerer message([&warning](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        warning = box->text();
        box->accept();
    });
    ModalAnswerer now([&message](QWidget *modal) {
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdUpdate"));
        message.arm();
    });
    now.arm();

    lookUp(f, QStringLiteral("abc"));
    answerPage(window, "Version =99.0.0+");
    QTRY_VERIFY(message.answered());
    QVERIFY(warning.contains(QLatin1String("Renewel")));
    QCOMPARE(ended.size(), 0);
}

void TestVersionCheck::packagedInstallOffersNoUpdater()
{
    MainWindowFixture f;
    // A folder nobody may write, not even root.
    f.programFolder = QStringLiteral("/proc");
    MainWindow &window = f.create();
    window.show();
    QSignalSpy ended(&window, &MainWindow::programEndRequested);
    bool offeredUpdater = true;
    ModalAnswerer close([&offeredUpdater](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("FUpdateVersion"));
        offeredUpdater = modal->findChild<QPushButton *>(QStringLiteral("cmdUpdate")) != nullptr;
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdDoNotUpgrade"));
    });
    close.arm();

    lookUp(f, QStringLiteral("abc"));
    answerPage(window, "Version =99.0.0+");
    QTRY_VERIFY(close.answered());
    QVERIFY(!offeredUpdater);
    QCOMPARE(ended.size(), 0);
}

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
