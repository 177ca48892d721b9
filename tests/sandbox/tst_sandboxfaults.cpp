#include "ControlEndpoint.h"
#include "Faults.h"
#include "RequestFixture.h"
#include "RequestLog.h"
#include "Router.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace sandbox;

class TestSandboxFaults final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesFaultOptions_data();
    void parsesFaultOptions();
    void statusFaults_data();
    void statusFaults();
    void limitedFaultFiresOnce();
    void noResumeAnswersWholeFile();
    void dropAndDelayReachTheConnection();
    void controlEndpoint_data();
    void controlEndpoint();
    void controlChangesRunningState();
    void logEntry();
    void logEntryRedactsPasswords_data();
    void logEntryRedactsPasswords();
};

void TestSandboxFaults::parsesFaultOptions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("optionText");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("match");

    QTest::newRow("status on a path") << int(FaultKind::Status) << QStringLiteral("500=/downloads/")
                                      << true << qint64(500) << QStringLiteral("/downloads/");
    QTest::newRow("status on a URL, host normalised")
        << int(FaultKind::Status) << QStringLiteral("404=http://WWW.Tessaly.example:80/x?a=b")
        << true << qint64(404) << QStringLiteral("http://www.tessaly.example/x?a=b");
    QTest::newRow("drop") << int(FaultKind::Drop)
                          << QStringLiteral("2048=/downloads/updates/LookwellPro") << true
                          << qint64(2048) << QStringLiteral("/downloads/updates/LookwellPro");
    QTest::newRow("delay") << int(FaultKind::Delay) << QStringLiteral("250=/") << true
                           << qint64(250) << QStringLiteral("/");
    QTest::newRow("trickle") << int(FaultKind::Trickle)
                             << QStringLiteral("5000=/downloads/updates/Graphic3.gif.minisig")
                             << true << qint64(5000)
                             << QStringLiteral("/downloads/updates/Graphic3.gif.minisig");
    QTest::newRow("trickle without a pace")
        << int(FaultKind::Trickle) << QStringLiteral("0=/x") << false << qint64(0) << QString();
    QTest::newRow("no-resume") << int(FaultKind::NoResume) << QStringLiteral("/downloads/") << true
                               << qint64(0) << QStringLiteral("/downloads/");
    QTest::newRow("missing value")
        << int(FaultKind::Status) << QStringLiteral("/x") << false << qint64(0) << QString();
    QTest::newRow("code out of range")
        << int(FaultKind::Status) << QStringLiteral("99=/x") << false << qint64(0) << QString();
    QTest::newRow("negative drop")
        << int(FaultKind::Drop) << QStringLiteral("-1=/x") << false << qint64(0) << QString();
    QTest::newRow("relative match")
        << int(FaultKind::Status) << QStringLiteral("500=x") << false << qint64(0) << QString();
}

void TestSandboxFaults::parsesFaultOptions()
{
    QFETCH(int, kind);
    QFETCH(QString, optionText);
    QFETCH(bool, ok);
    QString error;
    const auto rule = parseFaultOption(FaultKind(kind), optionText, &error);
    QCOMPARE(rule.has_value(), ok);
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QTEST(rule->value, "value");
    QTEST(rule->match, "match");
}

void TestSandboxFaults::statusFaults_data()
{
    QTest::addColumn<QString>("match");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("status");

    const QString file = QStringLiteral("http://www.tessaly.example/LookwellProVersion.html");
    for (int code : {204, 401, 404, 500})
        QTest::newRow(qPrintable(QStringLiteral("path %1").arg(code)))
            << QStringLiteral("/LookwellPro") << code << file << code;
    QTest::newRow("URL prefix") << QStringLiteral("http://www.tessaly.example/") << 500 << file
                                << 500;
    QTest::newRow("other host untouched")
        << QStringLiteral("http://www.ebay.com/") << 500 << file << 200;
    QTest::newRow("other path untouched") << QStringLiteral("/downloads/") << 500 << file << 200;
}

void TestSandboxFaults::statusFaults()
{
    QFETCH(QString, match);
    QFETCH(int, code);
    QFETCH(QString, url);
    SandboxState state;
    state.faults.add(*makeFault(FaultKind::Status, match, code, -1, nullptr));
    const HttpResponse r = route(fixture::proxyGet(url), state).response;
    QTEST(r.status, "status");
    if (r.status == 204) {
        QVERIFY(r.body.isEmpty());
        QVERIFY(!r.headBytes().contains("Content-Length"));
    }
    if (r.status == 401)
        QVERIFY(!r.header("WWW-Authenticate").isEmpty());
    QCOMPARE(route(fixture::proxyGet(url), state).response.status, r.status); // stays until cleared
}

