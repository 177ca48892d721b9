#include "NetworkTransfer.h"

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// How the test server answers a path.
struct Answer
{
    QByteArray status = "200 OK";
    HeaderList headers;
    QByteArray body;
    bool contentLength = true;
    // Answers "Range: bytes=N-" with 206 and the rest of the body.
    bool honourRange = false;
    // Body bytes sent before the server stops; -1 sends them all.
    qsizetype bodyBytesSent = -1;
    // After a short body: close the connection (true) or keep it open and silent (false).
    bool closeEarly = true;
    // false: read the request and never answer.
    bool answer = true;
    // Wait for release() before answering.
    bool hold = false;
    // When set, requests without exactly this Authorization value get a 401 challenge.
    QByteArray authorization;
    // After the body, filler without end for as long as the client takes it.
    bool endless = false;
    // > 0: the body goes out one byte every trickleMs milliseconds.
    int trickleMs = 0;
};

struct Received
{
    QByteArray method;
    QByteArray target;
    HeaderList headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return {};
    }
    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
};

} // namespace

// A loopback HTTP/1.1 server: one request per connection, answered as scripted per path.
class TestServer final : public QObject
{
    Q_OBJECT

public:
    TestServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &TestServer::onNewConnection);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }
    // An empty path sets the answer for every path without its own.
    void setAnswer(const QByteArray &path, const Answer &answer) { m_answers[path] = answer; }
    const QList<Received> &received() const { return m_received; }
    int closedConnections() const { return m_closed; }

    void release()
    {
        const auto held = std::exchange(m_held, {});
        for (const auto &entry : held) {
            if (entry.first)
                respond(entry.first, entry.second);
        }
    }

