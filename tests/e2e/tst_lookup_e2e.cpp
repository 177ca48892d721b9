/*
 * Types the member ID abc into the main window and checks the addresses, form body and page moves
 * that follow against the sandbox's request log. The tests share one window, opened in
 * initTestCase() and not reset between them, and Qt Test runs them in declared order. The first
 * fills the tabs, the second moves the feedback tab to the filter page, and the third expects to
 * find it there. A test run alone or moved would therefore miss the state it builds on.
 */
#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "LookupFlow.h"
#include "LookupTab.h"
#include "MainWindow.h"
#include "SandboxedMainWindow.h"
#include "Sites.h"
#include "WebBrowser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// The real web engine looks a member up against the sandbox marketplace, reached through
// the proxy environment like the real servers would be.
class TestLookupEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void enterSendsTheFourLookupRequests();
    void negativeOnlyPostsTheFilterForm();
    void switchingSiteMovesEveryOpenPage();

private:
    bool waitForUrl(const QString &method, const QString &url);

    SandboxedMainWindow m_app;
};

void TestLookupEndToEnd::initTestCase()
{
    QVERIFY2(m_app.open(), qPrintable(m_app.errorString()));
}

void TestLookupEndToEnd::cleanupTestCase()
{
    m_app.close();
}

// Method and whole URL must match exactly, so even a query parameter in another place counts as a
// different request.
bool TestLookupEndToEnd::waitForUrl(const QString &method, const QString &url)
{
    return m_app.sandbox().waitForRequest(
        [&](const LoggedRequest &request) {
            return request.method == method && request.url == url;
        },
        30000);
}

void TestLookupEndToEnd::enterSendsTheFourLookupRequests()
{
    QComboBox *box = m_app.window().topBand().userIdBox;
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Return);

    const QString cgi = QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?");
    // Five addresses: four pages about the member, and the site's home page, which the lookup
    // brings along.
    const QStringList expected = {
        cgi + QStringLiteral(
                  "MfcISAPICommand=ViewListedItems&userid=abc&include=0&since=-1&sort=2&rows=25"),
        cgi + QStringLiteral(
                  "MfcISAPICommand=ViewBidItems&userid=abc&completed=0&all=1&rows=25&sort=2"),
        cgi + QStringLiteral("ViewFeedback&userid=abc&items=25"),
        cgi + QStringLiteral("ViewFeedbackleft&userid=abc&items=25"),
        QStringLiteral("http://www.ebay.com/"),
    };
    for (const QString &url : expected)
        QVERIFY2(waitForUrl(QStringLiteral("GET"), url), qPrintable(url));
}

void TestLookupEndToEnd::negativeOnlyPostsTheFilterForm()
{
    // Ticking the box is enough to send the form; no button is pressed. The member is still abc
    // from the test before.
    m_app.window().tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox->setChecked(true);
    QVERIFY(waitForUrl(QStringLiteral("POST"),
                       QStringLiteral("http://feedback.wendoverrobots.example/neg")));
    // The wait above has already seen a POST, so this loop cannot pass merely by finding none.
    for (const LoggedRequest &request : m_app.sandbox().requests()) {
        if (request.method == QLatin1String("POST")) {
            QCOMPARE(request.body, QByteArray("user=abc"));
            QCOMPARE(request.header(QStringLiteral("Content-Type")),
                     QStringLiteral("application/x-www-form-urlencoded"));
        }
    }
}

void TestLookupEndToEnd::switchingSiteMovesEveryOpenPage()
{
    // Pages still loading from the earlier tests finish first, so the switch meets settled tabs.
    for (int i = 0; i < TabCount; ++i)
        E2E_TRY_VERIFY_WITH_TIMEOUT(!m_app.window().tabs().browser(i)->busy(), 30000);

    const int germany = Sites::indexByKey(QStringLiteral("Germany"));
    // Checked before the cast below, which would turn a negative index into a huge one.
    QVERIFY(germany >= 0);
    m_app.window().menus().optionsSiteItems[static_cast<size_t>(germany)]->trigger();

    // The filter page belongs to another host and stays where it is.
    const QString cgi = QStringLiteral("http://cgi.ebay.de/aw-cgi/eBayISAPI.dll?");
    // One address fewer than on .com: the feedback tab shows the filter page, so no ViewFeedback
    // request is expected from it.
    const QStringList expected = {
        cgi + QStringLiteral(
                  "MfcISAPICommand=ViewListedItems&userid=abc&include=0&since=-1&sort=2&rows=25"),
        cgi + QStringLiteral(
                  "MfcISAPICommand=ViewBidItems&userid=abc&completed=0&all=1&rows=25&sort=2"),
        cgi + QStringLiteral("ViewFeedbackleft&userid=abc&items=25"),
        QStringLiteral("http://www.ebay.de/"),
    };
    for (const QString &url : expected)
        QVERIFY2(waitForUrl(QStringLiteral("GET"), url), qPrintable(url));
    QCOMPARE(m_app.window().tabs().browser(FeedbackTab)->locationUrl(),
             QStringLiteral("http://feedback.wendoverrobots.example/neg"));
}

QTEST_MAIN(TestLookupEndToEnd)
#include "tst_lookup_e2e.moc"
