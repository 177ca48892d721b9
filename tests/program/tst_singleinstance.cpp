#include "InstanceFolder.h"
#include "PeerUser.h"
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <optional>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::optional<uint>)

// Where the hand-over socket lives and whom it believes: a folder someone else could enter is
// never used, a peer of another user is never believed, and a start that does not get the
// running program's answer opens a window of its own.
class TestSingleInstance final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void peerIsTrusted_data();
    void peerIsTrusted();
    void peerUserOfRealSockets();
    void runtimeFolderThatIsNotPrivateIsNotUsed_data();
    void runtimeFolderThatIsNotPrivateIsNotUsed();
    void noPrivateFolderMeansNoHandOver_data();
    void noPrivateFolderMeansNoHandOver();
    void onlyTheRightAnswerEndsTheStart_data();
    void onlyTheRightAnswerEndsTheStart();

private:
    QString makeFolder(const QString &name, QFile::Permissions permissions,
                       uint owner = uint(::getuid()));

    std::unique_ptr<QTemporaryDir> m_root;
    QByteArray m_temporaryFolder;
};

namespace {
const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions everyone = ownerOnly | QFile::ReadGroup | QFile::WriteGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                    QFile::ExeOther;
// Any user but the one running the test.
uint otherUser()
{
    return ::getuid() == 65534 ? 65533 : 65534;
}

// The folder Qt falls back to in the temporary folder, named after the user.
QString qtRuntimeFallback()
{
    const struct passwd *user = ::getpwuid(::getuid());
    return QStringLiteral("runtime-") + QString::fromLocal8Bit(user ? user->pw_name : "");
}

// A server under the program's name, in a thread of its own, as another program of the same
// user could run it: it answers the first caller with its own words.
class FakeServer final : public QThread
{
public:
    FakeServer(const QString &name, const QByteArray &answer, bool holdLine)
        : m_name(name)
        , m_answer(answer)
        , m_holdLine(holdLine)
    {
    }
    ~FakeServer() override
    {
        m_release.release();
        wait();
    }

    bool startListening()
    {
        start();
        return m_ready.tryAcquire(1, 30000) && m_listening;
    }

protected:
    void run() override
    {
        QLocalServer server;
        QLocalServer::removeServer(m_name);
        m_listening = server.listen(m_name);
        m_ready.release();
        if (!m_listening || !server.waitForNewConnection(30000))
            return;
        QLocalSocket *caller = server.nextPendingConnection();
        caller->waitForReadyRead(30000);
        caller->readAll();
        if (!m_answer.isEmpty()) {
            caller->write(m_answer);
            caller->waitForBytesWritten(30000);
        }
        if (!m_holdLine)
            caller->disconnectFromServer();
        // The server goes only when released: going, it removes the socket file, which by
        // then may be the start's own.
        m_release.tryAcquire(1, 30000);
        caller->disconnectFromServer();
    }

private:
    QString m_name;
    QByteArray m_answer;
    bool m_holdLine;
    bool m_listening = false;
    QSemaphore m_ready;
    QSemaphore m_release;
};
} // namespace

void TestSingleInstance::initTestCase()
{
    m_temporaryFolder = qgetenv("TMPDIR");
}

void TestSingleInstance::init()
{
    // Each case's folders live apart from the last one's, which go first.
    m_root.reset();
    qputenv("TMPDIR", m_temporaryFolder);
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(makeFolder(QStringLiteral("runtime"), ownerOnly)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root->filePath(QStringLiteral("cache"))));
    // Where Qt makes its own runtime folder when the one named is unusable.
    qputenv("TMPDIR", QFile::encodeName(makeFolder(QStringLiteral("tmp"), everyone)));
}

QString TestSingleInstance::makeFolder(const QString &name, QFile::Permissions permissions,
                                       uint owner)
{
    const QString path = m_root->filePath(name);
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, permissions))
        return {};
    if (owner != uint(::getuid()) && ::chown(QFile::encodeName(path).constData(), owner, -1) != 0)
        return {};
    return path;
}

