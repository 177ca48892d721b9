#include "RequestLog.h"
#include "SandboxServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace sandbox;

// The server in this process, spoken to over real loopback sockets.
class TestSandboxServer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keepAliveServesRequestsInOrder();
    void connectionCloseIsHonoured();
    void headAnswersWithoutBody();
    void badInputIsAnsweredAndClosed_data();
    void badInputIsAnsweredAndClosed();
    void idleClientIsDropped();
    void expectContinueGetsGoAhead();
    void proxyClientSeesPagesAndLog();
    void dropCutsTheBody();
    void delayHoldsOnlyThatAnswer();
    void trickleSendsTheBodyByteByByte();

private:
    QByteArray exchange(QTcpSocket &socket, const QByteArray &raw, int answers);
    QNetworkReply *get(const QString &url);

    QTemporaryDir *m_dir = nullptr;
    SandboxState *m_state = nullptr;
    RequestLog *m_log = nullptr;
    SandboxServer *m_server = nullptr;
    QNetworkAccessManager *m_nam = nullptr;
};

void TestSandboxServer::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QFile file(m_dir->filePath(QStringLiteral("LookwellPro")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'p'));
    file.close();
    m_state = new SandboxState;
    m_state->config.updatesDir = m_dir->path();
    m_log = new RequestLog;
    QVERIFY(m_log->open(m_dir->filePath(QStringLiteral("log.jsonl")), nullptr));
    ServerLimits limits;
    limits.idleTimeoutMs = 300;
    limits.lingerMs = 300;
    m_server = new SandboxServer(m_state, m_log, limits);
    QVERIFY(m_server->listen(0));
    m_nam = new QNetworkAccessManager;
    m_nam->setProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server->port()));
}

void TestSandboxServer::cleanup()
{
    delete m_nam;
    delete m_server;
    delete m_log;
    delete m_state;
    delete m_dir;
}

