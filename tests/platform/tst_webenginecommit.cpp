#include "WebEngineBrowser.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWidget>

// On the real engine, a load tells that its answer has begun to arrive before the page is in:
// the pages held behind the one in front may go at that moment.
class TestWebEngineCommit final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void committedBeforeThePageIsIn();
    void reloadOfTheAddressShownIsNoNewAnswer();

private:
    // Each request gets the head of a page; the rest waits for finishAnswer.
    void onConnection();
    void finishAnswer();
    QString address(const QString &path) const;

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
};

namespace {
const QByteArray pageHead = "<html><head><title>held</title></head><body><p>the first part</p>";
const QByteArray pageTail = "<p>the rest</p></body></html>";
} // namespace

void TestWebEngineCommit::initTestCase()
{
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    connect(&m_server, &QTcpServer::newConnection, this, &TestWebEngineCommit::onConnection);
}

void TestWebEngineCommit::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // One request per connection: its head is all the server reads.
            const QByteArray request = socket->readAll();
            if (!request.contains("\r\n\r\n"))
                return;
            if (request.startsWith("GET /favicon.ico ")) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                              "Connection: close\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                          "Cache-Control: no-store\r\nContent-Length: " +
                          QByteArray::number(pageHead.size() + pageTail.size()) + "\r\n\r\n" +
                          pageHead);
            m_client = socket;
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestWebEngineCommit::finishAnswer()
{
    if (m_client) {
        m_client->write(pageTail);
        m_client->disconnectFromHost();
        m_client.clear();
    }
}

QString TestWebEngineCommit::address(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
}

void TestWebEngineCommit::committedBeforeThePageIsIn()
{
    QWidget window;
    WebEngineBrowser browser(&window);
    window.show();
    QSignalSpy committed(&browser, &WebBrowser::loadCommitted);
    QSignalSpy completed(&browser, &WebBrowser::documentCompleted);

    browser.navigate(address(QStringLiteral("member")));
    QVERIFY(committed.wait(30000));
    QCOMPARE(committed.size(), 1);
    QVERIFY(browser.busy());
    QCOMPARE(completed.size(), 0);

    finishAnswer();
    QVERIFY(completed.wait(30000));
    QCOMPARE(committed.size(), 1);
}

void TestWebEngineCommit::reloadOfTheAddressShownIsNoNewAnswer()
{
    // The address shown does not move, so the engine says nothing: whoever waits for the
    // answer to begin also waits for the page's end.
    QWidget window;
    WebEngineBrowser browser(&window);
    window.show();
    QSignalSpy completed(&browser, &WebBrowser::documentCompleted);
    browser.navigate(address(QStringLiteral("again")));
    QTRY_VERIFY_WITH_TIMEOUT(m_client, 30000);
    finishAnswer();
    QVERIFY(completed.wait(30000));

    QSignalSpy committed(&browser, &WebBrowser::loadCommitted);
    browser.navigate(address(QStringLiteral("again")));
    QVERIFY(browser.busy());
    QTRY_VERIFY_WITH_TIMEOUT(m_client, 30000);
    finishAnswer();
    QVERIFY(completed.wait(30000));
    QCOMPARE(committed.size(), 0);
}

QTEST_MAIN(TestWebEngineCommit)
#include "tst_webenginecommit.moc"
