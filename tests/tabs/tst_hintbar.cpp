#include "BrowserTab.h"
#include "HintBar.h"
#include "LookupFlow.h"
#include "LookupTab.h"
#include "MainWindowFixture.h"
#include "OutcomeHint.h"
#include "PageOutcome.h"
#include "Sites.h"
#include "SiteSelection.h"
#include "WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// The hint bars of the lookup tabs on fake browsers: what shows for each ending of a load,
// where the browser goes meanwhile, what the buttons do and how the keyboard reaches them.
class TestHintBar final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barSaysWhatHappened_data();
    void barSaysWhatHappened();
    void siteWithoutTodaysPagesOffersNoSwitch_data();
    void siteWithoutTodaysPagesOffersNoSwitch();
    void actionsHelp_data();
    void actionsHelp();
    void barLeavesTheFocusAndIsATabStop();
    void connectionFailuresInPlainWords_data();
    void connectionFailuresInPlainWords();
    void stoppedPagesInPlainWords_data();
    void stoppedPagesInPlainWords();
    void filterServiceSpeaksForItself();
    void checkThatLastsOffersHelp_data();
    void checkThatLastsOffersHelp();

private:
    static void lookUp(MainWindow &window, const QString &userId);
    // Shows the window with that tab in front and looks "bob" up.
    static bool showLookedUp(MainWindow &window, int tab);
};

namespace {
const QString seller = QStringLiteral(
    "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewListedItems&userid=bob");

enum class Ending
{
    Moved,
    SignIn,
    Captcha,
    NotFound,
    Error500,
    Error404,
    Refused,
    // The live marketplace's own answers, read from the page.
    RateWall,
    NotFoundToday,
    EndedListingsSignIn,
    BrowserCheck,
    DailyLimit,
};

PageFacts pageShowing(const QString &fact)
{
    PageFacts facts;
    facts.insert(fact, QStringLiteral("true"));
    return facts;
}

PageLoad endLoad(FakeWebBrowser *browser, Ending ending)
{
    PageLoad load;
    load.requestedUrl = browser->locationUrl();
    load.finalUrl = load.requestedUrl;
    load.ok = true;
    switch (ending) {
    case Ending::Moved:
        load.finalUrl = QStringLiteral("http://www.ebay.com/");
        load.title = QStringLiteral("eBay");
        break;
    case Ending::SignIn:
        load.finalUrl = QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?SignIn");
        load.title = QStringLiteral("Sign In - eBay.com");
        break;
    case Ending::Captcha:
        load.title = QStringLiteral("Security Measure - eBay.com");
        break;
    case Ending::NotFound:
        load.title = QStringLiteral("User ID not found - eBay.com");
        break;
    case Ending::Error500:
        load.ok = false;
        load.httpStatus = 500;
        break;
    case Ending::Error404:
        load.ok = false;
        load.httpStatus = 404;
        break;
    case Ending::RateWall:
        load.ok = false;
        load.httpStatus = 403;
        load.title = QStringLiteral("Error Page | eBay");
        browser->setFacts(pageShowing(QStringLiteral("rateWallText")));
        break;
    case Ending::NotFoundToday:
        load.title = QStringLiteral("eBay");
        browser->setFacts(pageShowing(QStringLiteral("notFoundText")));
        break;
    case Ending::EndedListingsSignIn:
        load.finalUrl = QStringLiteral("https://signin.ebay.com/ws/eBayISAPI.dll?SignIn&ru=x");
        load.title = QStringLiteral("Sign in or Register | eBay");
        break;
    case Ending::Refused:
        load.ok = false;
        load.netError = -102;
        load.errorText = QStringLiteral("ERR_CONNECTION_REFUSED");
        break;
    case Ending::BrowserCheck:
        load.finalUrl = QStringLiteral("https://www.ebay.com/splashui/challenge?ap=1");
        load.title = QStringLiteral("Pardon Our Interruption...");
        break;
    case Ending::DailyLimit:
        load.finalUrl = QStringLiteral("https://pages.ebay.com/limitexceeded.html");
        load.title = QStringLiteral("Daily limit exceeded");
        break;
    }
    browser->finishLoad(load);
    return load;
}

// A load of the page shown that failed with the engine's netError (0: none).
PageLoad failedLoad(const FakeWebBrowser *browser, int netError)
{
    PageLoad load;
    load.requestedUrl = browser->locationUrl();
    load.finalUrl = load.requestedUrl;
    load.netError = netError;
    return load;
}

HintBar *barOf(MainWindow &window, int tab)
{
    return window.tabs().lookupTab(tab)->hintBar();
}
} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(PageLoad::ProcessEnd)