void TestSandboxFaults::limitedFaultFiresOnce()
{
    SandboxState state;
    state.faults.add(*makeFault(FaultKind::Status, QStringLiteral("/"), 500, 1, nullptr));
    const HttpRequest home = fixture::proxyGet(QStringLiteral("http://www.tessaly.example/"));
    QCOMPARE(route(home, state).response.status, 500);
    QCOMPARE(route(home, state).response.status, 200);
    QVERIFY(state.faults.rules().isEmpty());
}

void TestSandboxFaults::noResumeAnswersWholeFile()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("LookwellPro")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'x'));
    f.close();
    SandboxState state;
    state.config.updatesDir = dir.path();
    const HttpRequest resume = fixture::proxyGet(
        QStringLiteral("http://www.tessaly.example/downloads/updates/LookwellPro"),
        {Header("Range", "bytes=1000-")});
    QCOMPARE(route(resume, state).response.status, 206);
    state.faults.add(
        *makeFault(FaultKind::NoResume, QStringLiteral("/downloads/"), 0, -1, nullptr));
    const HttpResponse whole = route(resume, state).response;
    QCOMPARE(whole.status, 200);
    QCOMPARE(whole.body.size(), 5000);
    QVERIFY(whole.header("Content-Range").isEmpty());
}

void TestSandboxFaults::dropAndDelayReachTheConnection()
{
    SandboxState state;
    state.faults.add(*makeFault(FaultKind::Drop, QStringLiteral("/"), 100, -1, nullptr));
    state.faults.add(*makeFault(FaultKind::Delay, QStringLiteral("/"), 300, -1, nullptr));
    const RoutedAnswer a = route(fixture::proxyGet(QStringLiteral("http://www.ebay.com/")), state);
    QCOMPARE(a.response.status, 200);
    QCOMPARE(a.dropAfterBodyBytes, qint64(100));
    QCOMPARE(a.delayMs, qint64(300));
}

void TestSandboxFaults::controlEndpoint_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("faults");

    const QByteArray local = " HTTP/1.1\r\nHost: 127.0.0.1:5000\r\nContent-Length: 0\r\n\r\n";
    QTest::newRow("state") << QByteArray("GET /__sandbox/state" + local) << 200 << 0;
    QTest::newRow("add through loopback")
        << QByteArray("POST /__sandbox/fault?kind=status&value=500&match=%2Fx" + local) << 200 << 1;
    QTest::newRow("add through the proxy host")
        << QByteArray("POST "
                      "http://sandbox.control/"
                      "fault?kind=drop&value=10&match=http%3A%2F%2Fwww.ebay.com%2F&times=2 "
                      "HTTP/1.1\r\nHost: sandbox.control\r\nContent-Length: 0\r\n\r\n")
        << 200 << 1;
    QTest::newRow("no-resume needs no value")
        << QByteArray("POST /__sandbox/fault?kind=no-resume&match=%2Fdownloads%2F" + local) << 200
        << 1;
    QTest::newRow("GET cannot change")
        << QByteArray("GET /__sandbox/fault?kind=status&value=500&match=%2F" + local) << 405 << 0;
    QTest::newRow("bad kind") << QByteArray("POST /__sandbox/fault?kind=boom&value=1&match=%2F" +
                                            local)
                              << 400 << 0;
    QTest::newRow("bad value")
        << QByteArray("POST /__sandbox/fault?kind=status&value=abc&match=%2F" + local) << 400 << 0;
    QTest::newRow("unknown command") << QByteArray("POST /__sandbox/reboot" + local) << 404 << 0;
}

void TestSandboxFaults::controlEndpoint()
{
    QFETCH(QByteArray, raw);
    SandboxState state;
    const HttpRequest request = fixture::fromRaw(raw);
    QVERIFY(ControlEndpoint::isControlRequest(request));
    const RoutedAnswer a = route(request, state);
    QVERIFY(a.control);
    QTEST(a.response.status, "status");
    QCOMPARE(a.response.header("Content-Type"), QByteArray("application/json"));
    QVERIFY(!QJsonDocument::fromJson(a.response.body).isNull());
    QTEST(int(state.faults.rules().size()), "faults");
    QCOMPARE(state.requests, 0); // control requests are not counted or logged
}

