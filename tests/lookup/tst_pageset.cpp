/*
 * Drives a main window whose tabs load into fake browsers and reads the addresses these record. A
 * test typically stores its settings, creates the window, looks a member up and then triggers menu
 * actions as a user would. Loads end only when the fixture is told to finish them: the tab in
 * front navigates at once, and the tabs behind it follow when its page is in. A test therefore has
 * to finish the front load before it reads the other tabs, and it calls clearCalls() to keep the
 * lookup's own navigations out of what it checks.
 */
#include "BrowserTab.h"
#include "CompactWindow.h"
#include "LookupFlow.h"
#include "LookupTab.h"
#include "MailWindow.h"
#include "MainWindowFixture.h"
#include "MainWindowSettings.h"
#include "Sites.h"
#include "SiteSelection.h"
#include "WindowParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

// The choice between the classic pages and today's: where it is kept, what it loads, and the
// sites and commands that depend on it.
class TestPageSet final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedChoice_data();
    void storedChoice();
    void choiceIsSavedAndResetByDefaults();
    void switchingReloadsTheOpenPages_data();
    void switchingReloadsTheOpenPages();
    void siteSwitchMovesTodaysPages();
    void japanKeepsTheClassicPages();
    void bidderOptionsFollowTheSetInUse();
    void negativeOnlyUsesTheMarketplacesFilter();
    void emailOpensTheContactPage_data();
    void emailOpensTheContactPage();
};

namespace {
const QString installed = QStringLiteral("1.0.0");

// The settings are written before create(), so the window finds them when it starts. A null string
// leaves PageSet out of the store altogether, which is how a row stands for a missing setting.
MainWindow &createWithPageSet(MainWindowFixture &f, const QString &stored)
{
    f.settings->write(QStringLiteral("Main"), QStringLiteral("InstallVersion"), installed);
    if (!stored.isNull())
        f.settings->write(QStringLiteral("Main"), QStringLiteral("PageSet"), stored);
    return f.create();
}

// Setting the text only types the name; the lookup is started separately. All loads are finished
// on return, so every tab that was sent somewhere has its page.
void lookUp(MainWindowFixture &f, const QString &userId)
{
    f.window().topBand().userIdBox->setEditText(userId);
    part<LookupFlow>(f.window()).lookUp();
    f.finishAllLoads();
}

// Gives an empty string for a tab that has not navigated, so a comparison with an address fails
// cleanly instead of reading from an empty list.
QString lastNavigation(MainWindowFixture &f, int tab)
{
    const QStringList navigations = f.browser(tab)->navigations();
    return navigations.isEmpty() ? QString() : navigations.constLast();
}

// The menu items stand in the same order as the sites. The key must be one that Sites knows, as
// its index goes straight into the items.
void chooseSite(MainWindow &window, const QString &key)
{
    window.menus().optionsSiteItems[static_cast<size_t>(Sites::indexByKey(key))]->trigger();
}
} // namespace

void TestPageSet::storedChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("today");

    QTest::newRow("today") << "today" << true;
    QTest::newRow("classic") << "classic" << false;
    // A null string, so createWithPageSet() writes no PageSet at all.
    QTest::newRow("missing, as from an earlier version") << QString() << false;
    // The stored word has to match exactly, including its case; anything else means the classic
    // pages.
    QTest::newRow("case differs") << "Today" << false;
    // The hex escape ends before the o, which is no hex digit, so the text is a t, a control
    // character and "oday".
    QTest::newRow("garbled") << "t\x01oday" << false;
}

void TestPageSet::storedChoice()
{
    QFETCH(QString, stored);
    QFETCH(bool, today);

    MainWindowFixture f;
    MainWindow &window = createWithPageSet(f, stored);
    QCOMPARE(window.menus().optionsPagesToday->isChecked(), today);
    QCOMPARE(window.menus().optionsPagesClassic->isChecked(), !today);

    // The menu marks alone would not show that the choice reaches the addresses, so a lookup is
    // made and its seller page examined.
    lookUp(f, QStringLiteral("abc"));
    const QString seller = lastNavigation(f, SellerTab);
    QVERIFY2(seller.startsWith(today ? QLatin1String("https://www.ebay.com/sch/i.html?_ssn=abc")
                                     : QLatin1String("http://cgi.ebay.com/aw-cgi/")),
             qPrintable(seller));
}

