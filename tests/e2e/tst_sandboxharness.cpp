/*
 * Checks the harness that other end-to-end tests rely on, with plain network requests and no
 * window or web engine. Each test starts its own SandboxProcess, so log, faults and options begin
 * fresh and the tests do not depend on each other. A request goes out through a
 * QNetworkAccessManager that has the sandbox as its proxy; finish() waits for the reply, and the
 * test then compares what the client received with what the sandbox logged. The sandbox has to be
 * started before its proxy is handed to the manager.
 */
#include "SandboxProcess.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The real sandbox binary, driven the way end-to-end tests use it: through an HTTP proxy.
class TestSandboxHarness final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lookupThroughProxyIsLogged();
    void filterPostIsLogged();
    void faultsChangeWhileRunning();
    void versionAndUpdateFolderOptions();
    void stopsWhenInputCloses();
    void stopsOnSigterm();

private:
    QNetworkReply *get(QNetworkAccessManager &nam, const QString &url,
                       const QByteArray &range = {});
    bool finish(QNetworkReply *reply);
};

// A failure here keeps the test slots from running, so a missing environment variable gives one
// clear message instead of a failure in each of them.
void TestSandboxHarness::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("LOOKWELL_BIN_DIR"), "run through ctest");
}

// An empty range sends no Range header and so asks for the whole resource. The manager is the
// reply's parent: a test that returns early on a failed check still gets the reply deleted along
// with the manager.
QNetworkReply *TestSandboxHarness::get(QNetworkAccessManager &nam, const QString &url,
                                       const QByteArray &range)
{
    // The braces matter: with parentheses around QUrl(url) this line would declare a function
    // taking a QUrl, not a request.
    QNetworkRequest request{QUrl(url)};
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    // Left to itself, Qt asks for compressed content and unpacks it unseen. Asking for identity
    // keeps the byte counts and ranges checked below those of the file itself.
    request.setRawHeader("Accept-Encoding", "identity");
    return nam.get(request);
}

// True means only that the reply ended, perhaps with an error, so callers check status or error
// themselves. A reply that has already finished will not emit the signal again, hence the test of
// isFinished() before the wait of up to 10 seconds.
bool TestSandboxHarness::finish(QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    return reply->isFinished() || finished.wait(10000);
}

void TestSandboxHarness::lookupThroughProxyIsLogged()
{
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start(), qPrintable(sandbox.errorString()));
    QVERIFY(sandbox.port() > 0);
    QCOMPARE(sandbox.proxyUrl().port(), int(sandbox.port()));

    QNetworkAccessManager nam;
    nam.setProxy(sandbox.proxy());
    const QString url =
        QStringLiteral("http://cgi.ebay.co.uk/aw-cgi/eBayISAPI.dll?MfcISAPICommand="
                       "ViewBidItems&userid=alice&completed=1&all=1&rows=10&sort=4");
    QNetworkReply *reply = get(nam, url);
    QVERIFY(finish(reply));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QVERIFY(reply->readAll().contains("<title>Items bid on by alice - eBay UK</title>"));
    reply->deleteLater();

    // Waiting for the entry keeps the test from relying on the log being up to date the moment the
    // reply ends.
    QVERIFY(sandbox.waitForRequest([&](const LoggedRequest &r) { return r.url == url; }));
    const auto logged = sandbox.requests();
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged.first().method, QStringLiteral("GET"));
    QCOMPARE(logged.first().status, 200);
    QCOMPARE(logged.first().header(QStringLiteral("host")), QStringLiteral("cgi.ebay.co.uk"));
}