void TestHintBar::lookUp(MainWindow &window, const QString &userId)
{
    window.topBand().userIdBox->setEditText(userId);
    part<LookupFlow>(window).lookUp();
}

bool TestHintBar::showLookedUp(MainWindow &window, int tab)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.tabs().setCurrentIndex(tab);
    lookUp(window, QStringLiteral("bob"));
    return true;
}

void TestHintBar::barSaysWhatHappened_data()
{
    QTest::addColumn<bool>("today");
    QTest::addColumn<int>("tab");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("actions");

    const QString useToday = QStringLiteral("Use Today's Pages");
    const QString openHome = QStringLiteral("Open in eBay Home");
    const QString tryAgain = QStringLiteral("Try Again");
    // A classic page that did not come offers today's pages beside what helps with it.
    QTest::newRow("classic moved, seller")
        << false << int(SellerTab) << Ending::Moved
        << QStringLiteral("This site no longer serves the classic page.") << QStringList{useToday};
    // Signed in or checked in the Home tab, the user asks again from the bar.
    QTest::newRow("classic sign-in, bidder")
        << false << int(BidderTab) << Ending::SignIn
        << QStringLiteral("The marketplace wants you to sign in")
        << QStringList{openHome, tryAgain, useToday};
    // The puzzle is solved in the page itself; then the tab asks again.
    QTest::newRow("classic captcha, feedback")
        << false << int(FeedbackTab) << Ending::Captcha
        << QStringLiteral("The marketplace asks you to solve the puzzle on this page")
        << QStringList{tryAgain, useToday};
    // No page set finds a member that does not exist, nor mends a connection.
    QTest::newRow("classic not found, feedback left")
        << false << int(FeedbackLeftTab) << Ending::NotFound
        << QStringLiteral("No member with the ID bob") << QStringList();
    QTest::newRow("classic 500, seller")
        << false << int(SellerTab) << Ending::Error500 << QStringLiteral("error 500")
        << QStringList{tryAgain, useToday};
    QTest::newRow("classic 404, bidder")
        << false << int(BidderTab) << Ending::Error404
        << QStringLiteral("The server cgi.ebay.com answered with error 404.")
        << QStringList{tryAgain, useToday};
    QTest::newRow("classic refused, feedback left")
        << false << int(FeedbackLeftTab) << Ending::Refused
        << QStringLiteral("cgi.ebay.com refused the connection.") << QStringList{tryAgain};
    QTest::newRow("today's sign-in, bidder")
        << true << int(BidderTab) << Ending::SignIn
        << QStringLiteral("The marketplace wants you to sign in")
        << QStringList{openHome, tryAgain};

    QTest::newRow("today's 500, seller") << true << int(SellerTab) << Ending::Error500
                                         << QStringLiteral("error 500") << QStringList{tryAgain};
    QTest::newRow("today's moved, bidder")
        << true << int(BidderTab) << Ending::Moved
        << QStringLiteral("The marketplace showed its home page instead of this page.")
        << QStringList{tryAgain};
    QTest::newRow("rate wall, bidder")
        << true << int(BidderTab) << Ending::RateWall
        << QStringLiteral("The marketplace is turning requests away for now. Wait a minute, then "
                          "try again.")
        << QStringList{tryAgain};
    QTest::newRow("today's not found, feedback")
        << true << int(FeedbackTab) << Ending::NotFoundToday
        << QStringLiteral("No member with the ID bob.") << QStringList();
    // A check that clears itself wants nothing of the user: a quick try would deepen it.
    QTest::newRow("browser check, feedback")
        << true << int(FeedbackTab) << Ending::BrowserCheck
        << QStringLiteral("The marketplace is checking this browser; the page follows by itself.")
        << QStringList();
    QTest::newRow("daily limit, bidder")
        << true << int(BidderTab) << Ending::DailyLimit
        << QStringLiteral("The marketplace's limit of pages for today is reached. Try again "
                          "tomorrow.")
        << QStringList();
    QTest::newRow("ended listings, seller")
        << true << int(SellerTab) << Ending::EndedListingsSignIn
        << QStringLiteral("The marketplace shows ended listings only to members who are signed "
                          "in.")
        << QStringList{openHome, tryAgain};
}