// Sends raw and reads until the given number of complete answers arrived.
QByteArray TestSandboxServer::exchange(QTcpSocket &socket, const QByteArray &raw, int answers)
{
    if (socket.state() != QAbstractSocket::ConnectedState) {
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
        // The server runs in this thread: wait with the event loop running, never blocked.
        if (!QTest::qWaitFor([&]() { return socket.state() == QAbstractSocket::ConnectedState; },
                             5000))
            return {};
    }
    socket.write(raw);
    QByteArray got;
    auto complete = [&]() {
        int found = 0;
        qsizetype pos = 0;
        while (found < answers) {
            const qsizetype end = got.indexOf("\r\n\r\n", pos);
            if (end < 0)
                return false;
            const QByteArray head = got.mid(pos, end - pos);
            const qsizetype lengthAt = head.indexOf("Content-Length: ");
            qsizetype length = 0;
            if (lengthAt >= 0 && !head.startsWith("HTTP/1.1 204") && !raw.startsWith("HEAD"))
                length = head.mid(lengthAt + 16, head.indexOf("\r\n", lengthAt) - lengthAt - 16)
                             .toLongLong();
            if (got.size() < end + 4 + length)
                return false;
            pos = end + 4 + length;
            ++found;
        }
        return true;
    };
    // A timeout just returns what arrived; the callers' checks report it.
    const bool done = QTest::qWaitFor(
        [&]() {
            got += socket.readAll();
            return complete() || socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    Q_UNUSED(done);
    return got + socket.readAll();
}

QNetworkReply *TestSandboxServer::get(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept-Encoding", "identity");
    return m_nam->get(request);
}

void TestSandboxServer::keepAliveServesRequestsInOrder()
{
    QTcpSocket socket;
    const QByteArray twoRequests =
        "GET http://www.ebay.com/help.html HTTP/1.1\r\nHost: www.ebay.com\r\n\r\n"
        "POST http://feedback.wendoverrobots.example/neg HTTP/1.1\r\nHost: "
        "feedback.wendoverrobots.example\r\n"
        "Content-Length: 9\r\n\r\nuser=gina";
    const QByteArray got = exchange(socket, twoRequests, 2);
    QCOMPARE(got.count("HTTP/1.1 200 OK"), 2);
    QVERIFY(got.indexOf("eBay.com - Help") < got.indexOf("feedback for gina"));
    QVERIFY(!got.contains("Connection: close"));
    QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
    QVERIFY(exchange(socket, "GET / HTTP/1.1\r\nHost: www.tessaly.example\r\n\r\n", 1)
                .startsWith("HTTP/1.1 200"));
}

void TestSandboxServer::connectionCloseIsHonoured()
{
    QTcpSocket socket;
    const QByteArray got =
        exchange(socket, "GET / HTTP/1.1\r\nHost: www.ebay.de\r\nConnection: close\r\n\r\n", 1);
    QVERIFY(got.startsWith("HTTP/1.1 200 OK"));
    QVERIFY(got.contains("\r\nConnection: close\r\n"));
    QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
}

void TestSandboxServer::headAnswersWithoutBody()
{
    QTcpSocket socket;
    const QByteArray got = exchange(socket, "HEAD / HTTP/1.1\r\nHost: www.ebay.it\r\n\r\n", 1);
    QVERIFY(got.startsWith("HTTP/1.1 200 OK"));
    QVERIFY(got.endsWith("\r\n\r\n"));
    QVERIFY(got.contains("Content-Length: "));
    QVERIFY(!got.contains("Content-Length: 0\r\n"));
    QVERIFY(exchange(socket, "GET / HTTP/1.1\r\nHost: www.ebay.it\r\n\r\n", 1).contains("</html>"));
}

void TestSandboxServer::badInputIsAnsweredAndClosed_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("statusLine");

    QTest::newRow("malformed") << QByteArray("HELLO\r\n\r\n")
                               << QByteArray("HTTP/1.1 400 Bad Request");
    QTest::newRow("huge header") << QByteArray("GET / HTTP/1.1\r\nHost: www.ebay.com\r\nX: " +
                                               QByteArray(80000, 'x'))
                                 << QByteArray("HTTP/1.1 431 Request Header Fields Too Large");
    QTest::newRow("body above the cap")
        << QByteArray("POST http://feedback.wendoverrobots.example/neg HTTP/1.1\r\n"
                      "Content-Length: 5000000\r\n\r\nuser=")
        << QByteArray("HTTP/1.1 413 Payload Too Large");
    QTest::newRow("chunked")
        << QByteArray("POST /neg HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n")
        << QByteArray("HTTP/1.1 501 Not Implemented");
    QTest::newRow("good request then garbage")
        << QByteArray("GET / HTTP/1.1\r\nHost: www.ebay.ca\r\n\r\nGARBAGE GARBAGE\r\n\r\n")
        << QByteArray("HTTP/1.1 200 OK");
}

void TestSandboxServer::badInputIsAnsweredAndClosed()
{
    QFETCH(QByteArray, raw);
    QTcpSocket socket;
    const QByteArray got = exchange(socket, raw, 1);
    QFETCH(QByteArray, statusLine);
    QVERIFY2(got.startsWith(statusLine), got.left(80).constData());
    QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    // The server lives on.
    QTcpSocket next;
    QVERIFY(exchange(next, "GET / HTTP/1.1\r\nHost: www.ebay.com\r\n\r\n", 1)
                .startsWith("HTTP/1.1 200"));
}

void TestSandboxServer::idleClientIsDropped()
{
    QTcpSocket idle;
    idle.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
    QTcpSocket slow;
    slow.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
    QTRY_COMPARE(idle.state(), QAbstractSocket::ConnectedState);
    QTRY_COMPARE(slow.state(), QAbstractSocket::ConnectedState);
    slow.write("GET / HTTP/1.1\r\nHost: www.eb");
    QTRY_COMPARE(idle.state(), QAbstractSocket::UnconnectedState);
    QTRY_COMPARE(slow.state(), QAbstractSocket::UnconnectedState);
    QVERIFY(slow.readAll().startsWith("HTTP/1.1 408"));
}

void TestSandboxServer::expectContinueGetsGoAhead()
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_server->port());
    QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
    socket.write("POST http://feedback.wendoverrobots.example/neg HTTP/1.1\r\nHost: "
                 "feedback.wendoverrobots.example\r\n"
                 "Expect: 100-continue\r\nContent-Length: 9\r\n\r\n");
    QByteArray got;
    QTRY_VERIFY((got += socket.readAll()).contains("HTTP/1.1 100 Continue\r\n\r\n"));
    socket.write("user=hank");
    QTRY_VERIFY((got += socket.readAll()).contains("</html>"));
    QVERIFY(got.contains("feedback for <b>hank</b>"));
}