void TestSandboxHarness::filterPostIsLogged()
{
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start(), qPrintable(sandbox.errorString()));
    QNetworkAccessManager nam;
    nam.setProxy(sandbox.proxy());
    QNetworkRequest request(QUrl(QStringLiteral("http://feedback.wendoverrobots.example/negleft")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The name is sent raw, in Latin-1 and without percent-encoding: the single byte FC is the u
    // with umlaut, and the ampersand belongs to the name.
    QNetworkReply *reply = nam.post(request, QByteArray("user=J\xfcrgen & co"));
    QVERIFY(finish(reply));
    const QByteArray page = reply->readAll();
    // The page comes back in UTF-8 and escaped for HTML: byte FC has become C3 BC, and the
    // ampersand is written as an entity.
    QVERIFY(page.contains("Negative and neutral feedback left by J\xc3\xbcrgen &amp; co"));
    reply->deleteLater();

    QVERIFY(sandbox.waitForRequest(
        [](const LoggedRequest &r) { return r.method == QLatin1String("POST"); }));
    const LoggedRequest logged = sandbox.requests().constFirst();
    QCOMPARE(logged.url, QStringLiteral("http://feedback.wendoverrobots.example/negleft"));
    QCOMPARE(logged.body, QByteArray("user=J\xfcrgen & co")); // not UTF-8: base64 in the log
}

void TestSandboxHarness::faultsChangeWhileRunning()
{
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start(), qPrintable(sandbox.errorString()));
    QNetworkAccessManager nam;
    nam.setProxy(sandbox.proxy());
    const QString home = QStringLiteral("http://www.tessaly.example/");

    // The last two arguments are the status to answer with and how many times the fault fires.
    QVERIFY(sandbox.setFault(QStringLiteral("status"),
                             QStringLiteral("http://www.tessaly.example/"), 500, 1));
    QNetworkReply *failing = get(nam, home);
    QVERIFY(finish(failing));
    QCOMPARE(failing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
    failing->deleteLater();

    QNetworkReply *healed = get(nam, home); // the fault fired its one time
    QVERIFY(finish(healed));
    QCOMPARE(healed->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    healed->deleteLater();

    QVERIFY(sandbox.setFault(QStringLiteral("status"), QStringLiteral("/"), 404));
    // The count is 1, not 2: the fault for status 500 left the list once it had fired its one
    // time.
    QCOMPARE(sandbox.state().value(QStringLiteral("faults")).toArray().size(), 1);
    QVERIFY(sandbox.clearFaults());
    QVERIFY(sandbox.state().value(QStringLiteral("faults")).toArray().isEmpty());
    // An unknown kind of fault must be refused with false.
    QVERIFY(!sandbox.setFault(QStringLiteral("bogus"), QStringLiteral("/"), 1));

    // Control requests are not part of the log.
    const auto logged = sandbox.requests();
    // Just the two page requests count, in the order they were made; the failing one is logged
    // with the status the client saw.
    QCOMPARE(logged.size(), 2);
    QCOMPARE(logged.at(0).status, 500);
    QCOMPARE(logged.at(1).status, 200);
}

void TestSandboxHarness::versionAndUpdateFolderOptions()
{
    QTemporaryDir updates;
    QVERIFY(updates.isValid());
    QFile file(updates.filePath(QStringLiteral("Graphic1.gif")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray data(10000, 'g');
    file.write(data);
    // Closing writes out buffered data, so the sandbox finds all 10000 bytes on disk.
    file.close();

    SandboxProcess sandbox;
    QVERIFY2(sandbox.start({QStringLiteral("--updates"), updates.path(),
                            QStringLiteral("--announce-version"), QStringLiteral("1.0.1")}),
             qPrintable(sandbox.errorString()));
    QNetworkAccessManager nam;
    nam.setProxy(sandbox.proxy());

    QNetworkReply *version =
        get(nam, QStringLiteral("http://www.tessaly.example/LookwellProVersion.html"));
    QVERIFY(finish(version));
    QVERIFY(version->readAll().contains("Version =1.0.1+"));
    version->deleteLater();

    // The version changes in the running sandbox, so the same address must now give a different
    // page.
    QVERIFY(sandbox.setAnnouncedVersion(QStringLiteral("2.0.0")));
    QNetworkReply *changed =
        get(nam, QStringLiteral("http://www.tessaly.example/LookwellProVersion.html"));
    QVERIFY(finish(changed));
    QVERIFY(changed->readAll().contains("Version =2.0.0+"));
    changed->deleteLater();

    QNetworkReply *part =
        get(nam, QStringLiteral("http://www.tessaly.example/downloads/updates/Graphic1.gif"),
            "bytes=5904-");
    QVERIFY(finish(part));
    QCOMPARE(part->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
    // The last position is inclusive: bytes 5904 to 9999 of 10000 are 4096 bytes, which is also
    // 10000 - 5904.
    QCOMPARE(part->rawHeader("Content-Range"), QByteArray("bytes 5904-9999/10000"));
    QCOMPARE(part->readAll().size(), 10000 - 5904);
    part->deleteLater();

    // For a drop, the number is how many bytes of the body get through before the connection
    // closes, here 1000 of the 10000, and it happens once.
    QVERIFY(sandbox.setFault(QStringLiteral("drop"), QStringLiteral("/downloads/"), 1000, 1));
    QNetworkReply *dropped =
        get(nam, QStringLiteral("http://www.tessaly.example/downloads/updates/Graphic1.gif"),
            "bytes=0-");
    QVERIFY(finish(dropped));
    QCOMPARE(dropped->error(), QNetworkReply::RemoteHostClosedError);
    // What arrived before the break can still be read from the failed reply.
    QCOMPARE(dropped->readAll().size(), 1000);
    dropped->deleteLater();
}

void TestSandboxHarness::stopsWhenInputCloses()
{
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start(), qPrintable(sandbox.errorString()));
    QCOMPARE(sandbox.stop(), 0);
}

// SIGTERM kills a process that does not handle it; terminate() must nevertheless give the same 0
// as an orderly stop().
void TestSandboxHarness::stopsOnSigterm()
{
    SandboxProcess sandbox;
    QVERIFY2(sandbox.start(), qPrintable(sandbox.errorString()));
    QCOMPARE(sandbox.terminate(), 0);
}

// Creates a QCoreApplication, which gives the network and the signal spies their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestSandboxHarness)
#include "tst_sandboxharness.moc"