void TestSingleInstance::peerIsTrusted_data()
{
    QTest::addColumn<std::optional<uint>>("peer");
    QTest::addColumn<uint>("ownUser");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("the same user") << std::optional<uint>(1000) << 1000u << true;
    QTest::newRow("another user") << std::optional<uint>(1001) << 1000u << false;
    QTest::newRow("root, for a user") << std::optional<uint>(0) << 1000u << false;
    QTest::newRow("a user, for root") << std::optional<uint>(1000) << 0u << false;
    QTest::newRow("root, for root") << std::optional<uint>(0) << 0u << true;
    QTest::newRow("not known") << std::optional<uint>() << 1000u << false;
}

void TestSingleInstance::peerIsTrusted()
{
    QFETCH(std::optional<uint>, peer);
    QFETCH(uint, ownUser);
    QFETCH(bool, trusted);
    QCOMPARE(PeerUser::isTrusted(peer, ownUser), trusted);
}

void TestSingleInstance::peerUserOfRealSockets()
{
    int pair[2] = {-1, -1};
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    QCOMPARE(PeerUser::of(pair[0]), std::optional<uint>(::getuid()));
    QCOMPARE(PeerUser::of(pair[1]), std::optional<uint>(::getuid()));
    ::close(pair[0]);
    ::close(pair[1]);

    // What the hand-over itself reads, on both ends.
    QLocalServer server;
    QVERIFY(server.listen(m_root->filePath(QStringLiteral("peer-socket"))));
    QLocalSocket caller;
    caller.connectToServer(server.fullServerName());
    QVERIFY(caller.waitForConnected(5000));
    QVERIFY(server.waitForNewConnection(5000));
    QLocalSocket *accepted = server.nextPendingConnection();
    QVERIFY(accepted);
    QCOMPARE(PeerUser::of(caller.socketDescriptor()), std::optional<uint>(::getuid()));
    QCOMPARE(PeerUser::of(accepted->socketDescriptor()), std::optional<uint>(::getuid()));
    QVERIFY(PeerUser::isOwnUser(accepted->socketDescriptor()));

    // Neither a closed descriptor nor a file has a peer.
    QCOMPARE(PeerUser::of(-1), std::optional<uint>());
    QTemporaryFile file;
    QVERIFY(file.open());
    QCOMPARE(PeerUser::of(file.handle()), std::optional<uint>());
}

void TestSingleInstance::runtimeFolderThatIsNotPrivateIsNotUsed_data()
{
    QTest::addColumn<QFile::Permissions>("permissions");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("fallbackTaken");
    const QFile::Permissions group = ownerOnly | QFile::ReadGroup | QFile::ExeGroup;
    QTest::newRow("open to everyone") << everyone << false << false;
    QTest::newRow("open to the group") << group << false << false;
    QTest::newRow("another user's") << ownerOnly << true << false;
    // As the other user did it: Qt's own fallback in the temporary folder is his.
    QTest::newRow("open to everyone, the fallback taken") << everyone << false << true;
    QTest::newRow("another user's, the fallback taken") << ownerOnly << true << true;
}

void TestSingleInstance::runtimeFolderThatIsNotPrivateIsNotUsed()
{
    QFETCH(QFile::Permissions, permissions);
    QFETCH(bool, otherOwner);
    QFETCH(bool, fallbackTaken);
    if ((otherOwner || fallbackTaken) && ::getuid() != 0)
        QSKIP("only root can hand a folder to another user");
    const QString runtime = makeFolder(QStringLiteral("shared-runtime"), permissions,
                                       otherOwner ? otherUser() : uint(::getuid()));
    QVERIFY(!runtime.isEmpty());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    if (fallbackTaken)
        QVERIFY(!makeFolder(QStringLiteral("tmp/") + qtRuntimeFallback(), ownerOnly, otherUser())
                     .isEmpty());

    QVERIFY(!InstanceFolder::isPrivate(runtime, ::getuid()));
    const QString name = SingleInstance::serverName(QStringLiteral("/opt/lookwell"));
    QVERIFY(!name.isEmpty());
    QVERIFY2(!name.startsWith(runtime), qPrintable(name));
    // Qt's own fallback where it is the user's, else a folder the program makes for itself in
    // the user's cache; either way no one else may enter it.
    const QString folder = QFileInfo(name).path();
    QVERIFY(InstanceFolder::isPrivate(folder, ::getuid()));
    QCOMPARE(QFileInfo(folder).permissions() & everyone, ownerOnly);
    const QString expected = fallbackTaken
                                 ? m_root->filePath(QStringLiteral("cache/LookwellPro/instance"))
                                 : m_root->filePath(QStringLiteral("tmp/") + qtRuntimeFallback());
    QCOMPARE(folder, expected);
}

