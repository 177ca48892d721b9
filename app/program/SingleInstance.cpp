#include "SingleInstance.h"

#include "InstanceFolder.h"
#include "PeerUser.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcSingleInstance, "lookwell.instance", QtInfoMsg)

namespace {
// The one request there is, and its answer. Any other line is dropped unanswered.
const QByteArray newWindowRequest = QByteArrayLiteral("new-window\n");
const QByteArray openedAnswer = QByteArrayLiteral("opened\n");
// Longer than either line: more bytes without a line end are not a request.
constexpr qint64 longestLine = 32;
// How long a start waits for the running program's answer, and the running program for a
// caller's request: a program still opening its first window on a busy machine answers late.
constexpr int answerDeadlineMs = 10000;
// A start that waits on a program that does not answer holds the lock that long.
constexpr int lockDeadlineMs = 3 * answerDeadlineMs;

QString userKey()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}
} // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent)
    , m_name(serverName(programFolder))
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString &programFolder)
{
    QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QDir(programFolder).absolutePath());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(userKey().toUtf8());
    hash.addData(QByteArrayView("\n", 1));
    hash.addData(folder.toUtf8());
    const QString name =
        QStringLiteral("LookwellPro-") + QString::fromLatin1(hash.result().toHex().left(24));
    // In a folder that is the user's alone, so that no other user can put a server of his own
    // under this name; none at all rather than a shared one.
    const QString socketFolder = InstanceFolder::find();
    if (socketFolder.isEmpty())
        return {};
    return QDir(socketFolder).filePath(name);
}

bool SingleInstance::handOver()
{
    if (m_name.isEmpty()) {
        qCWarning(lcSingleInstance, "no private folder for the hand-over socket; this start "
                                    "runs on its own");
        return false;
    }
    // Two starts at the same moment decide one after the other.
    QLockFile lock(m_name + QStringLiteral(".lock"));
    if (!lock.tryLock(lockDeadlineMs))
        qCDebug(lcSingleInstance, "another start holds the lock; going on without it");
    const Answer answer = askRunning();
    if (answer == Answer::Opened) {
        qCDebug(lcSingleInstance, "handed over to the running program");
        return true;
    }
    if (answer == Answer::NoAnswer)
        qCDebug(lcSingleInstance, "the running program did not answer; taking over");
    if (answer == Answer::OtherUser)
        qCWarning(lcSingleInstance, "the hand-over socket is served by another user; taking over");
    listen();
    return false;
}

SingleInstance::Answer SingleInstance::askRunning() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // No file, or one left by a program that ended without removing it: nobody to ask.
    if (!socket.waitForConnected(answerDeadlineMs))
        return Answer::NoServer;
    // Not even the request goes to a server of another user.
    if (!PeerUser::isOwnUser(socket.socketDescriptor()))
        return Answer::OtherUser;
    const QDeadlineTimer deadline(answerDeadlineMs);
    socket.write(newWindowRequest);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return Answer::NoAnswer;
    while (!socket.canReadLine() && socket.bytesAvailable() < longestLine) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return Answer::NoAnswer;
    }
    return socket.readLine(longestLine) == openedAnswer ? Answer::Opened : Answer::NoAnswer;
}

void SingleInstance::listen()
{
    // Only this user's own programs may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A name left behind by a program that was killed, or held by one that does not answer.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) {
        qCWarning(lcSingleInstance, "a later start cannot hand over to this one: %s",
                  qUtf8Printable(m_server->errorString()));
        return;
    }
    qCDebug(lcSingleInstance, "accepting later starts at %s", qUtf8Printable(m_name));
}

void SingleInstance::stop()
{
    m_server->close();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!PeerUser::isOwnUser(socket->socketDescriptor())) {
            qCWarning(lcSingleInstance, "refused a caller of another user");
            drop(socket);
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onRequest(socket); });
        // A caller that never finishes its line is not kept.
        QTimer::singleShot(answerDeadlineMs, socket, [socket] { drop(socket); });
    }
}

void SingleInstance::onRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= longestLine)
            drop(socket);
        return;
    }
    const QByteArray request = socket->readLine(longestLine);
    // One request per connection; whatever follows it is never read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (request != newWindowRequest) {
        drop(socket);
        return;
    }
    const QPointer<QLocalSocket> caller(socket);
    Q_EMIT newWindowRequested();
    if (!caller)
        return;
    caller->write(openedAnswer);
    // Leaves once the answer is out.
    caller->disconnectFromServer();
}