void TestSandboxFaults::controlChangesRunningState()
{
    SandboxState state;
    const QByteArray tail = " HTTP/1.1\r\nHost: localhost\r\nContent-Length: 0\r\n\r\n";
    route(fixture::fromRaw("POST /__sandbox/version?value=1.0.1" + tail), state);
    const HttpRequest version =
        fixture::proxyGet(QStringLiteral("http://www.tessaly.example/LookwellProVersion.html"));
    QVERIFY(route(version, state).response.body.contains("Version =1.0.1+"));

    route(fixture::fromRaw("POST /__sandbox/fault?kind=status&value=404&match=%2FLookwell" + tail),
          state);
    QCOMPARE(route(version, state).response.status, 404);
    const QJsonObject s =
        QJsonDocument::fromJson(
            route(fixture::fromRaw("GET /__sandbox/state" + tail), state).response.body)
            .object();
    QCOMPARE(s.value(QStringLiteral("faults")).toArray().size(), 1);
    QCOMPARE(s.value(QStringLiteral("requests")).toInt(), 2);
    route(fixture::fromRaw("POST /__sandbox/faults/clear" + tail), state);
    QCOMPARE(route(version, state).response.status, 200);

    // The same path on a marketplace host is a page, not the control endpoint.
    QVERIFY(!ControlEndpoint::isControlRequest(
        fixture::proxyGet(QStringLiteral("http://www.ebay.com/__sandbox/state"))));
}

void TestSandboxFaults::logEntry()
{
    const HttpRequest post = fixture::proxyPost(
        QStringLiteral("http://feedback.wendoverrobots.example/neg"), "user=J\xfcrgen");
    const QJsonObject e = RequestLog::entry(post, 200, QStringLiteral("sandbox-pass"), false);
    QCOMPARE(e.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(e.value(QStringLiteral("url")).toString(),
             QStringLiteral("http://feedback.wendoverrobots.example/neg"));
    QCOMPARE(e.value(QStringLiteral("status")).toInt(), 200);
    QCOMPARE(e.value(QStringLiteral("headers"))
                 .toObject()
                 .value(QStringLiteral("Content-Length"))
                 .toString(),
             QStringLiteral("11"));
    QCOMPARE(e.value(QStringLiteral("bodyEncoding")).toString(), QStringLiteral("base64"));
    QCOMPARE(QByteArray::fromBase64(e.value(QStringLiteral("body")).toString().toLatin1()),
             QByteArray("user=J\xfcrgen"));

    const HttpRequest origin =
        fixture::fromRaw("GET /x?a=1 HTTP/1.1\r\nHost: www.ebay.de:8080\r\n\r\n");
    const QJsonObject o = RequestLog::entry(origin, 404, QString(), false);
    QCOMPARE(o.value(QStringLiteral("url")).toString(),
             QStringLiteral("http://www.ebay.de:8080/x?a=1"));
    QCOMPARE(o.value(QStringLiteral("body")).toString(), QString());
    QVERIFY(!o.contains(QStringLiteral("bodyEncoding")));
}

void TestSandboxFaults::logEntryRedactsPasswords_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("logPasswords");
    QTest::addColumn<QByteArray>("logged");

    QTest::newRow("real password hidden")
        << QByteArray("my%26secret") << false << QByteArray("REDACTED");
    QTest::newRow("test password kept")
        << QByteArray("sandbox-pass") << false << QByteArray("sandbox-pass");
    QTest::newRow("kept on request")
        << QByteArray("my%26secret") << true << QByteArray("my%26secret");
}

void TestSandboxFaults::logEntryRedactsPasswords()
{
    QFETCH(QByteArray, password);
    QFETCH(bool, logPasswords);
    QFETCH(QByteArray, logged);
    const QByteArray body =
        "MfcISAPICommand=HandleContacteBayMember&requested=bob&requestor=alice&reqpass=" +
        password + "&sendcopy=NO&subject=Hi&message=Hi";
    HttpRequest post =
        fixture::proxyPost(QStringLiteral("http://contact.ebay.com/aw-cgi/eBayISAPI.dll"), body);
    post.headers.append(Header("Authorization", "Basic dXNlcjpwYXNz"));
    const QJsonObject e =
        RequestLog::entry(post, 200, QStringLiteral("sandbox-pass"), logPasswords);
    const QString text = e.value(QStringLiteral("body")).toString();
    QVERIFY2(text.contains(QStringLiteral("&reqpass=") + QString::fromLatin1(logged) +
                           QStringLiteral("&sendcopy=NO")),
             qPrintable(text));
    QCOMPARE(e.value(QStringLiteral("headers"))
                     .toObject()
                     .value(QStringLiteral("Authorization"))
                     .toString() == QLatin1String("REDACTED"),
             !logPasswords);
}

QTEST_GUILESS_MAIN(TestSandboxFaults)
#include "tst_sandboxfaults.moc"
