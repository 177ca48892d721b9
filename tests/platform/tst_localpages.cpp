#include "LocalPageGuard.h"
#include "WebEngineBrowser.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// A welcome page that arrived from elsewhere, opened by the real engine: its scripts try to read
// the files beside it and to reach a remote address.
class TestLocalPages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pageScript_data();
    void pageScript();
    void rule_data();
    void rule();

private:
    QString resultOf(QWebEngineView *view);

    QTemporaryDir m_folder;
    QTcpServer m_remote;
    int m_remoteConnections = 0;
};

void TestLocalPages::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QFile secret(m_folder.filePath(QStringLiteral("Favorites.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("alice\r\n");
    secret.close();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_folder.filePath(QStringLiteral("Graphic1.gif")), "PNG"));

    // Stands for any remote address: it only counts who reaches it.
    QVERIFY(m_remote.listen(QHostAddress::LocalHost));
    connect(&m_remote, &QTcpServer::newConnection, this, [this] {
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

    const QString done = QStringLiteral(
        "function done(text) { window.probeResult = text; }\n"
        "function readText(promise) { promise.then(function (r) { return r.text(); })"
        "  .then(function (t) { done('read: ' + t.trim()); })"
        "  .catch(function () { done('blocked'); }); }\n");
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(m_remote.serverPort());
    const QString secretPath =
        QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("Favorites.txt"))).toString();

    QTest::newRow("fetch of a file beside it")
        << done + QStringLiteral("readText(fetch('Favorites.txt'));") << QStringLiteral("blocked");
    QTest::newRow("fetch of a file by its full address")
        << done + QStringLiteral("readText(fetch('%1'));").arg(secretPath)
        << QStringLiteral("blocked");
    QTest::newRow("XMLHttpRequest of a file beside it")
        << done + QStringLiteral("var x = new XMLHttpRequest();"
                                 "try { x.open('GET', 'Favorites.txt', false); x.send();"
                                 "  done(x.responseText ? 'read: ' + x.responseText.trim()"
                                 "                      : 'blocked'); }"
                                 "catch (e) { done('blocked'); }")
        << QStringLiteral("blocked");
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
    QTest::newRow("picture of a remote address")
        << done + QStringLiteral("var i = new Image(); i.onload = function () { done('loaded'); };"
                                 "i.onerror = function () { done('blocked'); };"
                                 "i.src = '%1picture.gif';")
                      .arg(remote)
        << QStringLiteral("blocked");
    QTest::newRow("picture beside it")
        << done + QStringLiteral("var i = new Image(); i.onload = function () { done('loaded'); };"
                                 "i.onerror = function () { done('blocked'); };"
                                 "i.src = 'Graphic1.gif';")
        << QStringLiteral("loaded");
}

void TestLocalPages::pageScript()
{
    QFETCH(QString, probe);
    QFETCH(QString, expected);

    const QString page = m_folder.filePath(QStringLiteral("OpeningScreen.htm"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<html><body><p>Welcome</p><script>\n" + probe.toUtf8() +
               "\n</script></body></html>");
    file.close();

    QWidget parent;
    parent.resize(400, 300);
    WebEngineBrowser browser(&parent);
    parent.show();
    auto *view = qobject_cast<QWebEngineView *>(browser.widget());
    QVERIFY(view);
    m_remoteConnections = 0;

    QSignalSpy complete(&browser, &WebBrowser::documentCompleted);
    browser.navigate(page);
    QVERIFY(complete.wait(30000));
    QString result;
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

Q_DECLARE_METATYPE(QWebEngineUrlRequestInfo::ResourceType)

void TestLocalPages::rule_data()
{
    using Info = QWebEngineUrlRequestInfo;
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("request");
    QTest::addColumn<Info::ResourceType>("type");
    QTest::addColumn<bool>("allowed");

    const QString local = QStringLiteral("file:///opt/lookwell/OpeningScreen.htm");
    const QString web = QStringLiteral("https://www.ebay.com/usr/abc");
    QTest::newRow("local picture") << local << QStringLiteral("file:///opt/lookwell/Graphic1.gif")
                                   << Info::ResourceTypeImage << true;
    QTest::newRow("local style") << local << QStringLiteral("file:///opt/lookwell/a.css")
                                 << Info::ResourceTypeStylesheet << true;
    QTest::newRow("inline data picture")
        << local << QStringLiteral("data:image/gif;base64,R0lG") << Info::ResourceTypeImage << true;
    QTest::newRow("link the user follows")
        << local << QStringLiteral("http://www.ebay.com/") << Info::ResourceTypeMainFrame << true;
    QTest::newRow("local file read by script")
        << local << QStringLiteral("file:///opt/lookwell/Favorites.txt") << Info::ResourceTypeXhr
        << false;
    QTest::newRow("local file in a frame")
        << local << QStringLiteral("file:///etc/passwd") << Info::ResourceTypeSubFrame << false;
    QTest::newRow("remote picture")
        << local << QStringLiteral("http://x.example/p.gif") << Info::ResourceTypeImage << false;
    QTest::newRow("remote script")
        << local << QStringLiteral("https://x.example/s.js") << Info::ResourceTypeScript << false;
    QTest::newRow("web page's own fetch")
        << web << QStringLiteral("https://www.ebay.com/api") << Info::ResourceTypeXhr << true;
    QTest::newRow("web page's picture")
        << web << QStringLiteral("https://i.ebayimg.com/p.jpg") << Info::ResourceTypeImage << true;
}

void TestLocalPages::rule()
{
    using Info = QWebEngineUrlRequestInfo;
    QFETCH(QString, page);
    QFETCH(QString, request);
    QFETCH(Info::ResourceType, type);
    QFETCH(bool, allowed);
    QCOMPARE(LocalPageGuard::allows(QUrl(page), QUrl(request), type), allowed);
}

QTEST_MAIN(TestLocalPages)
#include "tst_localpages.moc"
