#include "BrowserTab.h"
#include "CannedPageServer.h"
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "PageClicks.h"
#include "SandboxedMainWindow.h"
#include "WebBrowser.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// Pages that open a window, on the real engine: what the user clicked for shows in the Home
// tab, which comes to the front; a pop-up that nobody clicked for stays blocked.
class TestNewWindowEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void clickedWindowOpensInHomeTab_data();
    void clickedWindowOpensInHomeTab();
    void popUpWithoutClickStaysBlocked();

private:
    // The address of a page of the web with that body; its title is its name.
    QString servePage(const QString &name, const QByteArray &body);
    bool showInSeller(const QString &address);
    bool sandboxWasAskedFor(const QString &url);

    // Pages of the web, as any site's; a local page runs no script.
    CannedPageServer m_pages;
    SandboxedMainWindow m_app;
    int m_openerPages = 0;
};

void TestNewWindowEndToEnd::initTestCase()
{
    QVERIFY(m_pages.start());
    QVERIFY2(m_app.open(), qPrintable(m_app.errorString()));
}

void TestNewWindowEndToEnd::cleanupTestCase()
{
    m_app.close();
}

QString TestNewWindowEndToEnd::servePage(const QString &name, const QByteArray &body)
{
    CannedPageServer::Answer page;
    page.body =
        "<html><head><title>" + name.toLatin1() + "</title></head><body>" + body + "</body></html>";
    const QByteArray path = '/' + name.toLatin1();
    m_pages.setAnswer(path, page);
    return m_pages.address(path);
}

bool TestNewWindowEndToEnd::showInSeller(const QString &address)
{
    m_app.window().tabs().setCurrentIndex(SellerTab);
    QSignalSpy completed(m_app.window().tabs().browser(SellerTab), &WebBrowser::documentCompleted);
    m_app.window().tabs().browser(SellerTab)->navigate(address);
    return completed.wait(30000);
}

bool TestNewWindowEndToEnd::sandboxWasAskedFor(const QString &url)
{
    const QList<LoggedRequest> requests = m_app.sandbox().requests();
    for (const LoggedRequest &request : requests) {
        if (request.url == url)
            return true;
    }
    return false;
}

void TestNewWindowEndToEnd::clickedWindowOpensInHomeTab_data()
{
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QString>("target");

    QTest::newRow("link with a blank target")
        << QByteArray("<a href=\"http://www.ebay.com/help.html\" target=\"_blank\">help</a>")
        << "http://www.ebay.com/help.html";
    QTest::newRow("script opening a window on the click")
        << QByteArray("<a href=\"#\" onclick=\"window.open('http://www.ebay.com/categories.html');"
                      " return false;\">categories</a>")
        << "http://www.ebay.com/categories.html";
}

void TestNewWindowEndToEnd::clickedWindowOpensInHomeTab()
{
    QFETCH(QByteArray, link);
    QFETCH(QString, target);

    // A page of its own for each row: the same address again could leave the click to the
    // page of the row before, still on screen.
    const QString name = QStringLiteral("opener-%1.html").arg(++m_openerPages);
    const QString page = servePage(name, "<p style=\"font-size:40px\">" + link + "</p>");
    QVERIFY(showInSeller(page));
    auto *view = qobject_cast<QWebEngineView *>(m_app.window().tabs().browser(SellerTab)->widget());
    QVERIFY(view);
    // The Seller tab has just come back to the front: its page may drop the first click.
    const WebBrowser *home = m_app.window().tabs().browser(HomeTab);
    QVERIFY(clickFirstLinkUntil(view, [&] { return home->locationUrl() == target; }));
    QCOMPARE(m_app.window().tabs().currentIndex(), int(HomeTab));
    E2E_TRY_VERIFY_WITH_TIMEOUT(sandboxWasAskedFor(target), 30000);
    // The page that opened it stays where it was.
    QCOMPARE(m_app.window().tabs().browser(SellerTab)->locationName(), name);
}

void TestNewWindowEndToEnd::popUpWithoutClickStaysBlocked()
{
    // The page reports in its title what the engine did with its pop-up.
    const QString page = servePage(
        QStringLiteral("popup.html"),
        "<script>document.title = window.open('http://www.ebay.com/sell.html') ? 'opened' : "
        "'blocked';</script>");
    const QString homeBefore = m_app.window().tabs().browser(HomeTab)->locationUrl();
    QVERIFY(showInSeller(page));
    auto *view = qobject_cast<QWebEngineView *>(m_app.window().tabs().browser(SellerTab)->widget());
    QVERIFY(view);
    E2E_TRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("blocked"), 10000);
    QCOMPARE(m_app.window().tabs().currentIndex(), int(SellerTab));
    QCOMPARE(m_app.window().tabs().browser(HomeTab)->locationUrl(), homeBefore);
}

QTEST_MAIN(TestNewWindowEndToEnd)
#include "tst_newwindow_e2e.moc"
