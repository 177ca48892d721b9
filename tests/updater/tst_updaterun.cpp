#include "DownloadWindow.h"
#include "MessageBoxAnswerer.h"
#include "RestartPrompt.h"
#include "SandboxProcess.h"
#include "TestFiles.h"
#include "UpdateFiles.h"
#include "UpdateRun.h"

#include <QDir>
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The whole update run, in process, against the sandbox marketplace's update folder.
class TestUpdateRun final : public QObject
{
    Q_OBJECT

public:
    enum MainProgram
    {
        Signed,
        Unsigned,
        Tampered,
        SignedWithOtherKey,
        LegacySigned,
    };
    Q_ENUM(MainProgram)

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyFileArrives_data();
    void everyFileArrives();
    void refusesMainProgram_data();
    void refusesMainProgram();
    void oneFileFails_data();
    void oneFileFails();

private:
    void publish(MainProgram mainProgram);
    void startSandbox();
    void run();
    void verifyFailureMessageLast();
    QByteArray newContent(const QString &name) const;
    QByteArray oldContent(const QString &name) const;
    QString installed(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_updates;
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<SandboxProcess> m_sandbox;
    std::unique_ptr<UpdateRun> m_run;
    std::unique_ptr<MessageBoxAnswerer> m_answerer;
    std::unique_ptr<QSignalSpy> m_finished;
    QList<QPair<QString, QString>> m_launched;
};

void TestUpdateRun::initTestCase()
{
    QVERIFY2(QFile::exists(TestFiles::Animation()), "run through ctest after building");
    QCoreApplication::setApplicationName(QStringLiteral("Renewel"));
}

QByteArray TestUpdateRun::newContent(const QString &name) const
{
    return TestFiles::pattern(20000 + int(name.size()) * 1000, int(qHash(name)));
}

QByteArray TestUpdateRun::oldContent(const QString &name) const
{
    return QByteArrayLiteral("installed ") + name.toLatin1();
}

QString TestUpdateRun::installed(const QString &name) const
{
    return m_program->filePath(name);
}

void TestUpdateRun::init()
{
    m_updates = std::make_unique<QTemporaryDir>();
    m_program = std::make_unique<QTemporaryDir>();
    QVERIFY(m_updates->isValid() && m_program->isValid());
    for (const UpdateFile &file : updateFileList()) {
        QVERIFY(TestFiles::write(m_updates->filePath(file.name), newContent(file.name)));
        QVERIFY(TestFiles::write(installed(file.name), oldContent(file.name)));
    }
    QVERIFY(QFile::copy(TestFiles::Animation(), installed(QStringLiteral("DOWNLD2.AVI"))));
    m_launched.clear();
}

void TestUpdateRun::cleanup()
{
    m_finished.reset();
    m_answerer.reset();
    m_run.reset();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_sandbox.reset();
    m_program.reset();
    m_updates.reset();
}

void TestUpdateRun::publish(MainProgram mainProgram)
{
    const QString program = m_updates->filePath(mainProgramName());
    QString error;
    switch (mainProgram) {
    case Unsigned:
        return;
    case Signed:
    case Tampered:
        QVERIFY2(TestFiles::Sign(program, QStringLiteral("test"), false, &error),
                 qPrintable(error));
        break;
    case LegacySigned:
        QVERIFY2(TestFiles::Sign(program, QStringLiteral("test"), true, &error), qPrintable(error));
        break;
    case SignedWithOtherKey:
        QVERIFY2(TestFiles::Sign(program, QStringLiteral("other"), false, &error),
                 qPrintable(error));
        break;
    }
    if (mainProgram == Tampered)
        QVERIFY(TestFiles::write(program, newContent(mainProgramName()) + "payload"));
}

void TestUpdateRun::startSandbox()
{
    m_sandbox = std::make_unique<SandboxProcess>();
    QVERIFY2(m_sandbox->start({QStringLiteral("--updates"), m_updates->path()}),
             qPrintable(m_sandbox->errorString()));
    QNetworkProxy::setApplicationProxy(m_sandbox->proxy());

    UpdateSettings settings;
    settings.programFolder = m_program->path();
    settings.updateHost = QStringLiteral("http://www.tessaly.example");
    settings.publicKey = TestFiles::PublicKeyText(QStringLiteral("test"));
    settings.launch = [this](const QString &program, const QString &folder) {
        m_launched.append({program, folder});
        return true;
    };
    m_run = std::make_unique<UpdateRun>(settings);
    m_answerer = std::make_unique<MessageBoxAnswerer>(m_run->messageBoxes());
    m_finished = std::make_unique<QSignalSpy>(m_run.get(), &UpdateRun::finished);
}

void TestUpdateRun::run()
{
    m_run->run();
}

void TestUpdateRun::verifyFailureMessageLast()
{
    QVERIFY(!m_answerer->seen().isEmpty());
    const MessageBoxAnswerer::Seen last = m_answerer->seen().last();
    QCOMPARE(last.title, QStringLiteral("Renewel"));
    QCOMPARE(last.text,
             QStringLiteral("There was a failure downloading one or more of the required files. "
                            "You have either cancelled the update or there was a problem "
                            "retrieving a file from the server.  Please try again another time."));
    QCOMPARE(last.icon, QMessageBox::NoIcon);
    QCOMPARE(last.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(!m_run->restartWindow());
    QVERIFY(m_launched.isEmpty());
}

void TestUpdateRun::everyFileArrives_data()
{
    QTest::addColumn<MainProgram>("signature");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("Yes") << Signed << QStringLiteral("cmdYes") << true;
    QTest::newRow("Not Right Now") << Signed << QStringLiteral("cmdNo") << false;
    QTest::newRow("window closed") << Signed << QString() << false;
    QTest::newRow("legacy signature, Yes") << LegacySigned << QStringLiteral("cmdYes") << true;
}

void TestUpdateRun::everyFileArrives()
{
    QFETCH(MainProgram, signature);
    QFETCH(QString, answer);
    QFETCH(bool, restarts);
    publish(signature);
    startSandbox();
    run();

    QVERIFY(m_answerer->seen().isEmpty());
    for (const UpdateFile &file : updateFileList())
        QCOMPARE(TestFiles::Read(installed(file.name)), newContent(file.name));
    QVERIFY(QFileInfo(installed(mainProgramName())).isExecutable());
    // Fetched in the list's order, the signature right after the program it belongs to.
    QStringList fetched;
    for (const LoggedRequest &request : m_sandbox->requests())
        fetched.append(QUrl(request.url).path());
    QStringList expected;
    for (const UpdateFile &file : updateFileList())
        expected.append(file.sourcePath);
    expected.append(updateFileList().last().sourcePath + QLatin1String(".minisig"));
    QCOMPARE(fetched, expected);

    RestartPrompt *restart = m_run->restartWindow();
    QVERIFY(restart);
    QVERIFY(restart->isVisible());
    QCOMPARE(restart->windowTitle(), QStringLiteral("Update Successful"));
    QCOMPARE(restart->findChild<QLabel *>(QStringLiteral("lblRestartNow"))->text(),
             QStringLiteral("Would you like to restart it now?"));
    QCOMPARE(m_finished->count(), 0);

    if (answer.isEmpty())
        restart->close();
    else
        QTest::mouseClick(restart->findChild<QPushButton *>(answer), Qt::LeftButton);
    QCOMPARE(m_finished->count(), 1);
    if (restarts) {
        QCOMPARE(m_launched.size(), 1);
        QCOMPARE(m_launched.first().first, QDir::toNativeSeparators(installed(mainProgramName())));
        QCOMPARE(m_launched.first().second, m_program->path());
    } else {
        QVERIFY(m_launched.isEmpty());
    }
}

void TestUpdateRun::refusesMainProgram_data()
{
    QTest::addColumn<MainProgram>("signature");
    QTest::newRow("no signature") << Unsigned;
    QTest::newRow("tampered after signing") << Tampered;
    QTest::newRow("signed with another key") << SignedWithOtherKey;
}

void TestUpdateRun::refusesMainProgram()
{
    QFETCH(MainProgram, signature);
    publish(signature);
    startSandbox();
    run();

    QCOMPARE(m_answerer->seen().size(), 2);
    QCOMPARE(m_answerer->seen().first().title, QStringLiteral("Error Downloading File"));
    verifyFailureMessageLast();
    QCOMPARE(TestFiles::Read(installed(mainProgramName())), oldContent(mainProgramName()));
    QVERIFY(!QFile::exists(installed(mainProgramName()) + QLatin1String(".part")));
    // The other files did arrive and stay.
    for (const UpdateFile &file : updateFileList().mid(0, 7))
        QCOMPARE(TestFiles::Read(installed(file.name)), newContent(file.name));
}

void TestUpdateRun::oneFileFails_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("not found on the server") << false;
    QTest::newRow("cancelled by the user") << true;
}

void TestUpdateRun::oneFileFails()
{
    QFETCH(bool, cancelled);
    publish(Signed);
    startSandbox();
    const QString failing = QStringLiteral("Graphic3.gif");
    if (cancelled) {
        // Cancel as soon as its first chunk shows.
        DownloadWindow *window = m_run->download();
        connect(window, &QWidget::windowTitleChanged, this, [window, failing](const QString &t) {
            if (t.endsWith(failing + QLatin1String(" Completed")))
                QTest::keyClick(window, Qt::Key_Escape);
        });
    } else {
        QVERIFY(m_sandbox->setFault(QStringLiteral("status"),
                                    QStringLiteral("/downloads/updates/") + failing, 404));
    }
    run();

    verifyFailureMessageLast();
    QCOMPARE(m_answerer->seen().size(), cancelled ? 1 : 2);
    QCOMPARE(TestFiles::Read(installed(failing)), oldContent(failing));
    QVERIFY(!QFile::exists(installed(failing) + QLatin1String(".part")));
    for (const UpdateFile &file : updateFileList()) {
        if (file.name != failing)
            QCOMPARE(TestFiles::Read(installed(file.name)), newContent(file.name));
    }
}

QTEST_MAIN(TestUpdateRun)
#include "tst_updaterun.moc"
