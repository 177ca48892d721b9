#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

// The real program started more than once for one user: a later start hands over to the one
// that runs, which opens a main window for it; nothing else reaches the running program.
class TestHandOver final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void laterStart_data();
    void laterStart();
    void onlyTheOneRequestIsServed_data();
    void onlyTheOneRequestIsServed();
    void programThatDoesNotAnswerIsTakenOver_data();
    void programThatDoesNotAnswerIsTakenOver();

private:
    QString copyProgram(const QString &name);

    QTemporaryDir m_folders;
    QString m_program;
    QString m_otherProgram;
    std::unique_ptr<QTemporaryDir> m_session;
};

namespace {
const QString accepting = QStringLiteral("accepting later starts at ");
const QString handedOver = QStringLiteral("handed over to the running program");
constexpr int startMs = 120000;

QString openedFor(int window)
{
    return QStringLiteral("main window %1 opened for a later start").arg(window);
}

// One start of the program, with what it logs about the hand-over.
class ProgramRun final : public QObject
{
public:
    ProgramRun(const QString &folder, const QString &session)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *variable :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(variable),
                               QDir(session).filePath(QString::fromLatin1(variable)));
        for (const char *variable : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("lookwell.instance.debug=true"));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QDir(folder).filePath(QStringLiteral("LookwellPro")));
        m_process.setStandardOutputFile(QProcess::nullDevice());
        connect(&m_process, &QProcess::readyReadStandardError, this,
                [this] { m_log += QString::fromLocal8Bit(m_process.readAllStandardError()); });
    }

    ~ProgramRun() override
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(30000);
    }

    bool start()
    {
        m_process.start();
        return m_process.waitForStarted(30000);
    }

    // Waits until the log holds the text; false when the program ended first.
    bool waitForLog(const QString &text)
    {
        return waitUntil([&] { return m_log.contains(text); });
    }

    bool waitForExit()
    {
        return waitUntil([this] { return m_process.state() == QProcess::NotRunning; });
    }

    // The path of the socket that later starts find the program by.
    QString socketPath() const
    {
        static const QRegularExpression line(accepting + QStringLiteral("(\\S+)"));
        return line.match(m_log).captured(1);
    }

    QProcess &process() { return m_process; }
    const QString &log() const { return m_log; }

private:
    bool waitUntil(const std::function<bool()> &done)
    {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(&m_process, &QProcess::readyReadStandardError, &loop, [&] {
            if (done())
                loop.quit();
        });
        connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        if (!done() && m_process.state() != QProcess::NotRunning) {
            deadline.start(startMs);
            loop.exec();
        }
        m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
        return done();
    }

    QProcess m_process;
    QString m_log;
};
} // namespace

void TestHandOver::initTestCase()
{
    QVERIFY(m_folders.isValid());
    // Copies, so that the name derives from folders of the test's own and no favorites file
    // lands in the build.
    m_program = copyProgram(QStringLiteral("program"));
    m_otherProgram = copyProgram(QStringLiteral("other-program"));
    QVERIFY(!m_program.isEmpty() && !m_otherProgram.isEmpty());
}

QString TestHandOver::copyProgram(const QString &name)
{
    const QString built =
        QDir(qEnvironmentVariable("LOOKWELL_BIN_DIR")).filePath(QStringLiteral("LookwellPro"));
    const QString folder = m_folders.filePath(name);
    if (!QFile::exists(built) || !QDir().mkpath(folder) ||
        !QFile::copy(built, QDir(folder).filePath(QStringLiteral("LookwellPro"))))
        return {};
    return folder;
}

