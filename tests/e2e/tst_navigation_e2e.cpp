#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "LookupFlow.h"
#include "MainWindow.h"
#include "Navigation.h"
#include "PageClicks.h"
#include "SandboxedMainWindow.h"
#include "WebEngineBrowser.h"
#include "WindowParts.h"

#include <memory>
#include <optional>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPrinter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// A lookup tab used as a browser against the sandbox: a link, Back, the tab's Home command,
// and printing every tab without a dialog.
class TestNavigationEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void linkBackAndHome();
    void keysInARealPage();
    void printAllWritesEveryPage();

private:
    void waitUntilIdle();

    SandboxedMainWindow m_app;
};

void TestNavigationEndToEnd::initTestCase()
{
    QVERIFY2(m_app.open(), qPrintable(m_app.errorString()));
    m_app.window().topBand().userIdBox->setEditText(QStringLiteral("abc"));
    part<LookupFlow>(m_app.window()).lookUp();
    waitUntilIdle();
}

void TestNavigationEndToEnd::cleanupTestCase()
{
    WebEngineBrowser::setDefaultPrinterFactory({});
    m_app.close();
}

void TestNavigationEndToEnd::waitUntilIdle()
{
    for (int i = 0; i < TabCount; ++i)
        E2E_TRY_VERIFY_WITH_TIMEOUT(!m_app.window().tabs().browser(i)->busy(), 30000);
}

void TestNavigationEndToEnd::linkBackAndHome()
{
    WebBrowser *seller = m_app.window().tabs().browser(SellerTab);
    const QString lookupPage = seller->locationUrl();
    QVERIFY(lookupPage.contains(QLatin1String("ViewListedItems")));

    // Follow the page's first link with a real click: the engine lets Back skip pages that
    // were left without a user's gesture.
    auto *view = qobject_cast<QWebEngineView *>(seller->widget());
    QVERIFY(view);
    QSignalSpy completed(seller, &WebBrowser::documentCompleted);
    QVERIFY(followFirstLink(view));
    QVERIFY(completed.wait(30000));
    QVERIFY(seller->locationUrl() != lookupPage);
    E2E_TRY_VERIFY_WITH_TIMEOUT(m_app.window().tabs().tab(SellerTab)->canGoBack(), 5000);

    part<Navigation>(m_app.window()).onNavigateCommand(NavigationCommand::Back);
    E2E_TRY_COMPARE_WITH_TIMEOUT(seller->locationUrl(), lookupPage, 30000);
    waitUntilIdle();

    // The tab's Home command builds the lookup address again and asks the server for it.
    QVERIFY(followFirstLink(view));
    E2E_TRY_VERIFY_WITH_TIMEOUT(seller->locationUrl() != lookupPage, 30000);
    waitUntilIdle();
    const int before = m_app.sandbox().requests().size();
    part<Navigation>(m_app.window()).onNavigateCommand(NavigationCommand::Home);
    E2E_TRY_COMPARE_WITH_TIMEOUT(seller->locationUrl(), lookupPage, 30000);
    bool requested = false;
    const QList<LoggedRequest> requests = m_app.sandbox().requests();
    for (qsizetype i = before; i < requests.size(); ++i)
        requested = requested || requests.at(i).url == lookupPage;
    QVERIFY(requested);
}

void TestNavigationEndToEnd::keysInARealPage()
{
    // The engine's own page takes the keys: the window's tab keys still reach the window, and
    // Ctrl+A selects the page's text rather than printing every tab.
    waitUntilIdle();
    m_app.window().tabs().setCurrentIndex(SellerTab);
    auto *view = qobject_cast<QWebEngineView *>(m_app.window().tabs().browser(SellerTab)->widget());
    QVERIFY(view);
    // The engine may put a new widget in front of the page at any time (a new renderer): each
    // key goes to the one of the moment, as the user's key would. Null when none takes the
    // focus in time.
    const auto focusedPage = [&]() -> QWidget * {
        QWidget *page = nullptr;
        waitInEventLoop(
            [&] {
                page = view->focusProxy();
                if (page && !page->hasFocus())
                    page->setFocus(Qt::OtherFocusReason);
                return page && page->hasFocus();
            },
            30000);
        return page && page->hasFocus() ? page : nullptr;
    };
    QWidget *page = focusedPage();
    QVERIFY(page);

    QTest::keyClick(page, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(m_app.window().tabs().currentIndex(), int(BidderTab));
    m_app.window().tabs().setCurrentIndex(SellerTab);
    QVERIFY((page = focusedPage()));
    QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(m_app.window().tabs().currentIndex(), int(BidderTab));
    m_app.window().tabs().setCurrentIndex(SellerTab);
    QVERIFY((page = focusedPage()));

    // The answer may come after the wait for it: it is kept where the late callback finds it.
    const auto ask = [view](const QString &script) {
        auto answer = std::make_shared<std::optional<QVariant>>();
        view->page()->runJavaScript(script, [answer](const QVariant &v) { *answer = v; });
        waitInEventLoop([&] { return answer->has_value(); }, 2000);
        return answer->value_or(QVariant());
    };
    const auto selection = [&] {
        return ask(QStringLiteral("window.getSelection().toString()")).toString();
    };
    // As for a user who has clicked into the page: its document has the focus too, or the page
    // gives the key back unused.
    E2E_TRY_VERIFY_WITH_TIMEOUT(ask(QStringLiteral("document.hasFocus()")).toBool(), 10000);
    QSignalSpy printed(m_app.window().tabs().browser(SellerTab), &WebBrowser::printFinished);
    // About one first key in twenty, sent right after the focus came, never reaches the page's
    // document, though the same widget has the focus and the document says it has it too; the
    // next one does. The user presses again, and so does the test, a few times at most.
    bool selected = false;
    for (int press = 0; press < 3 && !selected; ++press) {
        QVERIFY((page = focusedPage()));
        QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
        selected = waitInEventLoop([&] { return !selection().isEmpty(); }, 5000);
    }
    QVERIFY(selected);
    QCOMPARE(printed.size(), 0);
}

void TestNavigationEndToEnd::printAllWritesEveryPage()
{
    waitUntilIdle();
    QTemporaryDir out;
    int printed = 0;
    WebEngineBrowser::setDefaultPrinterFactory([&out, &printed] {
        auto *printer = new QPrinter(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(out.filePath(QStringLiteral("page%1.pdf").arg(++printed)));
        return printer;
    });

    QList<std::shared_ptr<QSignalSpy>> finished;
    for (int i = 0; i < TabCount; ++i)
        finished.append(std::make_shared<QSignalSpy>(m_app.window().tabs().browser(i),
                                                     &WebBrowser::printFinished));
    m_app.window().menus().filePrintAll->trigger();
    // One page after the other, each brought to the front of the stack while it prints.
    E2E_TRY_COMPARE_WITH_TIMEOUT(printed, TabCount, 60000);
    for (const auto &spy : finished) {
        E2E_TRY_COMPARE_WITH_TIMEOUT(spy->size(), 1, 30000);
        QCOMPARE(spy->constFirst().constFirst().toBool(), true);
    }
    for (int i = 1; i <= TabCount; ++i) {
        const QString pdf = out.filePath(QStringLiteral("page%1.pdf").arg(i));
        E2E_TRY_VERIFY_WITH_TIMEOUT(QFileInfo(pdf).size() > 1000, 30000);
    }
    // The tab in front is still the one the user had.
    QCOMPARE(m_app.window().tabs().widget()->currentWidget()->isVisible(), true);
}

QTEST_MAIN(TestNavigationEndToEnd)
#include "tst_navigation_e2e.moc"