void TestSandboxServer::proxyClientSeesPagesAndLog()
{
    const QString url = QStringLiteral(
        "http://cgi.ebay.com.au/aw-cgi/eBayISAPI.dll?ViewFeedbackleft&userid=ivy&items=50");
    QNetworkReply *reply = get(url);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QVERIFY(reply->readAll().contains("<title>Feedback left by ivy - eBay Australia</title>"));
    reply->deleteLater();

    QFile log(m_dir->filePath(QStringLiteral("log.jsonl")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), 2); // one line and the final newline
    const QJsonObject e = QJsonDocument::fromJson(lines.first()).object();
    QCOMPARE(e.value(QStringLiteral("url")).toString(), url);
    QCOMPARE(e.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    QCOMPARE(e.value(QStringLiteral("seq")).toInt(), 1);
}

void TestSandboxServer::dropCutsTheBody()
{
    m_state->faults.add(
        *makeFault(FaultKind::Drop, QStringLiteral("/downloads/"), 1234, 1, nullptr));
    QNetworkReply *reply =
        get(QStringLiteral("http://www.tessaly.example/downloads/updates/LookwellPro"));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));
    QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 5000);
    QCOMPARE(reply->readAll().size(), 1234);
    reply->deleteLater();
}

void TestSandboxServer::delayHoldsOnlyThatAnswer()
{
    m_state->faults.add(*makeFault(FaultKind::Delay, QStringLiteral("/LookwellProVersion.html"),
                                   600000, 1, nullptr));
    QNetworkReply *held = get(QStringLiteral("http://www.tessaly.example/LookwellProVersion.html"));
    QTRY_COMPARE(m_state->requests, 1); // it reached the server and waits there
    QNetworkReply *other = get(QStringLiteral("http://www.ebay.com/"));
    QSignalSpy otherDone(other, &QNetworkReply::finished);
    QVERIFY(otherDone.wait(5000));
    QCOMPARE(other->error(), QNetworkReply::NoError);
    QVERIFY(!held->isFinished());
    held->abort();
    held->deleteLater();
    other->deleteLater();

    m_state->faults.add(
        *makeFault(FaultKind::Delay, QStringLiteral("/LookwellProVersion.html"), 50, 1, nullptr));
    QNetworkReply *late = get(QStringLiteral("http://www.tessaly.example/LookwellProVersion.html"));
    QSignalSpy lateDone(late, &QNetworkReply::finished);
    QVERIFY(lateDone.wait(5000));
    QVERIFY(late->readAll().contains("Version =" LOOKWELL_PROJECT_VERSION "+"));
    late->deleteLater();
}

void TestSandboxServer::trickleSendsTheBodyByteByByte()
{
    const QString page = QStringLiteral("http://www.tessaly.example/LookwellProVersion.html");
    m_state->faults.add(*makeFault(FaultKind::Trickle, QStringLiteral("/LookwellProVersion.html"),
                                   60000, 1, nullptr));
    QNetworkReply *slow = get(page);
    QSignalSpy slowData(slow, &QNetworkReply::readyRead);
    QVERIFY(slowData.wait(5000));
    // The headers at once, then one byte; the next one is a minute away.
    QCOMPARE(slow->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QCOMPARE(slow->bytesAvailable(), 1);
    QVERIFY(!slow->isFinished());
    slow->abort();
    slow->deleteLater();

    m_state->faults.add(
        *makeFault(FaultKind::Trickle, QStringLiteral("/LookwellProVersion.html"), 1, 1, nullptr));
    QNetworkReply *quick = get(page);
    QSignalSpy quickDone(quick, &QNetworkReply::finished);
    QVERIFY(quickDone.wait(10000));
    QCOMPARE(quick->error(), QNetworkReply::NoError);
    QVERIFY(quick->readAll().contains("Version =" LOOKWELL_PROJECT_VERSION "+"));
    quick->deleteLater();
}

QTEST_GUILESS_MAIN(TestSandboxServer)
#include "tst_sandboxserver.moc"
