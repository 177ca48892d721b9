#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "FrontFirst.h"
#include "LookupFlow.h"
#include "LookupPages.h"
#include "LookupTab.h"
#include "MainWindow.h"
#include "MemberFacts.h"
#include "SandboxedMainWindow.h"
#include "Sites.h"
#include "WebBrowser.h"
#include "WindowParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>

// The real web engine looks members up in today's pages of the sandbox over HTTPS, switches
// sites and page sets.
class TestTodayPagesEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void lookUpOnEverySite_data();
    void lookUpOnEverySite();
    void pageSetSwitchReloadsInTheOtherSet();
    void negativeOnlyAsksTheMarketplace();
    void emailLeadsToTheSignInPageInHome();

private:
    bool waitForUrl(const QString &url);
    void lookUp(const QString &userId);
    void chooseSite(const QString &key);
    static QStringList lookupPages(const QString &host, const QString &userId);
    // Waits until the four lookup tabs show that member's pages on host and are done.
    bool pagesShow(const QString &host, const QString &userId);

    SandboxedMainWindow m_app;
    QString m_lastUserId;
};

void TestTodayPagesEndToEnd::initTestCase()
{
    QVERIFY2(m_app.open(true), qPrintable(m_app.errorString()));
    m_app.window().menus().optionsPagesToday->trigger();
}

void TestTodayPagesEndToEnd::cleanupTestCase()
{
    m_app.close();
}

bool TestTodayPagesEndToEnd::waitForUrl(const QString &url)
{
    return m_app.sandbox().waitForRequest(
        [&](const LoggedRequest &request) { return request.url.startsWith(url); }, 60000);
}

void TestTodayPagesEndToEnd::lookUp(const QString &userId)
{
    QComboBox *box = m_app.window().topBand().userIdBox;
    box->setEditText(userId);
    part<LookupFlow>(m_app.window()).lookUp();
}

void TestTodayPagesEndToEnd::chooseSite(const QString &key)
{
    m_app.window().menus().optionsSiteItems[static_cast<size_t>(Sites::indexByKey(key))]->trigger();
}

void TestTodayPagesEndToEnd::lookUpOnEverySite_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("host");
    for (const Site &site : Sites::all()) {
        if (!site.todayHost.isEmpty())
            QTest::newRow(qPrintable(site.key)) << site.key << site.todayHost;
    }
}

bool TestTodayPagesEndToEnd::pagesShow(const QString &host, const QString &userId)
{
    MainWindow &window = m_app.window();
    const QStringList expected = lookupPages(host, userId);
    return waitInEventLoop(
        [&] {
            for (int tab : {SellerTab, BidderTab, FeedbackTab, FeedbackLeftTab}) {
                const WebBrowser *browser = window.tabs().browser(tab);
                if (part<LookupPages>(window).frontFirst().isWaiting(tab) || browser->busy() ||
                    !browser->locationUrl().startsWith(expected.at(tab)))
                    return false;
            }
            return true;
        },
        60000);
}

QStringList TestTodayPagesEndToEnd::lookupPages(const QString &host, const QString &userId)
{
    return {
        host + QStringLiteral("/sch/i.html?_ssn=") + userId,
        host + QStringLiteral("/usr/") + userId,
        host + QStringLiteral("/fdbk/feedback_profile/") + userId +
            QStringLiteral("?filter=feedback_page:All"),
        host + QStringLiteral("/fdbk/feedback_profile/") + userId +
            QStringLiteral("?filter=feedback_page:LEFT_FOR_OTHERS"),
    };
}