void TestHintBar::barSaysWhatHappened()
{
    QFETCH(bool, today);
    QFETCH(int, tab);
    QFETCH(Ending, ending);
    QFETCH(QString, text);
    QFETCH(QStringList, actions);

    MainWindowFixture f;
    MainWindow &window = f.create();
    if (today)
        window.menus().optionsPagesToday->trigger();
    // Past history: the seller page asks for ended listings.
    window.tabs().lookupTab(SellerTab)->options().historyBox->setCurrentIndex(
        ending == Ending::EndedListingsSignIn ? 1 : 0);
    QVERIFY(showLookedUp(window, tab));
    QWidget *browser = f.browser(tab)->widget();
    const QRect room = browser->geometry();
    // The user may type the next member before this page is in.
    window.topBand().userIdBox->setEditText(QStringLiteral("carol"));

    endLoad(f.browser(tab), ending);
    // The tab keeps what it was found to show, for whoever reads it next.
    QVERIFY(window.tabs().lookupTab(tab)->outcome().outcome != PageOutcome::AsAsked);
    HintBar *bar = barOf(window, tab);
    QVERIFY(bar->isVisible());
    QVERIFY2(bar->text().contains(text), qPrintable(bar->text()));
    QStringList shown;
    for (int index = 0; index < HintBar::MaxActions; ++index) {
        if (bar->actionButton(index)->isVisibleTo(bar))
            shown << bar->actionButton(index)->text();
    }
    QCOMPARE(shown, actions);
    // Between the options and the browser, which gives up the bar's height and nothing more.
    QCOMPARE(bar->geometry().top(), room.top());
    QCOMPARE(bar->width(), room.width());
    QVERIFY(bar->height() > 0);
    QCOMPARE(browser->geometry().top(), bar->geometry().bottom() + 1);
    QCOMPARE(browser->geometry().bottom(), room.bottom());
    for (int other = 0; other < HomeTab; ++other) {
        if (other != tab)
            QVERIFY(barOf(window, other)->isHidden());
    }

    // The page as asked for puts everything back.
    lookUp(window, QStringLiteral("bob"));
    f.browser(tab)->setFacts({});
    f.browser(tab)->finishLoad();
    QVERIFY(bar->isHidden());
    QCOMPARE(window.tabs().lookupTab(tab)->outcome().outcome, PageOutcome::AsAsked);
    QCOMPARE(browser->geometry(), room);
}

void TestHintBar::siteWithoutTodaysPagesOffersNoSwitch_data()
{
    QTest::addColumn<bool>("todayChosen");
    QTest::newRow("classic chosen") << false;
    QTest::newRow("today's chosen") << true;
}

void TestHintBar::siteWithoutTodaysPagesOffersNoSwitch()
{
    QFETCH(bool, todayChosen);

    MainWindowFixture f;
    MainWindow &window = f.create();
    const MainMenuActions &menus = window.menus();
    if (todayChosen)
        menus.optionsPagesToday->trigger();
    menus.optionsSiteItems[static_cast<size_t>(Sites::indexByKey(QStringLiteral("Japan")))]
        ->trigger();
    QVERIFY(showLookedUp(window, SellerTab));
    endLoad(f.browser(SellerTab), Ending::Moved);

    HintBar *bar = barOf(window, SellerTab);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("This site no longer serves the classic page."));
    QVERIFY(bar->actionButton()->isHidden());
}

void TestHintBar::actionsHelp_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("filterPage");
    QTest::addColumn<int>("button");
    QTest::addRow("use today's pages") << int(SellerTab) << Ending::Moved << false << 0;
    QTest::addRow("use today's pages beside try again")
        << int(FeedbackTab) << Ending::Error404 << false << 1;
    QTest::addRow("use today's pages beside sign-in")
        << int(BidderTab) << Ending::SignIn << false << 2;
    QTest::addRow("try again after signing in") << int(BidderTab) << Ending::SignIn << false << 1;
    QTest::addRow("try again after the puzzle")
        << int(FeedbackTab) << Ending::Captcha << false << 0;
    QTest::addRow("try again after the filter's puzzle")
        << int(FeedbackTab) << Ending::Captcha << true << 0;
    QTest::addRow("open sign-in in home") << int(BidderTab) << Ending::SignIn << false << 0;
    QTest::addRow("open filter's sign-in in home")
        << int(FeedbackLeftTab) << Ending::SignIn << true << 0;
    QTest::addRow("try again after 500") << int(FeedbackLeftTab) << Ending::Error500 << false << 0;
    QTest::addRow("try again after refusal") << int(BidderTab) << Ending::Refused << false << 0;
    QTest::addRow("try again at the filter") << int(FeedbackTab) << Ending::Refused << true << 0;
}

