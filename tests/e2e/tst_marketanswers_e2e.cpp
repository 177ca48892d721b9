#include "AutoRefresh.h"
#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "FrontFirst.h"
#include "HintBar.h"
#include "LookupFlow.h"
#include "LookupPages.h"
#include "LookupTab.h"
#include "MainWindow.h"
#include "SandboxedMainWindow.h"
#include "SettingsStore.h"
#include "Sites.h"
#include "WebBrowser.h"
#include "WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The real engine against today's pages of the sandbox, which answer as the live marketplace
// was seen to: each lookup tab tells the user what really happened, on .com and on .de.
class TestMarketAnswersEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void eachTabTellsWhatHappened_data();
    void eachTabTellsWhatHappened();
    void tryAgainAfterAForbiddenPage();
    void autoRefreshLeavesTurnedAwayPagesAlone();

private:
    HintBar *bar(int tab) { return m_app.window().tabs().lookupTab(tab)->hintBar(); }
    WebBrowser *browser(int tab) { return m_app.window().tabs().browser(tab); }
    void chooseSite(const QString &key);
    void lookUp(const QString &userId);

    SandboxedMainWindow m_app;
};

void TestMarketAnswersEndToEnd::initTestCase()
{
    QVERIFY2(m_app.open(true), qPrintable(m_app.errorString()));
    m_app.window().menus().optionsPagesToday->trigger();
}

void TestMarketAnswersEndToEnd::cleanupTestCase()
{
    m_app.close();
}

void TestMarketAnswersEndToEnd::chooseSite(const QString &key)
{
    m_app.window().menus().optionsSiteItems[static_cast<size_t>(Sites::indexByKey(key))]->trigger();
    // The open pages move to that site first; the lookup that follows is another story.
    for (int tab = 0; tab < HomeTab; ++tab)
        waitInEventLoop([&] { return !browser(tab)->busy(); }, 30000);
}

void TestMarketAnswersEndToEnd::lookUp(const QString &userId)
{
    m_app.window().topBand().userIdBox->setEditText(userId);
    part<LookupFlow>(m_app.window()).lookUp();
}

void TestMarketAnswersEndToEnd::eachTabTellsWhatHappened_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("userId");
    // The bar's words on the seller, profile, feedback and feedback-left tabs; empty: no bar.
    QTest::addColumn<QStringList>("hints");
    QTest::addColumn<QString>("action");

    const QString stuck = QStringLiteral("check of this browser has not cleared");
    const QString puzzle = QStringLiteral("solve the puzzle on this page");
    const QString wall = QStringLiteral("turning requests away for now");
    const QString limit = QStringLiteral("limit of pages for today is reached");
    for (const QString &site : {QStringLiteral("Ebay"), QStringLiteral("Germany")}) {
        const QByteArray key = site.toLatin1() + ", ";
        const QString notFound = QStringLiteral("No member with the ID nobody-") + site + '.';
        // An unknown seller's search is only an empty list: nothing says the member is unknown.
        QTest::newRow(key + "unknown member")
            << site << QStringLiteral("nobody-") + site
            << QStringList{QString(), notFound, notFound, notFound} << QString();
        QTest::newRow(key + "check that clears itself")
            << site << QStringLiteral("check-ann") << QStringList{{}, {}, {}, {}} << QString();
        // Told as a check at first, with nothing to press; help once it has stood a while.
        QTest::newRow(key + "check that never clears")
            << site << QStringLiteral("stuckcheck-ann") << QStringList{stuck, stuck, stuck, stuck}
            << QStringLiteral("Open in eBay Home");
        QTest::newRow(key + "captcha")
            << site << QStringLiteral("captcha-ann") << QStringList{puzzle, puzzle, puzzle, puzzle}
            << QStringLiteral("Try Again");
        // Told as the day's limit, with nothing to press: no try helps before tomorrow.
        QTest::newRow(key + "daily limit") << site << QStringLiteral("limit-ann")
                                           << QStringList{limit, limit, limit, limit} << QString();
        QTest::newRow(key + "rate wall")
            << site << QStringLiteral("ratewall-ann") << QStringList{wall, wall, wall, wall}
            << QStringLiteral("Try Again");
    }
}