private:
    // Enough for every test; the server stops accepting after that.
    static constexpr int MaxConnections = 50;

    void onNewConnection()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            if (++m_connections >= MaxConnections)
                m_server.close();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                ++m_closed;
                socket->deleteLater();
            });
        }
    }

    void onReadyRead(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Received request;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.append(
                    {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.header("Content-Length").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        m_buffers.remove(socket);
        m_received.append(request);

        const Answer answer = answerFor(request);
        if (!answer.answer)
            return;
        if (answer.hold)
            m_held.append({socket, request});
        else
            respond(socket, request);
    }

    Answer answerFor(const Received &request) const
    {
        const QByteArray path = QUrl::fromEncoded(request.target).path().toLatin1();
        return m_answers.value(path, m_answers.value(QByteArray()));
    }

    void respond(QTcpSocket *socket, const Received &request)
    {
        const Answer answer = answerFor(request);
        QByteArray status = answer.status;
        HeaderList headers = answer.headers;
        QByteArray body = answer.body;
        const QByteArray range = request.header("Range");
        if (answer.honourRange && range.startsWith("bytes=") && range.endsWith('-')) {
            const qsizetype from = range.mid(6, range.size() - 7).toLongLong();
            if (from < body.size()) {
                status = "206 Partial Content";
                headers.append({"Content-Range", "bytes " + QByteArray::number(from) + '-' +
                                                     QByteArray::number(body.size() - 1) + '/' +
                                                     QByteArray::number(body.size())});
                body = body.mid(from);
            }
        }
        if (!answer.authorization.isEmpty() &&
            request.header("Authorization") != answer.authorization) {
            status = "401 Unauthorized";
            headers = {{"WWW-Authenticate", "Basic realm=\"test\""}};
            body = "denied";
        }

        QByteArray out = "HTTP/1.1 " + status + "\r\n";
        for (const auto &h : headers)
            out += h.first + ": " + h.second + "\r\n";
        if (answer.contentLength)
            out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (answer.endless) {
            socket->write(out + body);
            stream(socket);
            return;
        }
        if (answer.trickleMs > 0) {
            socket->write(out);
            trickle(socket, body, answer.trickleMs);
            return;
        }
        const bool complete = answer.bodyBytesSent < 0;
        out += complete ? body : body.left(answer.bodyBytesSent);
        socket->write(out);
        if (complete || answer.closeEarly)
            socket->disconnectFromHost();
    }

    // Keeps a little filler queued, so the stream goes exactly as fast as the client reads.
    void stream(QTcpSocket *socket)
    {
        const auto topUp = [socket] {
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < 256 * 1024)
                socket->write(QByteArray(64 * 1024, 'x'));
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
        topUp();
    }

    void trickle(QTcpSocket *socket, const QByteArray &body, int msPerByte)
    {
        auto *timer = new QTimer(socket);
        auto rest = std::make_shared<QByteArray>(body);
        connect(timer, &QTimer::timeout, socket, [socket, timer, rest] {
            socket->write(rest->left(1));
            rest->remove(0, 1);
            if (rest->isEmpty()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(msPerByte);
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPair<QPointer<QTcpSocket>, Received>> m_held;
    QList<Received> m_received;
    int m_connections = 0;
    int m_closed = 0;
};

namespace {

QList<int> statesOf(const QSignalSpy &spy)
{
    QList<int> states;
    for (const auto &arguments : spy)
        states.append(arguments.at(0).toInt());
    return states;
}

// Reads the body as the download window does: 1024 bytes at a time until an empty chunk.
QByteArray readBody(Transfer &transfer, int *largestChunk = nullptr)
{
    QByteArray body;
    int largest = 0;
    for (;;) {
        const QByteArray chunk = transfer.readChunk(1024, Transfer::ByteChunk);
        if (chunk.isEmpty())
            break;
        largest = qMax(largest, int(chunk.size()));
        body += chunk;
    }
    if (largestChunk)
        *largestChunk = largest;
    return body;
}

// Every byte value, CR and LF included, in a pattern that does not repeat every 256 bytes.
QByteArray binaryBody(qsizetype size)
{
    QByteArray body(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        body[i] = char(x & 0xff);
    }
    return body;
}

// When a test starts reading the body.
enum class ReadFrom
{
    Start,
    Headers,
    Completion,
    Error
};

const QList<int> Answered = {Transfer::ResponseReceived, Transfer::ResponseCompleted};

// Scripts a chain of redirects: /r0 answers with the first Location, /r1 with the second, and
// so on. "{base}" in a Location stands for the server's own scheme, host and port.
void setRedirects(TestServer &server, const QByteArray &status, const QStringList &locations)
{
    const QString base = server.url(QString());
    for (qsizetype i = 0; i < locations.size(); ++i) {
        Answer redirect;
        redirect.status = status;
        redirect.headers = {
            {"Location",
             QString(locations.at(i)).replace(QLatin1String("{base}"), base).toLatin1()}};
        redirect.body = "moved";
        server.setAnswer("/r" + QByteArray::number(i), redirect);
    }
}

QList<QByteArray> targetsOf(const TestServer &server)
{
    QList<QByteArray> targets;
    for (const Received &request : server.received())
        targets.append(request.target);
    return targets;
}

// Lets queued events run until the server has seen its connections close, so that late states
// of an aborted request would have arrived by then.
bool settle(const TestServer &server, int closed)
{
    return QTest::qWaitFor([&] { return server.closedConnections() >= closed; });
}

} // namespace

Q_DECLARE_METATYPE(ReadFrom)

class TestNetworkTransfer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void idleTransferIsQuiet();
    void getDeliversBody_data();
    void getDeliversBody();
    void postSendsBody_data();
    void postSendsBody();
    void requestHeadersAndRange();
    void statusReachesCaller_data();
    void statusReachesCaller();
    void authentication_data();
    void authentication();
    void redirectFollowed_data();
    void redirectFollowed();
    void redirectRefused_data();
    void redirectRefused();
    void rangeKeptAcrossRedirect();
    void failureWithoutResponse_data();
    void failureWithoutResponse();
    void bodyBrokenOff_data();
    void bodyBrokenOff();
    void stillExecutingUntilHeaders();
    void executeReplacesRunningRequest();
    void cancelBeforeAnswer();
    void cancelWhileChunkWaits();
    void cancelDropsPendingStates();
    void destroyWhileBusy_data();
    void destroyWhileBusy();
    void proxyGetsAbsoluteAddress();
    void answerPastTheLimitFails_data();
    void answerPastTheLimitFails();
    void deadlineEndsASlowAnswer_data();
    void deadlineEndsASlowAnswer();
};

void TestNetworkTransfer::initTestCase()
{
    // Loopback requests go straight to the test server, whatever the shell has set.
    for (const char *name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

void TestNetworkTransfer::idleTransferIsQuiet()
{
    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    QVERIFY(!transfer.isExecuting());
    QVERIFY(transfer.header().isEmpty());
    QVERIFY(transfer.readChunk(1024).isEmpty());
    transfer.cancel();
    QVERIFY(transfer.readChunk(1024).isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(spy.isEmpty());
}

void TestNetworkTransfer::getDeliversBody_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<ReadFrom>("readFrom");

    const QByteArray page("Version =1.0.0+");
    QTest::newRow("page read at once") << page << ReadFrom::Start;
    QTest::newRow("page read once the headers are in") << page << ReadFrom::Headers;
    QTest::newRow("page read after completion") << page << ReadFrom::Completion;
    QTest::newRow("empty body") << QByteArray() << ReadFrom::Headers;
    QTest::newRow("binary 300 KB read as it arrives")
        << binaryBody(300 * 1024) << ReadFrom::Headers;
    QTest::newRow("binary 300 KB read after completion")
        << binaryBody(300 * 1024) << ReadFrom::Completion;
    // Larger than what the transfer buffers: the server is held back until the caller reads.
    QTest::newRow("binary 6 MB read as it arrives")
        << binaryBody(6 * 1024 * 1024) << ReadFrom::Headers;
}

void TestNetworkTransfer::getDeliversBody()
{
    QFETCH(QByteArray, body);
    QFETCH(ReadFrom, readFrom);

    TestServer server;
    QVERIFY(server.isListening());
    Answer answer;
    answer.headers = {{"Content-Type", "application/octet-stream"}};
    answer.body = body;
    server.setAnswer("/file.bin", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(server.url(QStringLiteral("/file.bin")));
    QVERIFY2(spy.isEmpty(), "states arrive after execute() has returned");
    QCOMPARE(transfer.url(), server.url(QStringLiteral("/file.bin")));
    if (readFrom == ReadFrom::Headers)
        QTRY_VERIFY(!spy.isEmpty());
    else if (readFrom == ReadFrom::Completion)
        QTRY_COMPARE(statesOf(spy), Answered);

    int largestChunk = 0;
    const QByteArray received = readBody(transfer, &largestChunk);
    QCOMPARE(received.size(), body.size());
    QVERIFY(received == body);
    QVERIFY(largestChunk <= 1024);
    QVERIFY(transfer.readChunk(1024).isEmpty());
    QVERIFY(transfer.readChunk(1024, Transfer::ByteChunk).isEmpty());

    QTRY_COMPARE(statesOf(spy), Answered);
    QCOMPARE(server.received().size(), 1);
    const Received &request = server.received().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/file.bin"));
    QCOMPARE(request.header("Accept-Encoding"), QByteArray("identity"));
}

void TestNetworkTransfer::postSendsBody_data()
{
    QTest::addColumn<QString>("requestHeaders");
    QTest::addColumn<QByteArray>("contentType");

    QTest::newRow("form by default")
        << QString() << QByteArray("application/x-www-form-urlencoded");
    QTest::newRow("caller's type kept")
        << QStringLiteral("Content-Type: text/plain\r\n") << QByteArray("text/plain");
}

void TestNetworkTransfer::postSendsBody()
{
    QFETCH(QString, requestHeaders);
    QFETCH(QByteArray, contentType);

    TestServer server;
    Answer answer;
    answer.body = "Your email has been sent to someone";
    server.setAnswer("/aw-cgi/eBayISAPI.dll", answer);

    const QByteArray form = "MfcISAPICommand=HandleContacteBayMember&requested=a%26b&subject=Hi";
    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(server.url(QStringLiteral("/aw-cgi/eBayISAPI.dll")), QStringLiteral("POST"),
                     form, requestHeaders);
    QTRY_COMPARE(statesOf(spy), Answered);
    QCOMPARE(transfer.readChunk(10000), answer.body);

    QCOMPARE(server.received().size(), 1);
    const Received &request = server.received().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.body, form);
    QCOMPARE(request.header("Content-Type"), contentType);
}

void TestNetworkTransfer::requestHeadersAndRange()
{
    TestServer server;
    Answer answer;
    answer.body = binaryBody(1000);
    answer.honourRange = true;
    server.setAnswer("/updates/LookwellPro", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    const QString url = server.url(QStringLiteral("/updates/LookwellPro"));
    transfer.setUrl(url);
    transfer.execute(QString(), QStringLiteral("GET"), {},
                     QStringLiteral("Range: bytes=100-\r\nnot a header\r\n: no name\r\n"
                                    "Bad Name: x\r\nX-Extra:   spaced value  \r\n"));
    QCOMPARE(transfer.url(), url);
    QCOMPARE(transfer.remoteHost(), QStringLiteral("127.0.0.1"));
    QTRY_COMPARE(statesOf(spy), Answered);

    const Received &request = server.received().first();
    QCOMPARE(request.header("Range"), QByteArray("bytes=100-"));
    QCOMPARE(request.header("X-Extra"), QByteArray("spaced value"));
    QVERIFY(!request.hasHeader("Bad Name"));
    QVERIFY(!request.hasHeader("not a header"));

    QCOMPARE(transfer.header().mid(9, 3), QStringLiteral("206"));
    QCOMPARE(transfer.header(QStringLiteral("content-range")),
             QStringLiteral("bytes 100-999/1000"));
    QCOMPARE(transfer.header(QStringLiteral("CONTENT-LENGTH")), QStringLiteral("900"));
    QVERIFY(transfer.header(QStringLiteral("X-Missing")).isEmpty());
    QVERIFY(readBody(transfer) == answer.body.mid(100));
}

void TestNetworkTransfer::statusReachesCaller_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("contentLength");

    QTest::newRow("200") << QByteArray("200 OK") << QByteArray("whole") << true;
    QTest::newRow("206") << QByteArray("206 Partial Content") << QByteArray("part") << true;
    QTest::newRow("204") << QByteArray("204 No Content") << QByteArray() << false;
    // Not a redirect, whatever its Location says.
    QTest::newRow("300 with a Location")
        << QByteArray("300 Multiple Choices") << QByteArray("choose") << true;
    QTest::newRow("401") << QByteArray("401 Unauthorized") << QByteArray("denied") << true;
    QTest::newRow("404") << QByteArray("404 Not Found") << QByteArray("<h1>missing</h1>") << true;
    QTest::newRow("500") << QByteArray("500 Internal Server Error") << QByteArray("oops") << true;
}

void TestNetworkTransfer::statusReachesCaller()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, contentLength);

    TestServer server;
    Answer answer;
    answer.status = status;
    answer.headers = {{"X-First", "1"},
                      {"Location", "http://127.0.0.1:1/elsewhere"},
                      {"WWW-Authenticate", "Basic realm=\"test\""},
                      {"X-Second", "two words"}};
    answer.body = body;
    answer.contentLength = contentLength;
    server.setAnswer("", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(server.url(QStringLiteral("/page")));
    QTRY_COMPARE(statesOf(spy), Answered);

    const QString header = transfer.header();
    QVERIFY2(header.startsWith(QLatin1String("HTTP/1.1 " + status + "\r\n")), qPrintable(header));
    QCOMPARE(header.mid(9, 3), QString::fromLatin1(status.left(3)));
    const qsizetype first = header.indexOf(QLatin1String("X-First: 1\r\n"));
    const qsizetype second = header.indexOf(QLatin1String("X-Second: two words\r\n"));
    QVERIFY2(first > 0 && second > first, qPrintable(header));
    QCOMPARE(transfer.header(QStringLiteral("x-second")), QStringLiteral("two words"));
    QCOMPARE(readBody(transfer), body);
    QCOMPARE(server.received().size(), 1);
}

void TestNetworkTransfer::authentication_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("requests");

    QTest::newRow("no credentials") << QString() << QString() << QStringLiteral("401") << 1;
    QTest::newRow("right credentials")
        << QStringLiteral("user") << QStringLiteral("secret") << QStringLiteral("200") << 2;
    // One answer to the challenge, then the server's refusal reaches the caller.
    QTest::newRow("wrong credentials")
        << QStringLiteral("user") << QStringLiteral("wrong") << QStringLiteral("401") << 2;
}

void TestNetworkTransfer::authentication()
{
    QFETCH(QString, userName);
    QFETCH(QString, password);
    QFETCH(QString, code);
    QFETCH(int, requests);

    TestServer server;
    Answer answer;
    answer.body = "granted";
    answer.authorization = "Basic " + QByteArray("user:secret").toBase64();
    server.setAnswer("", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.setUserName(userName);
    transfer.setPassword(password);
    transfer.execute(server.url(QStringLiteral("/private")));
    QTRY_COMPARE(statesOf(spy), Answered);
    QCOMPARE(transfer.header().mid(9, 3), code);
    QCOMPARE(server.received().size(), requests);
}

void TestNetworkTransfer::redirectFollowed_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QStringList>("locations");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("finalMethod");

    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    QTest::newRow("302, relative Location")
        << QByteArray("302 Found") << QStringList{QStringLiteral("final")} << get
        << QByteArray("GET");
    QTest::newRow("301, absolute path")
        << QByteArray("301 Moved Permanently") << QStringList{QStringLiteral("/final")} << get
        << QByteArray("GET");
    QTest::newRow("308, full address")
        << QByteArray("308 Permanent Redirect") << QStringList{QStringLiteral("{base}/final")}
        << get << QByteArray("GET");
    QTest::newRow("five in a row")
        << QByteArray("302 Found")
        << QStringList{QStringLiteral("/r1"), QStringLiteral("/r2"), QStringLiteral("/r3"),
                       QStringLiteral("/r4"), QStringLiteral("/final")}
        << get << QByteArray("GET");
    QTest::newRow("form post, 302: the answer page is fetched")
        << QByteArray("302 Found") << QStringList{QStringLiteral("/final")} << post
        << QByteArray("GET");
    QTest::newRow("form post, 303: the answer page is fetched")
        << QByteArray("303 See Other") << QStringList{QStringLiteral("/final")} << post
        << QByteArray("GET");
    QTest::newRow("form post, 307: posted again")
        << QByteArray("307 Temporary Redirect") << QStringList{QStringLiteral("/final")} << post
        << QByteArray("POST");
}

void TestNetworkTransfer::redirectFollowed()
{
    QFETCH(QByteArray, status);
    QFETCH(QStringList, locations);
    QFETCH(QString, operation);
    QFETCH(QByteArray, finalMethod);

    TestServer server;
    setRedirects(server, status, locations);
    Answer final;
    final.body = "Version =1.0.1+";
    server.setAnswer("/final", final);

    const QByteArray form = "user=someone&subject=Hi";
    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(server.url(QStringLiteral("/r0")), operation, form, QString());
    // Read at once: only the final answer's body may come out, never a redirect's.
    QCOMPARE(readBody(transfer), final.body);
    QTRY_COMPARE(statesOf(spy), Answered);
    QCOMPARE(transfer.header().mid(9, 3), QStringLiteral("200"));
    QVERIFY(transfer.header(QStringLiteral("Location")).isEmpty());
    QVERIFY(transfer.errorString().isEmpty());
    QCOMPARE(transfer.url(), server.url(QStringLiteral("/r0")));

    QCOMPARE(server.received().size(), locations.size() + 1);
    QCOMPARE(server.received().last().target, QByteArray("/final"));
    const Received &last = server.received().last();
    QCOMPARE(last.method, finalMethod);
    QCOMPARE(last.body, finalMethod == "POST" ? form : QByteArray());
    QCOMPARE(last.hasHeader("Content-Type"), finalMethod == "POST");
    QCOMPARE(last.header("Accept-Encoding"), QByteArray("identity"));
}

void TestNetworkTransfer::redirectRefused_data()
{
    QTest::addColumn<QStringList>("locations");
    // What errorString() must name; "{base}" as in the Locations.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<QByteArray>>("requested");

    const QList<QByteArray> one = {"/r0"};
    QTest::newRow("other host") << QStringList{QStringLiteral(
                                       "http://mirror.example/updates/Renewel")}
                                << QStringLiteral("http://mirror.example/updates/Renewel") << one;
    QTest::newRow("other port") << QStringList{QStringLiteral("http://127.0.0.1:1/elsewhere")}
                                << QStringLiteral("http://127.0.0.1:1/elsewhere") << one;
    QTest::newRow("not a web address") << QStringList{QStringLiteral("ftp://127.0.0.1/Renewel")}
                                       << QStringLiteral("ftp://127.0.0.1/Renewel") << one;
    QTest::newRow("garbled Location") << QStringList{QStringLiteral("http://exa mple/")}
                                      << QStringLiteral("http://exa mple/") << one;
    QTest::newRow("empty Location")
        << QStringList{QString()} << QStringLiteral("without saying where") << one;
    QTest::newRow("sixth in a row")
        << QStringList{QStringLiteral("/r1"), QStringLiteral("/r2"), QStringLiteral("/r3"),
                       QStringLiteral("/r4"), QStringLiteral("/r5"), QStringLiteral("/final")}
        << QStringLiteral("{base}/final")
        << QList<QByteArray>{"/r0", "/r1", "/r2", "/r3", "/r4", "/r5"};
    QTest::newRow("loop") << QStringList{QStringLiteral("/r1"), QStringLiteral("/r0")}
                          << QStringLiteral("{base}/r0")
                          << QList<QByteArray>{"/r0", "/r1", "/r0", "/r1", "/r0", "/r1"};
}

void TestNetworkTransfer::redirectRefused()
{
    QFETCH(QStringList, locations);
    QFETCH(QString, shown);
    QFETCH(QList<QByteArray>, requested);

    TestServer server;
    setRedirects(server, "302 Found", locations);
    Answer final;
    final.body = "reached";
    server.setAnswer("/final", final);
    shown.replace(QLatin1String("{base}"), server.url(QString()));

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(server.url(QStringLiteral("/r0")));
    QVERIFY(transfer.readChunk(1024).isEmpty());
    QTRY_VERIFY(!spy.isEmpty());
    QCoreApplication::processEvents();
    // No state 8: a caller must not take the redirect for the answer it waits for.
    QCOMPARE(statesOf(spy), QList<int>{Transfer::Error});
    QVERIFY(!transfer.isExecuting());
    QCOMPARE(transfer.header(), QStringLiteral("\r\n"));
    QVERIFY2(transfer.errorString().contains(shown), qPrintable(transfer.errorString()));
    QCOMPARE(targetsOf(server), requested);

    // The next request starts without the old error.
    spy.clear();
    transfer.execute(server.url(QStringLiteral("/final")));
    QTRY_COMPARE(statesOf(spy), Answered);
    QVERIFY(transfer.errorString().isEmpty());
}

void TestNetworkTransfer::rangeKeptAcrossRedirect()
{
    TestServer server;
    setRedirects(server, "302 Found", {QStringLiteral("/mirror/LookwellPro")});
    Answer file;
    file.body = binaryBody(5000);
    file.honourRange = true;
    server.setAnswer("/mirror/LookwellPro", file);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.setUrl(server.url(QStringLiteral("/r0")));
    transfer.execute(QString(), QStringLiteral("GET"), {},
                     QStringLiteral("Range: bytes=1200-\r\n"));
    QTRY_COMPARE(statesOf(spy), Answered);

    QCOMPARE(targetsOf(server), (QList<QByteArray>{"/r0", "/mirror/LookwellPro"}));
    QCOMPARE(server.received().last().header("Range"), QByteArray("bytes=1200-"));
    QCOMPARE(transfer.header().mid(9, 3), QStringLiteral("206"));
    QCOMPARE(transfer.header(QStringLiteral("Content-Range")),
             QStringLiteral("bytes 1200-4999/5000"));
    QVERIFY(readBody(transfer) == file.body.mid(1200));
}

void TestNetworkTransfer::failureWithoutResponse_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("timeout");

    QTest::newRow("connection refused") << QStringLiteral("refused") << 0;
    QTest::newRow("no answer within the timeout") << QStringLiteral("silent") << 1;
    QTest::newRow("not a web address") << QStringLiteral("file:///etc/hostname") << 0;
    QTest::newRow("no address") << QString() << 0;
}

void TestNetworkTransfer::failureWithoutResponse()
{
    QFETCH(QString, url);
    QFETCH(int, timeout);

    TestServer server;
    Answer silent;
    silent.answer = false;
    server.setAnswer("", silent);
    if (url == QLatin1String("silent")) {
        url = server.url(QStringLiteral("/version"));
    } else if (url == QLatin1String("refused")) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        url = QStringLiteral("http://127.0.0.1:%1/version").arg(closed.serverPort());
    }

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.setRequestTimeout(timeout);
    QCOMPARE(transfer.requestTimeout(), timeout);
    transfer.execute(url);
    QVERIFY2(spy.isEmpty(), "states arrive after execute() has returned");

    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 10000);
    QCoreApplication::processEvents();
    QCOMPARE(statesOf(spy), QList<int>{Transfer::Error});
    QVERIFY(!transfer.isExecuting());
    QCOMPARE(transfer.header(), QStringLiteral("\r\n"));
    QVERIFY(transfer.readChunk(1024).isEmpty());
}

void TestNetworkTransfer::bodyBrokenOff_data()
{
    QTest::addColumn<bool>("closeEarly");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<ReadFrom>("readFrom");

    QTest::newRow("connection closed mid-body, read as it arrives")
        << true << 0 << ReadFrom::Headers;
    QTest::newRow("connection closed mid-body, read after the error")
        << true << 0 << ReadFrom::Error;
    QTest::newRow("server silent mid-body, timeout, read as it arrives")
        << false << 1 << ReadFrom::Headers;
    QTest::newRow("server silent mid-body, timeout, read after the error")
        << false << 1 << ReadFrom::Error;
}

void TestNetworkTransfer::bodyBrokenOff()
{
    QFETCH(bool, closeEarly);
    QFETCH(int, timeout);
    QFETCH(ReadFrom, readFrom);

    TestServer server;
    Answer answer;
    answer.body = binaryBody(10000);
    answer.bodyBytesSent = 4000;
    answer.closeEarly = closeEarly;
    server.setAnswer("", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.setRequestTimeout(timeout);
    transfer.execute(server.url(QStringLiteral("/file")));
    const QList<int> brokenOff = {Transfer::ResponseReceived, Transfer::Error};
    if (readFrom == ReadFrom::Error)
        QTRY_COMPARE_WITH_TIMEOUT(statesOf(spy), brokenOff, 10000);
    else
        QTRY_VERIFY(!spy.isEmpty());
    QCOMPARE(transfer.header(QStringLiteral("Content-Length")), QStringLiteral("10000"));

    QVERIFY(readBody(transfer) == answer.body.left(4000));
    QVERIFY(transfer.readChunk(1024).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(statesOf(spy), brokenOff, 10000);
}

void TestNetworkTransfer::stillExecutingUntilHeaders()
{
    TestServer server;
    Answer answer;
    answer.body = "body";
    answer.hold = true;
    server.setAnswer("", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    QVERIFY(!transfer.isExecuting());
    transfer.execute(server.url(QStringLiteral("/file")));
    QVERIFY(transfer.isExecuting());
    QTRY_COMPARE(server.received().size(), 1);
    QCoreApplication::processEvents();
    QVERIFY(transfer.isExecuting());
    QVERIFY(transfer.header().isEmpty());

    server.release();
    // Polled like the download window does: the headers are readable once it turns false.
    QTRY_VERIFY(!transfer.isExecuting());
    QCOMPARE(transfer.header().mid(9, 3), QStringLiteral("200"));
    QTRY_COMPARE(statesOf(spy), Answered);
    QVERIFY(!transfer.isExecuting());
}

void TestNetworkTransfer::executeReplacesRunningRequest()
{
    TestServer server;
    Answer held;
    held.body = "first";
    held.hold = true;
    server.setAnswer("/first", held);
    Answer second;
    second.status = "404 Not Found";
    second.body = "second";
    server.setAnswer("/second", second);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(server.url(QStringLiteral("/first")));
    QTRY_COMPARE(server.received().size(), 1);
    transfer.execute(server.url(QStringLiteral("/second")));
    QTRY_COMPARE(statesOf(spy), Answered);
    QCOMPARE(transfer.header().mid(9, 3), QStringLiteral("404"));
    QCOMPARE(readBody(transfer), QByteArray("second"));

    server.release();
    QVERIFY(settle(server, 2));
    QCoreApplication::processEvents();
    QCOMPARE(statesOf(spy), Answered);
}

void TestNetworkTransfer::cancelBeforeAnswer()
{
    TestServer server;
    Answer held;
    held.hold = true;
    server.setAnswer("", held);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(server.url(QStringLiteral("/file")));
    QTRY_COMPARE(server.received().size(), 1);
    transfer.cancel();
    QVERIFY(!transfer.isExecuting());
    QVERIFY(transfer.readChunk(1024).isEmpty());

    QVERIFY(settle(server, 1));
    QCoreApplication::processEvents();
    QVERIFY(spy.isEmpty());
}

void TestNetworkTransfer::cancelWhileChunkWaits()
{
    TestServer server;
    Answer answer;
    answer.body = binaryBody(10000);
    answer.bodyBytesSent = 2000;
    answer.closeEarly = false;
    server.setAnswer("", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(server.url(QStringLiteral("/file")));
    QTRY_VERIFY(!spy.isEmpty());
    QByteArray received;
    while (received.size() < 2000)
        received += transfer.readChunk(1024, Transfer::ByteChunk);
    QVERIFY(received == answer.body.left(2000));

    // Pressed while the next read waits for data that never comes.
    QTimer::singleShot(0, &transfer, &Transfer::cancel);
    QVERIFY(transfer.readChunk(1024, Transfer::ByteChunk).isEmpty());
    QVERIFY(transfer.readChunk(1024, Transfer::ByteChunk).isEmpty());

    QVERIFY(settle(server, 1));
    QCoreApplication::processEvents();
    QCOMPARE(statesOf(spy), QList<int>{Transfer::ResponseReceived});
}

void TestNetworkTransfer::cancelDropsPendingStates()
{
    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    // Fails at once, so its state is already on its way when Cancel comes.
    transfer.execute(QStringLiteral("file:///etc/hostname"));
    transfer.cancel();
    QCoreApplication::processEvents();
    QVERIFY(spy.isEmpty());
}

void TestNetworkTransfer::destroyWhileBusy_data()
{
    QTest::addColumn<bool>("whileChunkWaits");

    QTest::newRow("request running") << false;
    QTest::newRow("readChunk waiting") << true;
}

void TestNetworkTransfer::destroyWhileBusy()
{
    QFETCH(bool, whileChunkWaits);

    TestServer server;
    Answer answer;
    answer.body = binaryBody(10000);
    answer.bodyBytesSent = 100;
    answer.closeEarly = false;
    answer.hold = !whileChunkWaits;
    server.setAnswer("", answer);

    QPointer<NetworkTransfer> transfer = new NetworkTransfer;
    QSignalSpy spy(transfer.data(), &Transfer::stateChanged);
    transfer->execute(server.url(QStringLiteral("/file")));
    if (whileChunkWaits) {
        QTRY_VERIFY(!spy.isEmpty());
        QByteArray received;
        while (received.size() < 100)
            received += transfer->readChunk(1024);
        QTimer::singleShot(0, this, [transfer] { delete transfer.data(); });
        QVERIFY(transfer->readChunk(1024).isEmpty());
        QVERIFY(transfer.isNull());
    } else {
        QTRY_COMPARE(server.received().size(), 1);
        delete transfer.data();
    }
    QVERIFY(settle(server, 1));
}

void TestNetworkTransfer::proxyGetsAbsoluteAddress()
{
    TestServer server;
    Answer answer;
    answer.body = "proxied";
    server.setAnswer("/x", answer);

    // Read when the request is sent, so set before and cleared after this test only.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(server.port()).toLatin1());
    const auto restore = qScopeGuard([] { qunsetenv("http_proxy"); });

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.execute(QStringLiteral("http://cgi.ebay.com/x"));
    QTRY_COMPARE(statesOf(spy), Answered);
    QCOMPARE(transfer.remoteHost(), QStringLiteral("cgi.ebay.com"));
    QCOMPARE(readBody(transfer), QByteArray("proxied"));
    QCOMPARE(server.received().size(), 1);
    QCOMPARE(server.received().first().target, QByteArray("http://cgi.ebay.com/x"));
}

void TestNetworkTransfer::answerPastTheLimitFails_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qsizetype>("bodySize"); // -1: without end
    QTest::addColumn<ReadFrom>("readFrom");
    QTest::addColumn<bool>("fits");

    constexpr qsizetype limit = 256 * 1024;
    const QString get = QStringLiteral("GET");
    QTest::newRow("exactly the limit") << get << limit << ReadFrom::Completion << true;
    QTest::newRow("one byte more, read as it arrives")
        << get << limit + 1 << ReadFrom::Headers << false;
    QTest::newRow("endless, read as it arrives")
        << get << qsizetype(-1) << ReadFrom::Headers << false;
    // As the version check and the mail window do: nothing is read before the end.
    QTest::newRow("endless, nothing read before the end")
        << get << qsizetype(-1) << ReadFrom::Error << false;
    QTest::newRow("endless answer to a form post")
        << QStringLiteral("POST") << qsizetype(-1) << ReadFrom::Error << false;
}

void TestNetworkTransfer::answerPastTheLimitFails()
{
    QFETCH(QString, operation);
    QFETCH(qsizetype, bodySize);
    QFETCH(ReadFrom, readFrom);
    QFETCH(bool, fits);

    constexpr qsizetype limit = 256 * 1024;
    TestServer server;
    Answer answer;
    answer.endless = bodySize < 0;
    answer.body = binaryBody(bodySize < 0 ? 1000 : bodySize);
    answer.contentLength = bodySize >= 0;
    server.setAnswer("", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    transfer.setAnswerLimit(limit);
    transfer.execute(server.url(QStringLiteral("/page")), operation, "user=someone", QString());
    const QList<int> ended =
        fits ? Answered : QList<int>{Transfer::ResponseReceived, Transfer::Error};
    if (readFrom == ReadFrom::Headers)
        QTRY_VERIFY(!spy.isEmpty());
    else
        QTRY_COMPARE_WITH_TIMEOUT(statesOf(spy), ended, 20000);
    const QByteArray body = readBody(transfer);
    QTRY_COMPARE_WITH_TIMEOUT(statesOf(spy), ended, 20000);

    // Never more than the limit, and no answer taken for whole when it was cut.
    QCOMPARE(body.size(), limit);
    const QByteArray sent = answer.endless
                                ? answer.body + QByteArray(limit - answer.body.size(), 'x')
                                : answer.body.left(limit);
    QVERIFY(body == sent);
    const QString expected = QStringLiteral("longer than the %1 bytes").arg(limit);
    QCOMPARE(transfer.errorString().contains(expected), !fits);
    // The client hung up: a server that streams on is not read without end.
    QVERIFY(settle(server, 1));
}

void TestNetworkTransfer::deadlineEndsASlowAnswer_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<ReadFrom>("readFrom");

    QTest::newRow("a byte at a time, read as it arrives") << true << ReadFrom::Headers;
    QTest::newRow("a byte at a time, read after the error") << true << ReadFrom::Error;
    QTest::newRow("no answer at all") << false << ReadFrom::Error;
}

void TestNetworkTransfer::deadlineEndsASlowAnswer()
{
    QFETCH(bool, answers);
    QFETCH(ReadFrom, readFrom);

    TestServer server;
    Answer answer;
    answer.body = binaryBody(100000);
    answer.trickleMs = 20;
    answer.answer = answers;
    server.setAnswer("", answer);

    NetworkTransfer transfer;
    QSignalSpy spy(&transfer, &Transfer::stateChanged);
    // Every byte comes well within the idle timeout, so only the deadline can end it.
    transfer.setRequestTimeout(answers ? 5 : 0);
    transfer.setRequestDeadline(1);
    transfer.execute(server.url(QStringLiteral("/file")));
    const QList<int> ended = answers ? QList<int>{Transfer::ResponseReceived, Transfer::Error}
                                     : QList<int>{Transfer::Error};
    if (readFrom == ReadFrom::Headers)
        QTRY_VERIFY(!spy.isEmpty());
    else
        QTRY_COMPARE_WITH_TIMEOUT(statesOf(spy), ended, 20000);
    const QByteArray body = readBody(transfer);
    QTRY_COMPARE_WITH_TIMEOUT(statesOf(spy), ended, 20000);

    // What arrived in time stays readable, as after a lost connection.
    QVERIFY(body.size() < answer.body.size());
    QVERIFY(body == answer.body.left(body.size()));
    QCOMPARE(transfer.header() == QLatin1String("\r\n"), !answers);
    QVERIFY2(transfer.errorString().contains(QLatin1String("within 1 seconds")),
             qPrintable(transfer.errorString()));
    QVERIFY(settle(server, 1));
}

QTEST_GUILESS_MAIN(TestNetworkTransfer)

#include "tst_networktransfer.moc"
