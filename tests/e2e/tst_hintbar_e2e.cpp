#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "FrontFirst.h"
#include "HintBar.h"
#include "LookupFlow.h"
#include "LookupPages.h"
#include "LookupTab.h"
#include "MainWindow.h"
#include "SandboxedMainWindow.h"
#include "SiteSelection.h"
#include "WebBrowser.h"
#include "WindowParts.h"

#include <algorithm>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <signal.h>

// The real engine against the sandbox's special members: each lookup tab ends its own way,
// its hint bar says so, and the bar's button helps.
class TestHintBarEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void oneLookupSeenAtAGlance();
    void fourTabsEndFourWays();
    void droppedAndUnknownInTodaysPages();
    void stoppedPageOffersTryAgain();

private:
    HintBar *bar(int tab) { return m_app.window().tabs().lookupTab(tab)->hintBar(); }
    void setUserId(const QString &userId);
    bool waitForHint(int tab, const QString &text);

    SandboxedMainWindow m_app;
};

namespace {
constexpr int patience = 30000;
const QString cgi = QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?");
} // namespace

void TestHintBarEndToEnd::initTestCase()
{
    QVERIFY2(m_app.open(true), qPrintable(m_app.errorString()));
}

void TestHintBarEndToEnd::cleanupTestCase()
{
    m_app.close();
}

void TestHintBarEndToEnd::setUserId(const QString &userId)
{
    m_app.window().topBand().userIdBox->setEditText(userId);
}

bool TestHintBarEndToEnd::waitForHint(int tab, const QString &text)
{
    HintBar *hint = bar(tab);
    return waitInEventLoop([&] { return !hint->isHidden() && hint->text().contains(text); },
                           patience);
}

void TestHintBarEndToEnd::oneLookupSeenAtAGlance()
{
    // One member whose lookup ends on sign-in, a security check, "not found" and as asked.
    MainWindow &window = m_app.window();
    setUserId(QStringLiteral("mixed-ann"));
    part<LookupFlow>(window).lookUp();

    QVERIFY2(waitForHint(BidderTab, QStringLiteral("wants you to sign in")),
             qPrintable(bar(BidderTab)->text()));
    QCOMPARE(bar(BidderTab)->actionButton()->text(), QStringLiteral("Open in eBay Home"));
    QVERIFY2(waitForHint(FeedbackTab, QStringLiteral("solve the puzzle on this page")),
             qPrintable(bar(FeedbackTab)->text()));
    QCOMPARE(bar(FeedbackTab)->actionButton()->text(), QStringLiteral("Try Again"));
    QVERIFY2(waitForHint(FeedbackLeftTab, QStringLiteral("No member with the ID mixed-ann")),
             qPrintable(bar(FeedbackLeftTab)->text()));
    // No page set finds a member that does not exist.
    QVERIFY(bar(FeedbackLeftTab)->actionButton()->isHidden());
    E2E_TRY_VERIFY_WITH_TIMEOUT(!window.tabs().browser(SellerTab)->busy(), patience);
    E2E_TRY_COMPARE_WITH_TIMEOUT(window.tabs().browser(SellerTab)->locationName(),
                                 QStringLiteral("Items for sale by mixed-ann - eBay.com"),
                                 patience);
    QVERIFY(bar(SellerTab)->isHidden());

    // The sign-in page comes up in the Home tab, in front.
    bar(BidderTab)->actionButton()->click();
    QCOMPARE(window.tabs().currentIndex(), int(HomeTab));
    E2E_TRY_VERIFY_WITH_TIMEOUT(
        window.tabs().browser(HomeTab)->locationName().startsWith(QLatin1String("Sign In")),
        patience);
    window.tabs().setCurrentIndex(SellerTab);
}