void TestTodayPagesEndToEnd::lookUpOnEverySite()
{
    QFETCH(QString, key);
    QFETCH(QString, host);

    // The switch moves the open pages of the last member to this site, over HTTPS.
    chooseSite(key);
    if (!m_lastUserId.isEmpty()) {
        QStringList moved = lookupPages(host, m_lastUserId);
        moved << host + QLatin1Char('/');
        for (const QString &url : moved)
            QVERIFY2(waitForUrl(url), qPrintable(url));
        // Looked up at once, while the moved pages still arrive: the lookup's pages take
        // their place.
    }

    const QString userId = QStringLiteral("abc_") + key.toLower();
    lookUp(userId);
    m_lastUserId = userId;
    for (const QString &url : lookupPages(host, userId))
        QVERIFY2(waitForUrl(url), qPrintable(url));
    // A switch leaves a page that is still loading to arrive: the next one waits until all
    // four are in.
    QVERIFY(pagesShow(host, userId));

    // The pages arrived over HTTPS and show the member.
    WebBrowser *profile = m_app.window().tabs().browser(BidderTab);
    E2E_TRY_VERIFY_WITH_TIMEOUT(!profile->busy(), 60000);
    QCOMPARE(profile->locationUrl(), host + QStringLiteral("/usr/") + userId);
    QVERIFY2(profile->locationName().contains(userId), qPrintable(profile->locationName()));

    // Each tab read what its page says of the member, on every site.
    const TabList &tabs = m_app.window().tabs();
    E2E_TRY_VERIFY_WITH_TIMEOUT(
        tabs.lookupTab(FeedbackTab)->memberFacts().has(MemberFact::FeedbackScore), 30000);
    const MemberFacts &feedback = tabs.lookupTab(FeedbackTab)->memberFacts();
    QVERIFY(feedback.has(MemberFact::PositivePercent) &&
            feedback.has(MemberFact::NegativesLast12Months));
    QVERIFY(feedback.has(MemberFact::MemberSince) && feedback.has(MemberFact::Country));
    E2E_TRY_VERIFY_WITH_TIMEOUT(tabs.lookupTab(BidderTab)->memberFacts().has(MemberFact::Country),
                                30000);
    QCOMPARE(tabs.lookupTab(BidderTab)->memberFacts().text(MemberFact::Country),
             feedback.text(MemberFact::Country));
    E2E_TRY_VERIFY_WITH_TIMEOUT(
        tabs.lookupTab(SellerTab)->memberFacts().has(MemberFact::ItemsForSale), 30000);
}

void TestTodayPagesEndToEnd::pageSetSwitchReloadsInTheOtherSet()
{
    chooseSite(QStringLiteral("Germany"));
    lookUp(QStringLiteral("zed"));
    QVERIFY(waitForUrl(QStringLiteral("https://www.ebay.de/usr/zed")));

    m_app.window().menus().optionsPagesClassic->trigger();
    QVERIFY(waitForUrl(QStringLiteral(
        "http://cgi.ebay.de/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewBidItems&userid=zed")));
    m_app.window().menus().optionsPagesToday->trigger();
    E2E_TRY_VERIFY_WITH_TIMEOUT(!m_app.window().tabs().browser(SellerTab)->busy(), 30000);
    const QString seller = m_app.window().tabs().browser(SellerTab)->locationUrl();
    QVERIFY2(seller.startsWith(QLatin1String("https://www.ebay.de/sch/i.html?_ssn=zed")),
             qPrintable(seller));
}

void TestTodayPagesEndToEnd::negativeOnlyAsksTheMarketplace()
{
    QCheckBox *negativeOnly =
        m_app.window().tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox;
    negativeOnly->setChecked(true);
    QVERIFY(waitForUrl(
        QStringLiteral("https://www.ebay.de/fdbk/feedback_profile/zed?filter=feedback_page:All,"
                       "period:TWELVE_MONTHS,overall_rating:NEGATIVE")));
    negativeOnly->setChecked(false);
}

void TestTodayPagesEndToEnd::emailLeadsToTheSignInPageInHome()
{
    MainWindow &window = m_app.window();
    window.menus().toolsEmailUser->trigger();
    QCOMPARE(window.tabs().currentIndex(), int(HomeTab));
    QVERIFY(waitForUrl(QStringLiteral("https://www.ebay.de/cnt/intermediatedFAQ?requested=zed")));
    // The marketplace wants its own sign-in first; the program never sees that password.
    E2E_TRY_VERIFY_WITH_TIMEOUT(window.tabs().browser(HomeTab)->locationUrl().startsWith(
                                    QLatin1String("https://signin.ebay.de/")),
                                30000);
}

QTEST_MAIN(TestTodayPagesEndToEnd)
#include "tst_todaypages_e2e.moc"