void TestPageSet::choiceIsSavedAndResetByDefaults()
{
    MainWindowFixture f;
    MainWindow &window = createWithPageSet(f, QStringLiteral("classic"));
    const MainMenuActions &m = window.menus();

    m.optionsPagesToday->trigger();
    m.optionsSaveCurrentSettings->trigger();
    QCOMPARE(f.settings->read(QStringLiteral("Main"), QStringLiteral("PageSet")),
             QStringLiteral("today"));

    // Restoring the defaults has to write the store itself: the value is read back below without
    // another save, and the store held "today" just before.
    m.optionsRestoreDefaults->trigger();
    QVERIFY(m.optionsPagesClassic->isChecked());
    QVERIFY(!m.optionsPagesToday->isChecked());
    QCOMPARE(f.settings->read(QStringLiteral("Main"), QStringLiteral("PageSet")),
             QStringLiteral("classic"));
}

void TestPageSet::switchingReloadsTheOpenPages_data()
{
    QTest::addColumn<bool>("toToday");
    QTest::addColumn<QStringList>("expected"); // seller, bidder, feedback, feedback left, home

    QTest::newRow("classic to today")
        << true
        << QStringList{"https://www.ebay.com/sch/i.html?_ssn=abc", "https://www.ebay.com/usr/abc",
                       "https://www.ebay.com/fdbk/feedback_profile/abc?filter=feedback_page:All",
                       "https://www.ebay.com/fdbk/feedback_profile/abc?filter=feedback_page:LEFT",
                       "https://www.ebay.com/"};
    // Classic addresses are given only as far as their command, because the member's name comes
    // later among the parameters. The test looks for the name separately.
    QTest::newRow("today to classic")
        << false
        << QStringList{"http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewListedItems",
                       "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewBidItems",
                       "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewFeedback&",
                       "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewFeedbackleft&",
                       "http://www.ebay.com"};
}

// Starts from the opposite set, so that triggering the menu item is a real change, and then checks
// both which pages load and that each tab loads just once.
void TestPageSet::switchingReloadsTheOpenPages()
{
    QFETCH(bool, toToday);
    QFETCH(QStringList, expected);

    MainWindowFixture f;
    MainWindow &window =
        createWithPageSet(f, toToday ? QStringLiteral("classic") : QStringLiteral("today"));
    lookUp(f, QStringLiteral("abc"));
    f.clearCalls();
    // Typed but not looked up: the pages stay with the member they show.
    window.topBand().userIdBox->setEditText(QStringLiteral("zed"));

    (toToday ? window.menus().optionsPagesToday : window.menus().optionsPagesClassic)->trigger();
    f.finishFrontLoad();
    // Covers each tab, whether or not the data gives an address for it. A second navigation of the
    // same tab would be a wasted load and fails too.
    for (int tab = 0; tab < TabCount; ++tab)
        QCOMPARE(f.browser(tab)->navigations().size(), 1);
    // Must keep the order in which the data lists its addresses, since both are walked with one
    // index.
    const int named[] = {SellerTab, BidderTab, FeedbackTab, FeedbackLeftTab, HomeTab};
    for (int i = 0; i < expected.size(); ++i) {
        const QString page = lastNavigation(f, named[i]);
        QVERIFY2(page.startsWith(expected.at(i)), qPrintable(page));
        // Finding "abc" also shows that the typed but not looked up "zed" was left alone. The home
        // page belongs to no member and is exempt.
        QVERIFY2(named[i] == HomeTab || page.contains(QLatin1String("abc")), qPrintable(page));
    }

    // Choosing the set in use again loads nothing.
    f.finishAllLoads();
    // Cleared only after the remaining loads are finished, so that nothing still under way is
    // taken for a result of the second choice.
    f.clearCalls();
    (toToday ? window.menus().optionsPagesToday : window.menus().optionsPagesClassic)->trigger();
    // The whole list of calls must be empty, not just the navigations, so any other browser
    // operation fails as well.
    for (int tab = 0; tab < TabCount; ++tab)
        QVERIFY(f.browser(tab)->calls.isEmpty());
}