void TestMarketAnswersEndToEnd::eachTabTellsWhatHappened()
{
    QFETCH(QString, site);
    QFETCH(QString, userId);
    QFETCH(QStringList, hints);
    QFETCH(QString, action);

    chooseSite(site);
    const QString host = Sites::all().at(Sites::indexByKey(site)).todayHost;
    const qsizetype before = m_app.sandbox().requests().size();
    lookUp(userId);
    const int named[] = {SellerTab, BidderTab, FeedbackTab, FeedbackLeftTab};
    for (int tab : named) {
        const QString hint = hints.at(tab);
        QVERIFY2(
            m_app.tabSettles(tab, hint),
            qPrintable(QStringLiteral("tab %1: %2 at %3")
                           .arg(tab)
                           .arg(bar(tab)->isHidden() ? QStringLiteral("no bar") : bar(tab)->text(),
                                browser(tab)->locationUrl())));
        if (hint.isEmpty()) {
            // The page asked for, on the site chosen.
            QVERIFY2(browser(tab)->locationUrl().startsWith(host + QLatin1Char('/')),
                     qPrintable(browser(tab)->locationUrl()));
            QVERIFY2(browser(tab)->locationUrl().contains(userId),
                     qPrintable(browser(tab)->locationUrl()));
        } else {
            QCOMPARE(bar(tab)->actionButton()->isVisibleTo(bar(tab)), !action.isEmpty());
            if (!action.isEmpty())
                QCOMPARE(bar(tab)->actionButton()->text(), action);
            // Today's pages never offer themselves.
            for (int button = 0; button < HintBar::MaxActions; ++button) {
                QPushButton *offered = bar(tab)->actionButton(button);
                QVERIFY(offered->isHidden() ||
                        offered->text() != QLatin1String("Use Today's Pages"));
            }
        }
    }
    if (userId.startsWith(QLatin1String("check-"))) {
        // The pages went through the check before they came.
        const QList<LoggedRequest> after = m_app.sandbox().requests().mid(before);
        QVERIFY(std::any_of(after.begin(), after.end(), [&](const LoggedRequest &request) {
            return request.url.startsWith(host + QStringLiteral("/splashui/challenge"));
        }));
    }
}

void TestMarketAnswersEndToEnd::tryAgainAfterAForbiddenPage()
{
    // A 403 without the wall's marks is the server's own answer; once it is gone, Try Again
    // shows the page.
    chooseSite(QStringLiteral("Ebay"));
    SandboxProcess &sandbox = m_app.sandbox();
    const QString profile = QStringLiteral("https://www.ebay.com/usr/walled-bob");
    QVERIFY(sandbox.setFault(QStringLiteral("status"), profile, 403, 1));
    lookUp(QStringLiteral("walled-bob"));
    QVERIFY2(m_app.tabSettles(BidderTab, QStringLiteral("error 403")),
             qPrintable(bar(BidderTab)->text()));
    QCOMPARE(bar(BidderTab)->actionButton()->text(), QStringLiteral("Try Again"));
    bar(BidderTab)->actionButton()->click();
    QVERIFY2(m_app.tabSettles(BidderTab, QString()), qPrintable(bar(BidderTab)->text()));
    QCOMPARE(browser(BidderTab)->locationUrl(), profile);
}

void TestMarketAnswersEndToEnd::autoRefreshLeavesTurnedAwayPagesAlone()
{
    chooseSite(QStringLiteral("Ebay"));
    MainWindow &window = m_app.window();
    // A user who has read the warning before.
    m_app.settings().write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"),
                           QStringLiteral("Y"));
    AutoRefresh &refresh = part<AutoRefresh>(window);
    refresh.readWarningChoice();

    // The seller search meets the rate wall, the profile a check that never clears.
    window.tabs().setCurrentIndex(SellerTab);
    lookUp(QStringLiteral("ratewall-ann"));
    QVERIFY2(m_app.tabSettles(SellerTab, QStringLiteral("turning requests away")),
             qPrintable(bar(SellerTab)->text()));
    lookUp(QStringLiteral("stuckcheck-ann"));
    for (int tab : {SellerTab, BidderTab})
        QVERIFY2(m_app.tabSettles(tab, QStringLiteral("checking this browser"), 30000),
                 qPrintable(bar(tab)->text()));
    // The home page the run's first lookup brings along has come too.
    QVERIFY(waitInEventLoop(
        [&] {
            return !part<LookupPages>(window).frontFirst().isWaiting(HomeTab) &&
                   !browser(HomeTab)->busy();
        },
        30000));
    window.menus().optionsRefreshItems[1]->trigger(); // every 10 seconds
    QVERIFY(window.topBand().refreshStateLabel->text().startsWith(QLatin1String("paused:")));

    // Three ticks ask the marketplace for nothing.
    const qsizetype before = m_app.sandbox().requests().size();
    for (int tick = 0; tick < 3; ++tick)
        refresh.onRefreshTick();
    QTest::qWait(500);
    QStringList asked;
    for (const LoggedRequest &request : m_app.sandbox().requests().mid(before))
        asked << request.url;
    QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char(' '))));

    // What the user asks for goes at once.
    window.menus().navigateRefreshAll->trigger();
    QVERIFY(m_app.sandbox().waitForRequest(
        [](const LoggedRequest &request) {
            return request.url.contains(QLatin1String("stuckcheck-ann"));
        },
        30000));
    window.menus().optionsRefreshItems[0]->trigger();
}

QTEST_MAIN(TestMarketAnswersEndToEnd)
#include "tst_marketanswers_e2e.moc"