void TestSingleInstance::noPrivateFolderMeansNoHandOver_data()
{
    QTest::addColumn<QFile::Permissions>("permissions");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("link");
    QTest::newRow("opened to everyone") << everyone << false << false;
    QTest::newRow("handed to another user") << ownerOnly << true << false;
    QTest::newRow("a link to a private folder") << ownerOnly << false << true;
}

void TestSingleInstance::noPrivateFolderMeansNoHandOver()
{
    QFETCH(QFile::Permissions, permissions);
    QFETCH(bool, otherOwner);
    QFETCH(bool, link);
    if (::getuid() != 0)
        QSKIP("only root can hand a folder to another user");
    // Neither the runtime folder nor Qt's fallback will do.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(makeFolder(QStringLiteral("open"), everyone)));
    QVERIFY(!makeFolder(QStringLiteral("tmp/") + qtRuntimeFallback(), ownerOnly, otherUser())
                 .isEmpty());
    QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("cache/LookwellPro"))));
    const QString folder = m_root->filePath(QStringLiteral("cache/LookwellPro/instance"));
    if (link) {
        const QString target = makeFolder(QStringLiteral("elsewhere"), permissions);
        QVERIFY(QFile::link(target, folder));
    } else {
        QVERIFY(!makeFolder(QStringLiteral("cache/LookwellPro/instance"), permissions,
                            otherOwner ? otherUser() : uint(::getuid()))
                     .isEmpty());
    }

    QCOMPARE(SingleInstance::serverName(QStringLiteral("/opt/lookwell")), QString());
    // The folder is left as it was, not made private again.
    QCOMPARE(QFileInfo(folder).isSymLink(), link);
    if (!link)
        QCOMPARE(QFileInfo(folder).permissions() & everyone, permissions);

    SingleInstance instance(QStringLiteral("/opt/lookwell"));
    QVERIFY(!instance.handOver());
    QVERIFY(
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

void TestSingleInstance::onlyTheRightAnswerEndsTheStart_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("holdLine");
    QTest::addColumn<bool>("handedOver");
    // Shows that the fake server is the one asked.
    QTest::newRow("opened") << QByteArray("opened\n") << false << true;
    QTest::newRow("another word") << QByteArray("closed\n") << false << false;
    QTest::newRow("opened, without its line end") << QByteArray("opened") << false << false;
    QTest::newRow("opened, then more") << QByteArray("opened now\n") << false << false;
    QTest::newRow("a long line") << QByteArray(4096, 'o') << false << false;
    QTest::newRow("no answer, hung up") << QByteArray() << false << false;
    QTest::newRow("no answer, line held open") << QByteArray() << true << false;
}

void TestSingleInstance::onlyTheRightAnswerEndsTheStart()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, holdLine);
    QFETCH(bool, handedOver);

    const QString folder = QStringLiteral("/opt/lookwell");
    const QString name = SingleInstance::serverName(folder);
    QVERIFY(name.startsWith(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"))));
    FakeServer fake(name, answer, holdLine);
    QVERIFY(fake.startListening());

    SingleInstance instance(folder);
    QCOMPARE(instance.handOver(), handedOver);
    if (handedOver)
        return;

    // This start opens its window and serves later starts itself.
    QSignalSpy asked(&instance, &SingleInstance::newWindowRequested);
    QLocalSocket later;
    later.connectToServer(name);
    QVERIFY(later.waitForConnected(5000));
    later.write("new-window\n");
    QVERIFY(asked.wait(5000));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