void TestPageSet::siteSwitchMovesTodaysPages()
{
    MainWindowFixture f;
    MainWindow &window = createWithPageSet(f, QStringLiteral("today"));
    lookUp(f, QStringLiteral("abc"));
    f.clearCalls();

    chooseSite(window, QStringLiteral("France"));
    // The seller's tab is in front, so its new address can be read before any load is finished.
    // The member stays in the query while the host changes to the French one.
    QCOMPARE(lastNavigation(f, SellerTab),
             QStringLiteral("https://www.ebay.fr/sch/i.html?_ssn=abc&rt=nc"));
    // The flag says which site is in force and how to choose another.
    const QString flagTip = window.topBand().flagLabel->toolTip();
    QVERIFY2(flagTip.contains(Sites::byKey(QStringLiteral("France"))->flagCaption) &&
                 flagTip.contains(QLatin1String("Right-click")),
             qPrintable(flagTip));
    // The tab in front moves first, the others once its page is in.
    f.finishFrontLoad();
    QCOMPARE(lastNavigation(f, BidderTab), QStringLiteral("https://www.ebay.fr/usr/abc"));
    QCOMPARE(lastNavigation(f, HomeTab), QStringLiteral("https://www.ebay.fr/"));
    f.finishAllLoads();

    // The second switch starts from French pages, so it shows that a page can move from any of
    // these sites to another and not only away from ebay.com.
    chooseSite(window, QStringLiteral("UK"));
    f.finishFrontLoad();
    QCOMPARE(lastNavigation(f, BidderTab), QStringLiteral("https://www.ebay.co.uk/usr/abc"));
    // A later lookup is built on the new site too.
    lookUp(f, QStringLiteral("xyz"));
    QVERIFY(lastNavigation(f, FeedbackTab)
                .startsWith(QLatin1String("https://www.ebay.co.uk/fdbk/feedback_profile/xyz?")));
}

// With Japan chosen, the set in use differs from the set chosen in the menu. The test goes there
// and on to Italy to see that the first changes while the second stays.
void TestPageSet::japanKeepsTheClassicPages()
{
    MainWindowFixture f;
    MainWindow &window = createWithPageSet(f, QStringLiteral("today"));
    const QAction *japan =
        window.menus()
            .optionsSiteItems[static_cast<size_t>(Sites::indexByKey(QStringLiteral("Japan")))];
    QVERIFY(japan->toolTip().contains(QLatin1String("no marketplace of its own")));
    lookUp(f, QStringLiteral("abc"));
    f.clearCalls();

    // Today's pages cannot move to Japan: they load afresh as classic pages.
    chooseSite(window, QStringLiteral("Japan"));
    f.finishFrontLoad();
    QVERIFY(lastNavigation(f, SellerTab)
                .startsWith(QLatin1String("http://cgi.ebay.co.jp/aw-cgi/eBayISAPI.dll?")));
    QCOMPARE(lastNavigation(f, HomeTab), QStringLiteral("http://www.ebay.co.jp"));
    // The choice must outlast the stay in Japan, because the move to Italy below brings today's
    // pages back without choosing them again.
    QVERIFY(window.menus().optionsPagesToday->isChecked());
    f.finishAllLoads();
    f.clearCalls();

    // And back to today's on a site that has them.
    chooseSite(window, QStringLiteral("Italy"));
    f.finishFrontLoad();
    QCOMPARE(lastNavigation(f, BidderTab), QStringLiteral("https://www.ebay.it/usr/abc"));
}

void TestPageSet::bidderOptionsFollowTheSetInUse()
{
    MainWindowFixture f;
    MainWindow &window = createWithPageSet(f, QStringLiteral("classic"));
    // The rows are taken once and used through every switch, so the tabs have to change their
    // existing widgets and not replace them.
    const OptionRow &bidderRow = window.tabs().lookupTab(BidderTab)->options();
    const OptionRow &feedbackRow = window.tabs().lookupTab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = window.tabs().lookupTab(FeedbackLeftTab)->options();
    const QList<QWidget *> bidderOptions = {bidderRow.completedBox, bidderRow.highBidderOnlyBox,
                                            bidderRow.sortBox, bidderRow.perPageBox};
    // Kept before the first switch, since today's pages put another text in its place. The
    // original must return whenever the classic pages are in use.
    const QString classicTip = bidderRow.sortBox->toolTip();

    window.menus().optionsPagesToday->trigger();
    for (QWidget *option : bidderOptions) {
        QVERIFY(!option->isEnabled());
        QVERIFY(option->toolTip().contains(QLatin1String("no longer public")));
    }
    // The filter service's credit goes with the service.
    QVERIFY(feedbackRow.creditLink->isHidden());
    QVERIFY(feedbackLeftRow.courtesyLabel->isHidden());
    // Today's pages are still chosen at this point, yet Japan uses the classic ones, so the
    // options must work again.
    chooseSite(window, QStringLiteral("Japan"));
    for (QWidget *option : bidderOptions)
        QVERIFY(option->isEnabled());
    QCOMPARE(bidderRow.sortBox->toolTip(), classicTip);
    // Leaving Japan puts today's pages back in use, so the classic choice on the next line is
    // again a real change.
    chooseSite(window, QStringLiteral("Ebay"));
    window.menus().optionsPagesClassic->trigger();
    for (QWidget *option : bidderOptions)
        QVERIFY(option->isEnabled());
    QCOMPARE(bidderRow.sortBox->toolTip(), classicTip);
    QVERIFY(!feedbackRow.creditLink->isHidden());
}