void TestHintBar::actionsHelp()
{
    QFETCH(int, tab);
    QFETCH(Ending, ending);
    QFETCH(bool, filterPage);
    QFETCH(int, button);

    MainWindowFixture f;
    MainWindow &window = f.create();
    const OptionRow &feedbackRow = window.tabs().lookupTab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = window.tabs().lookupTab(FeedbackLeftTab)->options();
    feedbackRow.negativeOnlyBox->setCheckState(filterPage ? Qt::Checked : Qt::Unchecked);
    feedbackLeftRow.negativeOnlyBox->setCheckState(filterPage ? Qt::Checked : Qt::Unchecked);
    QVERIFY(showLookedUp(window, tab));
    f.finishAllLoads();
    const PageLoad load = endLoad(f.browser(tab), ending);
    QCOMPARE(load.requestedUrl.contains(QLatin1String("/neg")), filterPage);
    window.topBand().userIdBox->setEditText(QStringLiteral("carol"));
    f.clearCalls();

    QPushButton *clicked = barOf(window, tab)->actionButton(button);
    const QString action = clicked->text();
    clicked->click();

    // What the button does, by what it says.
    const Ending helped = action == QLatin1String("Use Today's Pages")   ? Ending::Moved
                          : action == QLatin1String("Open in eBay Home") ? Ending::SignIn
                                                                         : Ending::Refused;
    switch (helped) {
    case Ending::Moved:
        f.finishFrontLoad();
        QVERIFY(window.menus().optionsPagesToday->isChecked());
        QCOMPARE(part<SiteSelection>(window).pageSet(), PageSet::Today);
        for (int lookupTab = 0; lookupTab < HomeTab; ++lookupTab) {
            const QStringList loads = f.browser(lookupTab)->navigations();
            QVERIFY(!loads.isEmpty());
            QVERIFY2(loads.last().startsWith(QLatin1String("https://www.ebay.com/")),
                     qPrintable(loads.last()));
        }
        break;
    case Ending::SignIn:
    case Ending::Captcha: {
        QCOMPARE(window.tabs().currentIndex(), int(HomeTab));
        QVERIFY(!f.browser(HomeTab)->calls.isEmpty());
        QCOMPARE(f.browser(HomeTab)->calls.last().address, load.finalUrl);
        // The filter service shows its check in answer to the form, for the member asked; a
        // page it sends the user on to is loaded as it is.
        const bool inPlace = filterPage && load.finalUrl == load.requestedUrl;
        QCOMPARE(f.browser(HomeTab)->calls.last().operation,
                 inPlace ? QStringLiteral("post") : QStringLiteral("navigate"));
        if (inPlace)
            QCOMPARE(f.browser(HomeTab)->calls.last().postData, QByteArray("user=bob"));
        for (int lookupTab = 0; lookupTab < HomeTab; ++lookupTab)
            QVERIFY(f.browser(lookupTab)->calls.isEmpty());
        break;
    }
    default:
        // That tab alone asks again for what it was asked for.
        for (int other = 0; other < TabCount; ++other) {
            const QStringList loads = f.browser(other)->navigations();
            if (other == tab) {
                QCOMPARE(loads, QStringList{load.requestedUrl});
                // The same member, also when the box holds the next one.
                if (filterPage)
                    QCOMPARE(f.browser(tab)->calls.last().postData, QByteArray("user=bob"));
            } else
                QVERIFY2(loads.isEmpty(), qPrintable(loads.join(QLatin1Char(' '))));
        }
        QCOMPARE(window.tabs().currentIndex(), tab);
        break;
    }
}