void TestHintBarEndToEnd::fourTabsEndFourWays()
{
    MainWindow &window = m_app.window();
    LookupPages &pages = part<LookupPages>(window);
    SandboxProcess &sandbox = m_app.sandbox();

    // Classic pages; each tab reloads alone for another member, as a changed option does.
    setUserId(QStringLiteral("moved-ann"));
    part<LookupFlow>(window).lookUp();
    QVERIFY2(waitForHint(SellerTab, QStringLiteral("no longer serves the classic page")),
             qPrintable(bar(SellerTab)->text()));
    // The other tabs' pages of the lookup start once the one in front is in; they end before
    // each tab reloads alone.
    QVERIFY(waitInEventLoop(
        [&] {
            for (int tab = BidderTab; tab <= FeedbackLeftTab; ++tab) {
                if (pages.frontFirst().isWaiting(tab) || window.tabs().browser(tab)->busy())
                    return false;
            }
            return true;
        },
        patience));
    setUserId(QStringLiteral("signin-ann"));
    pages.load(BidderTab, pages.typedUserId());
    setUserId(QStringLiteral("captcha-ann"));
    pages.load(FeedbackTab, pages.typedUserId());
    const QString feedbackLeft = cgi + QStringLiteral("ViewFeedbackleft&userid=ann");
    QVERIFY(sandbox.setFault(QStringLiteral("status"), feedbackLeft, 500, 1));
    setUserId(QStringLiteral("ann"));
    pages.load(FeedbackLeftTab, pages.typedUserId());

    QVERIFY2(waitForHint(BidderTab, QStringLiteral("wants you to sign in")),
             qPrintable(bar(BidderTab)->text()));
    QVERIFY2(waitForHint(FeedbackTab, QStringLiteral("solve the puzzle on this page")),
             qPrintable(bar(FeedbackTab)->text()));
    QVERIFY2(waitForHint(FeedbackLeftTab, QStringLiteral("error 500")),
             qPrintable(bar(FeedbackLeftTab)->text()));
    QVERIFY(!bar(SellerTab)->isHidden());
    const QString texts[] = {bar(SellerTab)->text(), bar(BidderTab)->text(),
                             bar(FeedbackTab)->text(), bar(FeedbackLeftTab)->text()};
    QCOMPARE(QSet<QString>(std::begin(texts), std::end(texts)).size(), 4);
    QCOMPARE(bar(SellerTab)->actionButton()->text(), QStringLiteral("Use Today's Pages"));
    QCOMPARE(bar(BidderTab)->actionButton()->text(), QStringLiteral("Open in eBay Home"));
    QCOMPARE(bar(FeedbackTab)->actionButton()->text(), QStringLiteral("Try Again"));
    QCOMPARE(bar(FeedbackLeftTab)->actionButton()->text(), QStringLiteral("Try Again"));
    // After sign-in, another try; and beside what helps with each page, the classic set offers
    // today's pages.
    QCOMPARE(bar(BidderTab)->actionButton(1)->text(), QStringLiteral("Try Again"));
    for (int tab : {BidderTab, FeedbackTab, FeedbackLeftTab}) {
        QPushButton *last = bar(tab)->actionButton(tab == BidderTab ? 2 : 1);
        QCOMPARE(last->text(), QStringLiteral("Use Today's Pages"));
    }

    // Try Again asks for that tab's page alone; the fault fired once, so it shows now.
    const qsizetype before = sandbox.requests().size();
    bar(FeedbackLeftTab)->actionButton()->click();
    const bool hidden = waitInEventLoop([&] { return bar(FeedbackLeftTab)->isHidden(); }, patience);
    const QList<LoggedRequest> after = sandbox.requests().mid(before);
    QStringList asked;
    for (const LoggedRequest &request : after)
        asked << request.url + QLatin1Char(' ') + QString::number(request.status);
    QVERIFY2(hidden, qPrintable(bar(FeedbackLeftTab)->text() + QLatin1String(": ") +
                                asked.join(QLatin1String(", "))));
    QVERIFY(!after.isEmpty());
    for (const LoggedRequest &request : after) {
        const bool ownPage = request.url.startsWith(feedbackLeft);
        const bool other = request.url.startsWith(cgi) && !ownPage;
        QVERIFY2(!other, qPrintable(request.url));
    }
    QVERIFY(std::any_of(after.begin(), after.end(), [&](const LoggedRequest &request) {
        return request.url.startsWith(feedbackLeft);
    }));

    // Open in eBay Home shows the sign-in page there, in front.
    const QString signIn = window.tabs().browser(BidderTab)->locationUrl();
    bar(BidderTab)->actionButton()->click();
    QCOMPARE(window.tabs().currentIndex(), int(HomeTab));
    E2E_TRY_COMPARE_WITH_TIMEOUT(window.tabs().browser(HomeTab)->locationUrl(), signIn, patience);
    E2E_TRY_VERIFY_WITH_TIMEOUT(!window.tabs().browser(HomeTab)->busy(), patience);
    // The title may follow the end of the load.
    E2E_TRY_VERIFY2_WITH_TIMEOUT(
        window.tabs().browser(HomeTab)->locationName().startsWith(QLatin1String("Sign In")),
        qPrintable(window.tabs().browser(HomeTab)->locationName()), patience);

    // Use Today's Pages switches the set; each lookup tab asks there for the member it was
    // asked for, whatever the box holds.
    setUserId(QStringLiteral("typed-but-not-looked-up"));
    bar(SellerTab)->actionButton()->click();
    QVERIFY(window.menus().optionsPagesToday->isChecked());
    QCOMPARE(part<SiteSelection>(window).pageSet(), PageSet::Today);
    const QStringList todays{
        QStringLiteral("https://www.ebay.com/sch/i.html?_ssn=moved-ann"),
        QStringLiteral("https://www.ebay.com/usr/signin-ann"),
        QStringLiteral("https://www.ebay.com/fdbk/feedback_profile/captcha-ann"),
        QStringLiteral("https://www.ebay.com/fdbk/feedback_profile/ann?")};
    for (const QString &page : todays) {
        QVERIFY2(sandbox.waitForRequest(
                     [&page](const LoggedRequest &request) { return request.url.startsWith(page); },
                     patience),
                 qPrintable(page));
    }
    QVERIFY(!sandbox.waitForRequest(
        [](const LoggedRequest &request) {
            return request.url.contains(QLatin1String("typed-but-not-looked-up"));
        },
        0));
    // The member Feedback Left asked for shows there as asked.
    E2E_TRY_VERIFY_WITH_TIMEOUT(!window.tabs().browser(FeedbackLeftTab)->busy(), patience);
    E2E_TRY_VERIFY_WITH_TIMEOUT(bar(FeedbackLeftTab)->isHidden(), patience);
}