void TestHandOver::init()
{
    // Settings, web profile and runtime folder of the test's own, as for another login.
    m_session = std::make_unique<QTemporaryDir>();
    QVERIFY(m_session->isValid());
    for (const char *variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = m_session->filePath(QString::fromLatin1(variable));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
}

void TestHandOver::laterStart_data()
{
    QTest::addColumn<bool>("sameFolder");
    QTest::newRow("from the same folder: hands over") << true;
    QTest::newRow("from another installation: runs on its own") << false;
}

void TestHandOver::laterStart()
{
    QFETCH(bool, sameFolder);

    ProgramRun first(m_program, m_session->path());
    QVERIFY(first.start());
    QVERIFY2(first.waitForLog(accepting), qPrintable(first.log()));
    // Only the user may connect.
    const QFileInfo socket(first.socketPath());
    QVERIFY2(socket.exists(), qPrintable(socket.filePath()));
    QCOMPARE(socket.ownerId(), uint(::getuid()));
    QCOMPARE(socket.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::Permissions());

    if (!sameFolder) {
        ProgramRun other(m_otherProgram, m_session->path());
        QVERIFY(other.start());
        QVERIFY2(other.waitForLog(accepting), qPrintable(other.log()));
        QVERIFY(other.socketPath() != first.socketPath());
        QVERIFY(!other.log().contains(handedOver));
        QVERIFY(!first.log().contains(openedFor(2)));
        return;
    }

    // Each later start ends once the running program has opened its window.
    for (int window = 2; window <= 3; ++window) {
        ProgramRun later(m_program, m_session->path());
        QVERIFY(later.start());
        QVERIFY2(later.waitForExit(), qPrintable(later.log()));
        QCOMPARE(later.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process().exitCode(), 0);
        QVERIFY2(later.log().contains(handedOver), qPrintable(later.log()));
        QVERIFY2(first.waitForLog(openedFor(window)), qPrintable(first.log()));
    }
    QCOMPARE(first.process().state(), QProcess::Running);
}

void TestHandOver::onlyTheOneRequestIsServed_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("windowsOpened");

    // The request as a later start sends it: shows that this connection reaches the program.
    QTest::newRow("the request") << QByteArray("new-window\n") << false << QByteArray("opened\n")
                                 << 1;
    QTest::newRow("the request twice: one window")
        << QByteArray("new-window\nnew-window\n") << false << QByteArray("opened\n") << 1;
    QTest::newRow("another request")
        << QByteArray("open-file /etc/passwd\n") << false << QByteArray() << 0;
    QTest::newRow("the request with more on its line")
        << QByteArray("new-window now\n") << false << QByteArray() << 0;
    QTest::newRow("the request in capitals")
        << QByteArray("NEW-WINDOW\n") << false << QByteArray() << 0;
    QTest::newRow("the request with a NUL")
        << QByteArray("new-window\0\n", 12) << false << QByteArray() << 0;
    QTest::newRow("an empty line") << QByteArray("\n") << false << QByteArray() << 0;
    QTest::newRow("a long line") << QByteArray(4096, 'x') + '\n' << false << QByteArray() << 0;
    QTest::newRow("64 KiB without a line end")
        << QByteArray(65536, 'n') << false << QByteArray() << 0;
    QTest::newRow("the request without its line end, then gone")
        << QByteArray("new-window") << true << QByteArray() << 0;
    // Kept open while a real start hands over.
    QTest::newRow("nothing said, the line held open") << QByteArray() << false << QByteArray() << 0;
}

void TestHandOver::onlyTheOneRequestIsServed()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, hangUp);
    QFETCH(QByteArray, answer);
    QFETCH(int, windowsOpened);

    ProgramRun first(m_program, m_session->path());
    QVERIFY(first.start());
    QVERIFY2(first.waitForLog(accepting), qPrintable(first.log()));

    QLocalSocket caller;
    caller.connectToServer(first.socketPath());
    QVERIFY2(caller.waitForConnected(30000), qPrintable(caller.errorString()));
    QSignalSpy dropped(&caller, &QLocalSocket::disconnected);
    caller.write(message);
    caller.flush();
    if (hangUp) {
        caller.disconnectFromServer();
    } else if (!message.isEmpty()) {
        // The program answers or drops the caller at once.
        QVERIFY(dropped.wait(startMs));
        QCOMPARE(caller.readAll(), answer);
    }

    ProgramRun later(m_program, m_session->path());
    QVERIFY(later.start());
    QVERIFY2(later.waitForExit(), qPrintable(later.log()));
    QCOMPARE(later.process().exitCode(), 0);
    QVERIFY2(first.waitForLog(openedFor(2 + windowsOpened)), qPrintable(first.log()));
    QCOMPARE(first.log().count(QStringLiteral("opened for a later start")), 1 + windowsOpened);
}

void TestHandOver::programThatDoesNotAnswerIsTakenOver_data()
{
    QTest::addColumn<bool>("killed"); // else stopped
    QTest::newRow("killed: its socket file is left") << true;
    QTest::newRow("stopped: it never answers") << false;
}

void TestHandOver::programThatDoesNotAnswerIsTakenOver()
{
    QFETCH(bool, killed);

    ProgramRun first(m_program, m_session->path());
    QVERIFY(first.start());
    QVERIFY2(first.waitForLog(accepting), qPrintable(first.log()));
    const QString socket = first.socketPath();
    if (killed) {
        first.process().kill();
        QVERIFY(first.process().waitForFinished(30000));
        QVERIFY(QFile::exists(socket));
    } else {
        QCOMPARE(::kill(pid_t(first.process().processId()), SIGSTOP), 0);
    }

    ProgramRun second(m_program, m_session->path());
    QVERIFY(second.start());
    QVERIFY2(second.waitForLog(accepting), qPrintable(second.log()));
    QCOMPARE(second.socketPath(), socket);
    QVERIFY(!second.log().contains(handedOver));

    // The name is the second one's now: a further start hands over to it.
    ProgramRun third(m_program, m_session->path());
    QVERIFY(third.start());
    QVERIFY2(third.waitForExit(), qPrintable(third.log()));
    QCOMPARE(third.process().exitCode(), 0);
    QVERIFY2(second.waitForLog(openedFor(2)), qPrintable(second.log()));
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