void TestHintBar::barLeavesTheFocusAndIsATabStop()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabs().setCurrentIndex(SellerTab);
    QComboBox *box = window.topBand().userIdBox;
    box->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(box->hasFocus());
    lookUp(window, QStringLiteral("bob"));
    endLoad(f.browser(SellerTab), Ending::Error500);

    HintBar *bar = barOf(window, SellerTab);
    QVERIFY(bar->isVisible());
    QVERIFY(box->hasFocus());

    // Forward from the box, the button comes after the options and just before the browser.
    QWidget *browser = f.browser(SellerTab)->widget();
    QStringList walk;
    bool reached = false;
    for (int press = 0; press < 12 && !reached; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        walk << focused->objectName();
        reached = focused == bar->actionButton();
    }
    QVERIFY2(reached, qPrintable(walk.join(QLatin1String(" > "))));
    // The classic page offers today's pages beside another try.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), bar->actionButton(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() == browser ||
            browser->isAncestorOf(QApplication::focusWidget()));

    // Space on the button acts like a click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), bar->actionButton());
    f.clearCalls();
    QTest::keyClick(bar->actionButton(), Qt::Key_Space);
    QCOMPARE(f.browser(SellerTab)->navigations().size(), 1);
}

void TestHintBar::connectionFailuresInPlainWords_data()
{
    QTest::addColumn<int>("netError");
    QTest::addColumn<QString>("engineName");
    QTest::addColumn<QString>("text");

    QTest::newRow("closed without an answer")
        << -324 << QStringLiteral("net::ERR_EMPTY_RESPONSE")
        << QStringLiteral("cgi.ebay.com closed the connection without an answer.");
    QTest::newRow("reset") << -101 << QStringLiteral("net::ERR_CONNECTION_RESET")
                           << QStringLiteral("cgi.ebay.com broke off the connection.");
    QTest::newRow("refused") << -102 << QStringLiteral("net::ERR_CONNECTION_REFUSED")
                             << QStringLiteral("cgi.ebay.com refused the connection.");
    QTest::newRow("name not found") << -105 << QStringLiteral("net::ERR_NAME_NOT_RESOLVED")
                                    << QStringLiteral("No server named cgi.ebay.com was found.");
    QTest::newRow("timed out") << -118 << QStringLiteral("net::ERR_CONNECTION_TIMED_OUT")
                               << QStringLiteral("cgi.ebay.com did not answer in time.");
    QTest::newRow("certificate not trusted")
        << -202 << QStringLiteral("net::ERR_CERT_AUTHORITY_INVALID")
        << QStringLiteral("The certificate of cgi.ebay.com is not trusted, so its page is not "
                          "shown.");
    QTest::newRow("proxy failed")
        << -130 << QStringLiteral("net::ERR_PROXY_CONNECTION_FAILED")
        << QStringLiteral("Could not connect to cgi.ebay.com through the proxy server.");
    QTest::newRow("offline") << -106 << QStringLiteral("net::ERR_INTERNET_DISCONNECTED")
                             << QStringLiteral("This computer is not connected to a network.");
    QTest::newRow("anything else: the engine's name")
        << -350 << QStringLiteral("net::ERR_RESPONSE_HEADERS_MULTIPLE_LOCATION")
        << QStringLiteral("Could not connect to cgi.ebay.com: "
                          "net::ERR_RESPONSE_HEADERS_MULTIPLE_LOCATION.");
}

void TestHintBar::connectionFailuresInPlainWords()
{
    QFETCH(int, netError);
    QFETCH(QString, engineName);
    QFETCH(QString, text);

    MainWindowFixture f;
    MainWindow &window = f.create();
    QVERIFY(showLookedUp(window, SellerTab));
    PageLoad load = failedLoad(f.browser(SellerTab), netError);
    load.errorText = engineName;
    f.browser(SellerTab)->finishLoad(load);
    QCOMPARE(barOf(window, SellerTab)->text(), text);
}