void TestHintBarEndToEnd::droppedAndUnknownInTodaysPages()
{
    MainWindow &window = m_app.window();
    window.menus().optionsPagesToday->trigger();
    setUserId(QStringLiteral("drop-ann"));
    part<LookupFlow>(window).lookUp();
    for (int tab = 0; tab < HomeTab; ++tab) {
        QVERIFY2(waitForHint(tab, QStringLiteral("www.ebay.com closed the connection without an "
                                                 "answer.")),
                 qPrintable(bar(tab)->text()));
        QCOMPARE(bar(tab)->actionButton()->text(), QStringLiteral("Try Again"));
    }

    // The profile and both feedback pages say so; a seller search for nobody is only empty.
    setUserId(QStringLiteral("nobody"));
    part<LookupFlow>(window).lookUp();
    for (int tab : {BidderTab, FeedbackTab, FeedbackLeftTab}) {
        QVERIFY2(waitForHint(tab, QStringLiteral("No member with the ID nobody")),
                 qPrintable(bar(tab)->text()));
        QVERIFY(bar(tab)->actionButton()->isHidden());
    }
    QVERIFY2(m_app.tabSettles(SellerTab, QString()), qPrintable(bar(SellerTab)->text()));
}

void TestHintBarEndToEnd::stoppedPageOffersTryAgain()
{
    // The page's process ends under it, as it does on a page too big for the memory.
    MainWindow &window = m_app.window();
    SandboxProcess &sandbox = m_app.sandbox();
    setUserId(QStringLiteral("ann"));
    part<LookupFlow>(window).lookUp();
    QVERIFY2(m_app.tabSettles(SellerTab, QString()), qPrintable(bar(SellerTab)->text()));
    WebBrowser *browser = window.tabs().browser(SellerTab);
    const QString shown = browser->locationUrl();
    const qint64 pid =
        qobject_cast<QWebEngineView *>(browser->widget())->page()->renderProcessPid();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);

    QVERIFY2(waitForHint(SellerTab, QStringLiteral("This page stopped: its process was ended")),
             qPrintable(bar(SellerTab)->text()));
    QCOMPARE(bar(SellerTab)->actionButton()->text(), QStringLiteral("Try Again"));
    QVERIFY(bar(SellerTab)->actionButton(1)->isHidden());

    const qsizetype before = sandbox.requests().size();
    bar(SellerTab)->actionButton()->click();
    QVERIFY2(m_app.tabSettles(SellerTab, QString()), qPrintable(bar(SellerTab)->text()));
    const QList<LoggedRequest> after = sandbox.requests().mid(before);
    QVERIFY(std::any_of(after.begin(), after.end(),
                        [&](const LoggedRequest &request) { return request.url == shown; }));
    QCOMPARE(browser->locationUrl(), shown);
}

QTEST_MAIN(TestHintBarEndToEnd)
#include "tst_hintbar_e2e.moc"
