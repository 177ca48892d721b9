#include "WebEngineBrowser.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Serves "/first" when the test lets it, with a picture that takes a while, and any other page
// at once: the test can ask for another page at any moment of the first one's arrival.
// "/redirected" sends the browser on to "/first"; "/dropped" is closed without an answer.
class HeldPages final : public QObject
{
    Q_OBJECT

public:
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString address(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QLatin1String(path));
    }
    bool firstAsked() const { return m_heldFirst != nullptr; }
    void answerFirst()
    {
        if (m_heldFirst)
            answer(m_heldFirst, page("first", "<img src=\"/picture\">"));
        m_heldFirst = nullptr;
    }

    HeldPages()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    static QByteArray page(const QByteArray &title, const QByteArray &body)
    {
        return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
    }

    void serve(QTcpSocket *socket)
    {
        if (!socket->canReadLine())
            return;
        const QByteArray path = socket->readLine().split(' ').value(1);
        socket->readAll();
        if (path == "/first") {
            m_heldFirst = socket;
        } else if (path == "/redirected") {
            socket->write("HTTP/1.1 302 Found\r\nLocation: /first\r\nContent-Length: 0\r\n"
                          "Connection: close\r\n\r\n");
            socket->disconnectFromHost();
        } else if (path == "/dropped") {
            socket->disconnectFromHost();
        } else if (path == "/picture") {
            QTimer::singleShot(150, socket, [this, socket] { answer(socket, QByteArray()); });
        } else {
            answer(socket, page(path, "<p>" + path + "</p>"));
        }
    }

    static void answer(QTcpSocket *socket, const QByteArray &body)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                      "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QPointer<QTcpSocket> m_heldFirst;
};

void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// A page asked for while the tab's previous page is just arriving takes its place, is shown,
// and is reported with its own outcome; the tab is not left busy or on an earlier page.
class TestWebEngineReplace final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lastPageAskedWins_data();
    void lastPageAskedWins();
};

void TestWebEngineReplace::lastPageAskedWins_data()
{
    QTest::addColumn<QString>("first");     // asked for first; its answer is held
    QTest::addColumn<int>("afterAnswerMs"); // when the next page is asked for
    QTest::addColumn<QStringList>("next");  // asked for one right after the other

    const QString first = QStringLiteral("/first");
    // From the first page's answer through its commit and its picture to its end.
    for (int ms = 0; ms <= 240; ms += 16)
        QTest::addRow("%d ms after the first page's answer", ms)
            << first << ms << QStringList{"/second"};
    // Looked up again at once, as after a typing slip.
    for (int ms = 0; ms <= 240; ms += 48)
        QTest::addRow("%d ms after the first page's answer, then another", ms)
            << first << ms << QStringList{"/second", "/third"};
    // The first page came by way of its server's redirect (a sign-in page does), and the next
    // one fails: its end is not taken for the first page's, nor lost.
    for (int ms = 0; ms <= 240; ms += 16)
        QTest::addRow("%d ms after a redirected page's answer, then a failing one", ms)
            << QStringLiteral("/redirected") << ms << QStringList{"/dropped"};
    for (int ms = 0; ms <= 240; ms += 48)
        QTest::addRow("%d ms after a redirected page's answer", ms)
            << QStringLiteral("/redirected") << ms << QStringList{"/second"};
}

void TestWebEngineReplace::lastPageAskedWins()
{
    QFETCH(QString, first);
    QFETCH(int, afterAnswerMs);
    QFETCH(QStringList, next);

    // Several tabs at once, as a lookup has them: they share the engine's renderer.
    constexpr int Tabs = 4;
    constexpr int StaggerMs = 4;
    QWidget window;
    window.resize(800, 600);
    std::vector<std::unique_ptr<HeldPages>> pages;
    std::vector<std::unique_ptr<WebEngineBrowser>> browsers;
    std::vector<std::unique_ptr<QSignalSpy>> reports;
    for (int tab = 0; tab < Tabs; ++tab) {
        pages.push_back(std::make_unique<HeldPages>());
        QVERIFY(pages.back()->listen());
        browsers.push_back(std::make_unique<WebEngineBrowser>(&window));
        browsers.back()->widget()->setGeometry(tab * 200, 0, 200, 300);
        reports.push_back(
            std::make_unique<QSignalSpy>(browsers.back().get(), &WebBrowser::pageLoaded));
    }
    window.show();

    for (int tab = 0; tab < Tabs; ++tab)
        browsers[tab]->navigate(pages[tab]->address(qPrintable(first)));
    for (int tab = 0; tab < Tabs; ++tab)
        QTRY_VERIFY_WITH_TIMEOUT(pages[tab]->firstAsked(), 30000);
    // Answered a few milliseconds apart, the tabs meet the next page at as many moments.
    for (int tab = 0; tab < Tabs; ++tab) {
        pages[tab]->answerFirst();
        waitFor(StaggerMs);
    }
    if (afterAnswerMs > 0)
        waitFor(afterAnswerMs);
    for (const QString &path : next) {
        for (int tab = 0; tab < Tabs; ++tab)
            browsers[tab]->navigate(pages[tab]->address(qPrintable(path)));
    }

    for (int tab = 0; tab < Tabs; ++tab) {
        const QString wanted = pages[tab]->address(qPrintable(next.constLast()));
        WebEngineBrowser &browser = *browsers[tab];
        QSignalSpy &loaded = *reports[tab];
        QTRY_VERIFY_WITH_TIMEOUT(!browser.busy() && browser.locationUrl() == wanted, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() &&
                                     loaded.constLast().constFirst().value<PageLoad>().finalUrl ==
                                         wanted,
                                 10000);
        const PageLoad last = loaded.constLast().constFirst().value<PageLoad>();
        QCOMPARE(last.requestedUrl, wanted);
        if (next.constLast() == QLatin1String("/dropped")) {
            QVERIFY(!last.ok);
            QCOMPARE(last.netError, -324); // the engine's "empty response"
        } else {
            QVERIFY(last.ok);
        }
    }
}

QTEST_MAIN(TestWebEngineReplace)
#include "tst_webenginereplace.moc"