void TestHintBar::stoppedPagesInPlainWords_data()
{
    QTest::addColumn<PageLoad::ProcessEnd>("end");
    QTest::addColumn<int>("netError");
    QTest::addColumn<QString>("text");

    QTest::newRow("crashed while loading")
        << PageLoad::ProcessEnd::Crashed << -2
        << QStringLiteral("This page stopped: its process crashed.");
    QTest::newRow("killed")
        << PageLoad::ProcessEnd::Killed << 0
        << QStringLiteral("This page stopped: its process was ended from outside the program, "
                          "perhaps for lack of memory.");
    QTest::newRow("ended with an error") << PageLoad::ProcessEnd::Failed << 0
                                         << QStringLiteral("This page stopped: its process ended "
                                                           "with error 3.");
    QTest::newRow("ended by itself") << PageLoad::ProcessEnd::Exited << 0
                                     << QStringLiteral("This page stopped: its process ended.");
    QTest::newRow("stopped for its messages")
        << PageLoad::ProcessEnd::ForMessages << 0
        << QStringLiteral("This page was stopped because it kept showing messages.");
}

void TestHintBar::stoppedPagesInPlainWords()
{
    QFETCH(PageLoad::ProcessEnd, end);
    QFETCH(int, netError);
    QFETCH(QString, text);

    MainWindowFixture f;
    MainWindow &window = f.create();
    QVERIFY(showLookedUp(window, SellerTab));
    PageLoad load = failedLoad(f.browser(SellerTab), netError);
    load.processEnd = end;
    load.exitCode = 3;
    f.browser(SellerTab)->finishLoad(load);
    HintBar *bar = barOf(window, SellerTab);
    QCOMPARE(bar->text(), text);
    // Another try is all that helps: no page set mends a page's process.
    QCOMPARE(bar->actionButton()->text(), QStringLiteral("Try Again"));
    QVERIFY(!bar->actionButton(1) || bar->actionButton(1)->isHidden());
    f.clearCalls();
    bar->actionButton()->click();
    QCOMPARE(f.browser(SellerTab)->navigations(), QStringList{load.requestedUrl});
}

void TestHintBar::filterServiceSpeaksForItself()
{
    // A check or sign-in on the filter service's page is that service's, not the marketplace's.
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox->setCheckState(Qt::Checked);
    QVERIFY(showLookedUp(window, FeedbackTab));
    f.finishAllLoads();
    endLoad(f.browser(FeedbackTab), Ending::Captcha);
    QCOMPARE(
        barOf(window, FeedbackTab)->text(),
        QStringLiteral("Wendover Robots asks you to solve the puzzle on this page, then to try "
                       "again."));
    endLoad(f.browser(FeedbackTab), Ending::SignIn);
    QCOMPARE(barOf(window, FeedbackTab)->text(),
             QStringLiteral("Wendover Robots wants you to sign in."));
}

void TestHintBar::checkThatLastsOffersHelp_data()
{
    QTest::addColumn<bool>("clears");
    QTest::newRow("the check clears: the page follows") << true;
    QTest::newRow("the check stands") << false;
}

void TestHintBar::checkThatLastsOffersHelp()
{
    QFETCH(bool, clears);
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.menus().optionsPagesToday->trigger();
    QVERIFY(showLookedUp(window, FeedbackTab));
    LookupTab *tab = window.tabs().lookupTab(FeedbackTab);
    auto *patience = tab->findChild<QTimer *>(QStringLiteral("checkPatience"));
    QVERIFY(patience);
    QCOMPARE(patience->interval(), OutcomeHint::checkPatienceMs);
    patience->setInterval(50);

    const PageLoad check = endLoad(f.browser(FeedbackTab), Ending::BrowserCheck);
    HintBar *bar = barOf(window, FeedbackTab);
    QVERIFY(bar->text().contains(QLatin1String("is checking this browser")));
    QVERIFY(bar->actionButton()->isHidden());
    if (clears) {
        // The check sends the browser on to the page asked for.
        PageLoad page;
        page.requestedUrl = check.requestedUrl;
        page.finalUrl = check.requestedUrl;
        page.title = QStringLiteral("Feedback Profile");
        page.ok = true;
        f.browser(FeedbackTab)->setFacts({});
        f.browser(FeedbackTab)->finishLoad(page);
        QVERIFY(bar->isHidden());
        QTest::qWait(150);
        QVERIFY(bar->isHidden());
        return;
    }
    QTRY_VERIFY(!bar->actionButton()->isHidden());
    QCOMPARE(bar->actionButton()->text(), QStringLiteral("Open in eBay Home"));
    QVERIFY2(bar->text().contains(QLatin1String("has not cleared")), qPrintable(bar->text()));
}

QTEST_MAIN(TestHintBar)
#include "tst_hintbar.moc"