// Each tick has to cause exactly one navigation in its own tab, with the filter as part of the
// address. No load is finished in between, so the tabs must not wait for one another.
void TestPageSet::negativeOnlyUsesTheMarketplacesFilter()
{
    MainWindowFixture f;
    MainWindow &window = createWithPageSet(f, QStringLiteral("today"));
    lookUp(f, QStringLiteral("abc"));
    f.clearCalls();

    window.tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox->click();
    window.tabs().lookupTab(FeedbackLeftTab)->options().negativeOnlyBox->click();
    for (int tab : {int(FeedbackTab), int(FeedbackLeftTab)}) {
        const QList<FakeWebBrowser::Call> &calls = f.browser(tab)->calls;
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.constFirst().operation, QStringLiteral("navigate"));
        QVERIFY2(calls.constFirst().address.contains(QLatin1String("overall_rating:NEGATIVE")),
                 qPrintable(calls.constFirst().address));
    }
}

void TestPageSet::emailOpensTheContactPage_data()
{
    QTest::addColumn<bool>("fromCompactWindow");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("requested");
    // An ampersand in a query starts a new parameter, so the name must arrive encoded as a%26b;
    // otherwise the page would be asked for the member "a".
    const QString member = QStringLiteral("a&b");
    // A space, a tab and a no-break space. The last lies outside ASCII, so trimming only ASCII
    // blanks would leave it behind as a name.
    const QString blanks = QStringLiteral(" \t\u00a0");
    QTest::newRow("main window") << false << member << QStringLiteral("a%26b");
    QTest::newRow("compact window") << true << member << QStringLiteral("a%26b");
    // Blanks are no member: the form opens without one, as for an empty box.
    QTest::newRow("main window, blanks only") << false << blanks << QString();
    QTest::newRow("compact window, blanks only") << true << blanks << QString();
}

void TestPageSet::emailOpensTheContactPage()
{
    QFETCH(bool, fromCompactWindow);
    QFETCH(QString, typed);
    QFETCH(QString, requested);

    MainWindowFixture f;
    MainWindow &window = createWithPageSet(f, QStringLiteral("today"));
    window.show();
    // A member is looked up before the box is changed. In the rows with blanks only, the address
    // must end without a name, so this member must not be used in place of the typed text.
    lookUp(f, QStringLiteral("a&b"));
    window.topBand().userIdBox->setEditText(typed);
    f.clearCalls();

    if (fromCompactWindow) {
        window.menus().toolsToolbar->trigger();
        // The QPointer turns null when the compact window is deleted, which is how the test sees
        // that the command closed it.
        QPointer<CompactWindow> compact = findPart<CompactWindow>(window);
        compact->userIdBox()->setEditText(typed);
        compact->findChild<QToolBar *>(QStringLiteral("tbButton"))
            ->findChild<QAction *>(QStringLiteral("Email"))
            ->trigger();
        // Waits while events are processed, as the window need not be gone as soon as the action
        // returns. The main window must be visible again afterwards.
        QTRY_VERIFY(!compact);
        QVERIFY(window.isVisible());
    } else {
        window.menus().toolsEmailUser->trigger();
    }

    // Both ways in must end alike: the form opens in the home tab, that tab comes to the front,
    // and no mail window is created.
    QCOMPARE(window.tabs().currentIndex(), int(HomeTab));
    QCOMPARE(lastNavigation(f, HomeTab),
             QStringLiteral("https://www.ebay.com/cnt/intermediatedFAQ?requested=") + requested);
    QVERIFY(window.findChildren<MailWindow *>().isEmpty());
}

QTEST_MAIN(TestPageSet)
#include "tst_pageset.moc"
