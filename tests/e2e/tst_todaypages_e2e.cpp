#include "LookupFlow.h"
#include "MainWindow.h"
#include "SandboxedMainWindow.h"
#include "Sites.h"
#include "WebBrowser.h"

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

    SandboxedMainWindow m_app;
};

void TestTodayPagesEndToEnd::initTestCase()
{
    QVERIFY2(m_app.open(true), qPrintable(m_app.errorString()));
    m_app.window().controls().menus.optionsPagesToday->trigger();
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
    QComboBox *box = m_app.window().controls().userIdBox;
    box->setEditText(userId);
    m_app.window().lookupFlow().lookUp();
}

void TestTodayPagesEndToEnd::chooseSite(const QString &key)
{
    m_app.window()
        .controls()
        .menus.optionsSiteItems[static_cast<size_t>(Sites::indexByKey(key))]
        ->trigger();
}

void TestTodayPagesEndToEnd::lookUpOnEverySite_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("host");
    // Three sites of different shapes; every site's pages over a real tunnel are checked by
    // the sandbox's own tests, and their addresses by the address table.
    for (const char *key : {"Ebay", "France", "Australia"}) {
        const Site *site = Sites::byKey(QString::fromLatin1(key));
        QTest::newRow(key) << site->key << site->todayHost;
    }
}

void TestTodayPagesEndToEnd::lookUpOnEverySite()
{
    QFETCH(QString, key);
    QFETCH(QString, host);

    chooseSite(key);
    const QString userId = QStringLiteral("abc_") + key.toLower();
    lookUp(userId);
    const QStringList expected = {
        host + QStringLiteral("/sch/i.html?_ssn=") + userId,
        host + QStringLiteral("/usr/") + userId,
        host + QStringLiteral("/fdbk/feedback_profile/") + userId +
            QStringLiteral("?filter=feedback_page:All"),
        host + QStringLiteral("/fdbk/feedback_profile/") + userId +
            QStringLiteral("?filter=feedback_page:LEFT_FOR_OTHERS"),
    };
    for (const QString &url : expected)
        QVERIFY2(waitForUrl(url), qPrintable(url));

    // The pages arrived over HTTPS and show the member.
    WebBrowser *profile = m_app.window().controls().bidderBrowser();
    QTRY_VERIFY_WITH_TIMEOUT(!profile->busy(), 60000);
    QCOMPARE(profile->locationUrl(), host + QStringLiteral("/usr/") + userId);
    QVERIFY2(profile->locationName().contains(userId), qPrintable(profile->locationName()));
}

void TestTodayPagesEndToEnd::pageSetSwitchReloadsInTheOtherSet()
{
    chooseSite(QStringLiteral("Germany"));
    lookUp(QStringLiteral("zed"));
    QVERIFY(waitForUrl(QStringLiteral("https://www.ebay.de/usr/zed")));

    m_app.window().controls().menus.optionsPagesClassic->trigger();
    QVERIFY(waitForUrl(QStringLiteral(
        "http://cgi.ebay.de/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewBidItems&userid=zed")));
    m_app.window().controls().menus.optionsPagesToday->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!m_app.window().controls().sellerBrowser()->busy(), 30000);
    const QString seller = m_app.window().controls().sellerBrowser()->locationUrl();
    QVERIFY2(seller.startsWith(QLatin1String("https://www.ebay.de/sch/i.html?_ssn=zed")),
             qPrintable(seller));
}

void TestTodayPagesEndToEnd::negativeOnlyAsksTheMarketplace()
{
    QCheckBox *negativeOnly = m_app.window().controls().options.feedbackNegativeOnlyBox;
    negativeOnly->setChecked(true);
    QVERIFY(waitForUrl(
        QStringLiteral("https://www.ebay.de/fdbk/feedback_profile/zed?filter=feedback_page:All,"
                       "period:TWELVE_MONTHS,overall_rating:NEGATIVE")));
    negativeOnly->setChecked(false);
}

void TestTodayPagesEndToEnd::emailLeadsToTheSignInPageInHome()
{
    MainWindow &window = m_app.window();
    window.controls().menus.toolsEmailUser->trigger();
    QCOMPARE(window.controls().tabWidget->currentIndex(), int(HomeTab));
    QVERIFY(waitForUrl(QStringLiteral("https://www.ebay.de/cnt/intermediatedFAQ?requested=zed")));
    // The marketplace wants its own sign-in first; the program never sees that password.
    QTRY_VERIFY_WITH_TIMEOUT(window.controls().homeBrowser()->locationUrl().startsWith(
                                 QLatin1String("https://signin.ebay.de/")),
                             30000);
}

QTEST_MAIN(TestTodayPagesEndToEnd)
#include "tst_todaypages_e2e.moc"
