/*
 * Builds a complete main window on fake browsers and a settings store, then checks what user
 * actions leave behind: addresses requested, values stored, controls shown and the favorites file
 * on disk. A test makes its own fixture, puts stored settings or files in place before create(),
 * because the window takes them up while it is built, and then acts through menus, boxes or the
 * window's parts. A page load ends only when the test says so, which makes the loading order
 * visible: the tab in front first, the others once its page is in. Calling clearCalls() separates
 * the calls of the set-up from those being checked.
 */
#include "AutoRefresh.h"
#include "BrowserTab.h"
#include "CheckedUserIds.h"
#include "Favorites.h"
#include "FavoritesStorage.h"
#include "FrontFirst.h"
#include "LoadingMarkers.h"
#include "LookupFlow.h"
#include "LookupPages.h"
#include "LookupTab.h"
#include "MainWindowFixture.h"
#include "MainWindowSettings.h"
#include "ModalAnswerer.h"
#include "Navigation.h"
#include "Sites.h"
#include "SiteSelection.h"
#include "StatusPanels.h"
#include "VersionCheck.h"
#include "WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is not a test itself: it fills the table for the slot of the same name, which then runs
// once per row with a new fixture.
class TestMainWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunWritesDefaultsAndShowsWelcomePage();
    void welcomePageOfTheTabInFrontComesFirst_data();
    void welcomePageOfTheTabInFrontComesFirst();
    void installedRunKeepsStoredSettings();
    void refreshWarningNeedsExactY_data();
    void refreshWarningNeedsExactY();
    void garbledSettingSkipsOnlyItsOwnStep_data();
    void garbledSettingSkipsOnlyItsOwnStep();
    void greyedCheckBoxTogglesBetweenTwoStates_data();
    void greyedCheckBoxTogglesBetweenTwoStates();
    void storedSiteSelection_data();
    void storedSiteSelection();
    void saveWritesNoSelectionAsMinusOne();
    void siteFromOptionsMenuOrFlagMenu_data();
    void siteFromOptionsMenuOrFlagMenu();
    void siteSwitchMovesHeldPages();
    void refreshDuringALookupKeepsTheNewMember_data();
    void refreshDuringALookupKeepsTheNewMember();
    void enterLooksUpOnAllFourTabs();
    void userIdCommandsFollowTheBox();
    void blankUserIdIsNoUserId_data();
    void blankUserIdIsNoUserId();
    void optionControlReloadsOnlyItsTab_data();
    void optionControlReloadsOnlyItsTab();
    void negativeOnlySwitching();
    void filterPageIsPostedAgainAfterNavigationCommand();
    void creditLinkOpensFilterHomePage();
    void closingSavesFavoritesAndEndsProgram();
    void unreadableFavoritesFileIsNotOverwritten_data();
    void unreadableFavoritesFileIsNotOverwritten();
    void everyMainWindowKeepsEveryFavorite_data();
    void everyMainWindowKeepsEveryFavorite();
    void favoritesOfAReadOnlyInstallationGoToUserData();
};

namespace {
// Common start of the main site's CGI addresses. It ends in the question mark, so the tests append
// the query directly.
const QString cgi = QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?");

// Sends real key events, so the box reacts as it does to a user. The old text is cleared first
// because key clicks are inserted into what is already there.
void typeUserId(MainWindow &window, const QString &userId)
{
    QComboBox *box = window.topBand().userIdBox;
    box->setFocus();
    box->lineEdit()->clear();
    QTest::keyClicks(box, userId);
}

// Starts a lookup the way the user does, but finishes no page. After it the tab in front is
// loading and the others are held until the test ends that load.
void pressEnter(MainWindow &window)
{
    QTest::keyClick(window.topBand().userIdBox, Qt::Key_Return);
}
} // namespace

// Starts with an empty settings store, which is what makes this a first run, and checks both sides
// of the defaults: the controls that show them and the store they are written to.
void TestMainWindow::firstRunWritesDefaultsAndShowsWelcomePage()
{
    MainWindowFixture f;
    MainWindow &window = f.create();

    const QString welcome = QDir(f.folder.path()).filePath(QStringLiteral("OpeningScreen.htm"));
    // Without this only the Seller tab would have its welcome page, because the other tabs wait
    // until the page in front has arrived.
    f.finishFrontLoad();
    for (int i = 0; i < TabCount; ++i)
        QCOMPARE(f.browser(i)->navigations(), QStringList{welcome});
    QCOMPARE(window.tabs().currentIndex(), int(SellerTab));
    QCOMPARE(findPart<StatusPanels>(window)->panelText(0), QStringLiteral("Seller History Tab"));
    QCOMPARE(window.menus().navigateCurrentTab->text(), QStringLiteral("&Go to Seller History"));
    QCOMPARE(window.menus().navigateRefreshCurrent->text(),
             QStringLiteral("Refre&sh Seller History Tab"));
    QVERIFY(!window.menus().toolsCheck->isEnabled());
    QVERIFY(!window.menus().favoritesAdd->isEnabled());
    QVERIFY(part<LoadingMarkers>(window).timer()->isActive());
    QVERIFY(!part<AutoRefresh>(window).timer()->isActive());
    QVERIFY(part<VersionCheck>(window).isNewInstall());
    QVERIFY(!part<LookupFlow>(window).hasLookedUp());

    const OptionRow &sellerRow = window.tabs().lookupTab(SellerTab)->options();

    const OptionRow &bidderRow = window.tabs().lookupTab(BidderTab)->options();

    const OptionRow &feedbackRow = window.tabs().lookupTab(FeedbackTab)->options();

    const OptionRow &feedbackLeftRow = window.tabs().lookupTab(FeedbackLeftTab)->options();
    // The same text comes from different positions: the auction lists store index 3 for 25 rows,
    // the feedback lists store index 0 for 25 entries.
    QCOMPARE(sellerRow.perPageBox->currentText(), QStringLiteral("25"));
    QCOMPARE(bidderRow.perPageBox->currentText(), QStringLiteral("25"));
    QCOMPARE(sellerRow.historyBox->currentText(), QStringLiteral("Current"));
    QCOMPARE(sellerRow.sortBox->currentText(), QStringLiteral("Start Date - Oldest 1st"));
    QCOMPARE(bidderRow.sortBox->currentText(), QStringLiteral("Start Date - Oldest 1st"));
    QCOMPARE(feedbackRow.perPageBox->currentText(), QStringLiteral("25"));
    QCOMPARE(feedbackLeftRow.perPageBox->currentText(), QStringLiteral("25"));
    for (QCheckBox *box : {bidderRow.completedBox, bidderRow.highBidderOnlyBox,
                           feedbackRow.negativeOnlyBox, feedbackLeftRow.negativeOnlyBox})
        QVERIFY(!box->isChecked());
    QCOMPARE(part<SiteSelection>(window).cgiAddress(), QStringLiteral("http://cgi.ebay.com"));

    // The part of the name before the slash is the section, the rest is the key. List values are
    // stored as indexes, so "3" under AuctionsPerPage is the entry shown as 25.
    const QList<std::pair<QString, QString>> stored = {
        {"Main/AuctionsPerPage", "3"},  {"Main/AuctionsPerPageBidder", "3"},
        {"Main/Country", "Ebay"},       {"Main/InstallVersion", LOOKWELL_PROJECT_VERSION},
        {"Seller/AuctionHistory", "0"}, {"Seller/SortBy", "1"},
        {"Bidder/Completed", "0"},      {"Bidder/OnlyIfHighBidder", "0"},
        {"Bidder/SortBy", "1"},         {"Feedback/PerPage", "0"},
        {"Feedback/NegOnly", "0"},      {"FeedbackLeft/PerPage", "0"},
        {"FeedbackLeft/NegOnly", "0"}};
    for (const auto &[key, value] : stored)
        QCOMPARE(
            f.settings->read(key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1)),
            value);
}

void TestMainWindow::welcomePageOfTheTabInFrontComesFirst_data()
{
    QTest::addColumn<int>("shownTab"); // brought to the front before the Seller page is in
    QTest::addColumn<QString>("shownTabGets");

    // The value -1 stands for no switch at all, so the Seller tab stays in front until its page is
    // in.
    QTest::newRow("none") << -1 << QString();
    QTest::newRow("a lookup tab") << int(FeedbackLeftTab) << QStringLiteral("welcome");
    // The home tab shows the site's home page instead of its welcome page, as it does when it
    // is brought to the front later.
    QTest::newRow("the home tab") << int(HomeTab) << QStringLiteral("http://www.ebay.com");
}

// Brings another tab to the front while the Seller page is still loading, then lets that page
// finish. The shown tab must load at once, and must not load a second time when the held pages are
// released.
void TestMainWindow::welcomePageOfTheTabInFrontComesFirst()
{
    QFETCH(int, shownTab);
    QFETCH(QString, shownTabGets);

    MainWindowFixture f;
    MainWindow &window = f.create();
    const QString welcome = QDir(f.folder.path()).filePath(QStringLiteral("OpeningScreen.htm"));
    QCOMPARE(f.browser(SellerTab)->navigations(), QStringList{welcome});
    // Only the Seller tab, the first one, has been asked to load. The others have no call yet and
    // are marked as waiting.
    for (int tab = BidderTab; tab < TabCount; ++tab) {
        QVERIFY(f.browser(tab)->navigations().isEmpty());
        QVERIFY(part<LookupPages>(window).frontFirst().isWaiting(tab));
    }

    // One expected address for each tab, in tab order. The entry of the tab brought forward is
    // replaced below, which matters for the home tab because it gets the site's home page instead.
    QStringList expected(TabCount, welcome);
    if (shownTab >= 0) {
        window.tabs().setCurrentIndex(shownTab);
        const QString shown = shownTabGets == QLatin1String("welcome") ? welcome : shownTabGets;
        QCOMPARE(f.browser(shownTab)->navigations(), QStringList{shown});
        expected[shownTab] = shown;
        // Back to the Seller tab, so that the load finished next is again that of the tab in
        // front.
        window.tabs().setCurrentIndex(SellerTab);
    }
    // The Seller page is in: the others follow, each with one page.
    f.browser(SellerTab)->finishLoad();
    // Comparing the whole list rather than its last entry catches a tab that loads twice, such as
    // one shown early that gets its welcome page again on release.
    for (int tab = 0; tab < TabCount; ++tab) {
        QCOMPARE(f.browser(tab)->navigations(), QStringList{expected.at(tab)});
        QVERIFY(!part<LookupPages>(window).frontFirst().isWaiting(tab));
    }
}

// A stored InstallVersion, even of another version, marks the program as installed. The window
// must then use what is stored and leave missing values missing, instead of filling in the
// first-run defaults.
void TestMainWindow::installedRunKeepsStoredSettings()
{
    MainWindowFixture f;
    f.settings->write(QStringLiteral("Main"), QStringLiteral("InstallVersion"),
                      QStringLiteral("0.9"));
    f.settings->write(QStringLiteral("Seller"), QStringLiteral("AuctionHistory"),
                      QStringLiteral("3"));
    MainWindow &window = f.create();
    QVERIFY(!part<VersionCheck>(window).isNewInstall());
    // The stored index 3 selects "1 Week", while the default index 0 would show "Current".
    QCOMPARE(window.tabs().lookupTab(SellerTab)->options().historyBox->currentText(),
             QStringLiteral("1 Week"));
    // No defaults were written over the installation.
    QCOMPARE(f.settings->read(QStringLiteral("Main"), QStringLiteral("InstallVersion")),
             QStringLiteral("0.9"));
    // A key that does not exist reads as an empty string, so this shows that Country was not
    // written.
    QCOMPARE(f.settings->read(QStringLiteral("Main"), QStringLiteral("Country")), QString());
    // With no stored value the list has no selection at all. It does not fall back to the
    // first-run index 3.
    QCOMPARE(window.tabs().lookupTab(SellerTab)->options().perPageBox->currentIndex(), -1);
}

// The comparison takes the whole value and respects case: only a single capital Y turns the
// warning off.
void TestMainWindow::refreshWarningNeedsExactY_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("noWarning");
    QTest::newRow("Y") << "Y" << true;
    QTest::newRow("y") << "y" << false;
    QTest::newRow("Yes") << "Yes" << false;
    QTest::newRow("missing") << "" << false;
}

void TestMainWindow::refreshWarningNeedsExactY()
{
    QFETCH(QString, stored);
    QFETCH(bool, noWarning);
    MainWindowFixture f;
    // The row with the empty value leaves the key out of the store, so it covers a setting that
    // was never written rather than one stored as empty text.
    if (!stored.isEmpty())
        f.settings->write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"), stored);
    QCOMPARE(part<AutoRefresh>(f.create()).refreshWarningOff(), noWarning);
}

// Rows with one odd value each and the state its control must show. An index of -1 is a list
// without a selection; for check boxes the number is a Qt::CheckState, where 0 is unchecked and 2
// is checked.
void TestMainWindow::garbledSettingSkipsOnlyItsOwnStep_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("expected"); // index or check state the control shows

    QTest::newRow("index beyond the list") << "Main"
                                           << "AuctionsPerPage"
                                           << "9"
                                           << "cmbAuctionsPerPage" << -1;
    QTest::newRow("not a number") << "Seller"
                                  << "SortBy"
                                  << "two"
                                  << "cmbSellerSortBy" << -1;
    // 65539 is 65536 + 3. Cut to 16 bits it would become 3, a valid entry of this list, so the
    // expected -1 proves that the number is rejected and not wrapped.
    QTest::newRow("beyond 16 bits") << "Seller"
                                    << "AuctionHistory"
                                    << "65539"
                                    << "cmbHistory" << -1;
    // Not garbled: -1 is what a save writes for a list without a selection, so it has to read back
    // as the same state.
    QTest::newRow("minus one clears") << "Bidder"
                                      << "SortBy"
                                      << "-1"
                                      << "cmbBidderSortBy" << -1;
    QTest::newRow("valid index") << "Feedback"
                                 << "PerPage"
                                 << "4"
                                 << "cmbFeedbackPerPage" << 4;
    // Stored check values run from 0 to 2. A 3 is skipped, which leaves the box unchecked.
    QTest::newRow("check value 3") << "Bidder"
                                   << "Completed"
                                   << "3"
                                   << "chkBidderCompletedItems" << 0;
    // The stored numbers are not those of Qt::CheckState: a stored 1 means checked, which Qt
    // counts as 2, and a stored 2 means greyed, which Qt counts as 1.
    QTest::newRow("check value 1") << "Bidder"
                                   << "OnlyIfHighBidder"
                                   << "1"
                                   << "chkEvenIfNotHighBidder" << 2;
    QTest::newRow("empty") << "FeedbackLeft"
                           << "PerPage"
                           << ""
                           << "cmbFeedbackLeftPerPage" << -1;
}

// Stores one odd value next to a good one and checks both controls after the window is built, so a
// bad value that stopped the loading of the others would show.
void TestMainWindow::garbledSettingSkipsOnlyItsOwnStep()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, control);
    QFETCH(int, expected);

    MainWindowFixture f;
    // Marks the program as installed. On a first run the defaults would be written and would hide
    // the value under test.
    f.settings->write(QStringLiteral("Main"), QStringLiteral("InstallVersion"),
                      QStringLiteral("1.0.0"));
    // The control value: no row touches this key, so the bidder list must show index 2 whatever
    // the row stores.
    f.settings->write(QStringLiteral("Main"), QStringLiteral("AuctionsPerPageBidder"),
                      QStringLiteral("2"));
    f.settings->write(section, key, value);
    MainWindow &window = f.create();

    // Looked up by object name as a plain QObject, because a row may name either a list or a check
    // box. The casts below find out which it is.
    QObject *target = window.findChild<QObject *>(control);
    QVERIFY(target);
    if (auto *list = qobject_cast<QComboBox *>(target))
        QCOMPARE(list->currentIndex(), expected);
    else
        QCOMPARE(int(qobject_cast<QCheckBox *>(target)->checkState()), expected);
    // The other values still apply.
    QCOMPARE(window.tabs().lookupTab(BidderTab)->options().perPageBox->currentIndex(), 2);
}

void TestMainWindow::greyedCheckBoxTogglesBetweenTwoStates_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("control");

    QTest::newRow("completed items") << "Bidder"
                                     << "Completed"
                                     << "chkBidderCompletedItems";
    QTest::newRow("negative feedback only") << "Feedback"
                                            << "NegOnly"
                                            << "chkFeedbackNegOnly";
}

// A stored 2 greys a check box, but clicks must not bring that state back. Once the greyed state
// is left, the box switches between checked and unchecked only.
void TestMainWindow::greyedCheckBoxTogglesBetweenTwoStates()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, control);

    MainWindowFixture f;
    f.settings->write(QStringLiteral("Main"), QStringLiteral("InstallVersion"),
                      QStringLiteral("1.0.0"));
    f.settings->write(section, key, QStringLiteral("2"));
    MainWindow &window = f.create();
    window.show();
    auto *box = window.findChild<QCheckBox *>(control);
    QVERIFY(box);
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);

    // Four clicks are needed to see the difference. A QCheckBox set to partially checked becomes
    // tristate, and its own cycle from there is checked, unchecked, partially checked, so it would
    // part from the expected list at the third click.
    QList<Qt::CheckState> states;
    for (int click = 0; click < 4; ++click) {
        box->click();
        states << box->checkState();
    }
    const QList<Qt::CheckState> expected = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked};
    QCOMPARE(states, expected);
}

// The last column is the key the selection reports once the window is built. When the stored
// country matches no site it is the main site's key, not the stored text.
void TestMainWindow::storedSiteSelection_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("cgi");
    QTest::addColumn<QString>("registryValue");
    QTest::newRow("Germany") << "Germany"
                             << "http://cgi.ebay.de"
                             << "Germany";
    // Site keys are compared with their case, so this value matches no entry and the main site
    // stays selected.
    QTest::newRow("lower case selects nothing") << "uk"
                                                << "http://cgi.ebay.com"
                                                << "Ebay";
    QTest::newRow("empty selects nothing") << ""
                                           << "http://cgi.ebay.com"
                                           << "Ebay";
}

void TestMainWindow::storedSiteSelection()
{
    QFETCH(QString, country);
    QFETCH(QString, cgi);
    QFETCH(QString, registryValue);
    MainWindowFixture f;
    f.settings->write(QStringLiteral("Main"), QStringLiteral("InstallVersion"),
                      QStringLiteral("1.0.0"));
    f.settings->write(QStringLiteral("Main"), QStringLiteral("Country"), country);
    MainWindow &window = f.create();
    // The address and the key are checked separately, so a fallback that changes one and leaves
    // the other behind is caught.
    QCOMPARE(part<SiteSelection>(window).cgiAddress(), cgi);
    QCOMPARE(part<SiteSelection>(window).siteKey(), registryValue);
}

// Saves a list without a selection and a checked box, then restores the defaults over them. No
// user ID is entered, so changing the controls starts no lookup of its own.
void TestMainWindow::saveWritesNoSelectionAsMinusOne()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    // The first run put this list at index 1, so the -1 in the store can only come from the save.
    window.tabs().lookupTab(SellerTab)->options().sortBox->setCurrentIndex(-1);
    window.tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox->setChecked(true);
    window.menus().optionsSaveCurrentSettings->trigger();
    QCOMPARE(f.settings->read(QStringLiteral("Seller"), QStringLiteral("SortBy")),
             QStringLiteral("-1"));
    QCOMPARE(f.settings->read(QStringLiteral("Feedback"), QStringLiteral("NegOnly")),
             QStringLiteral("1"));

    // Restore puts the defaults back into store and controls.
    window.menus().optionsRestoreDefaults->trigger();
    // The control and the store have to agree after the restore: index 1 here and "1" under
    // SortBy, the same as on a first run.
    QCOMPARE(window.tabs().lookupTab(SellerTab)->options().sortBox->currentIndex(), 1);
    QVERIFY(!window.tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox->isChecked());
    QCOMPARE(f.settings->read(QStringLiteral("Seller"), QStringLiteral("SortBy")),
             QStringLiteral("1"));
}

// The two menus offer the same sites, so the first column only selects which of them the choice is
// made from. The host is that of the CGI pages, the address that of the home tab.
void TestMainWindow::siteFromOptionsMenuOrFlagMenu_data()
{
    QTest::addColumn<bool>("fromFlagMenu");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sellerHost");
    QTest::addColumn<QString>("homeAddress");

    // Open pages keep their server label: the main site's CGI pages move to "cgi." + domain.
    QTest::newRow("options, France") << false << "France"
                                     << "cgi.fr.ebay.com"
                                     << "http://www.fr.ebay.com/";
    QTest::newRow("flags, Canada") << true << "Canada"
                                   << "cgi.ebay.ca"
                                   << "http://www.ebay.ca/";
    QTest::newRow("flags, Germany") << true << "Germany"
                                    << "cgi.ebay.de"
                                    << "http://www.ebay.de/";
}

// Loads all tabs for one member, changes the site and checks that the open pages move to the new
// server. A second choice of the same site must then do nothing.
void TestMainWindow::siteFromOptionsMenuOrFlagMenu()
{
    QFETCH(bool, fromFlagMenu);
    QFETCH(QString, key);
    QFETCH(QString, sellerHost);
    QFETCH(QString, homeAddress);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    typeUserId(window, QStringLiteral("abc"));
    pressEnter(window);
    f.finishAllLoads();
    // The engine reports a host's root page with its slash.
    f.browser(HomeTab)->setLocation(QStringLiteral("http://www.ebay.com/"));
    // A page still loading moves too: the address it was asked for, on the new site.
    f.browser(BidderTab)->setBusy(true);
    f.clearCalls();

    const MainMenuActions &m = window.menus();
    // One index serves both menus, because their items stand in the order of the site list. The
    // key of a row has to be in that list, since the result is used as an array position without a
    // check.
    const size_t index = static_cast<size_t>(Sites::indexByKey(key));
    (fromFlagMenu ? m.flagsItems : m.optionsSiteItems)[index]->trigger();

    // Both menus show the new site checked, and only it.
    for (size_t i = 0; i < m.optionsSiteItems.size(); ++i) {
        QCOMPARE(m.optionsSiteItems[i]->isChecked(), i == index);
        QCOMPARE(m.flagsItems[i]->isChecked(), i == index);
    }
    // As a lookup: the tab in front moves first, the others once its page is in.
    f.finishFrontLoad();
    // One load for each tab: a page that moved on the site change must not be loaded again when
    // the page in front arrives. Only the host is compared, as it is the part that changes with
    // the site.
    for (int tab : {SellerTab, BidderTab, FeedbackTab, FeedbackLeftTab}) {
        QCOMPARE(f.browser(tab)->navigations().size(), 1);
        QCOMPARE(QUrl(f.browser(tab)->navigations().constFirst()).host(), sellerHost);
    }
    // The home tab goes to the root page of the new site. It counts as showing the old site's home
    // page because its location was set above with the trailing slash.
    QCOMPARE(f.browser(HomeTab)->navigations(), QStringList{homeAddress});
    QCOMPARE(part<SiteSelection>(window).cgiAddress(), Sites::byKey(key)->cgiAddress);

    // Choosing the current site again moves nothing and keeps the check mark.
    f.finishAllLoads();
    f.clearCalls();
    (fromFlagMenu ? m.flagsItems : m.optionsSiteItems)[index]->trigger();
    // Triggering a checkable action outside an exclusive group flips its mark, so a second choice
    // of the current site could leave the menu with nothing checked.
    QVERIFY(m.optionsSiteItems[index]->isChecked());
    QVERIFY(f.browser(SellerTab)->calls.isEmpty());
}

// Changes the site in the middle of a second lookup. At that moment the held tabs still show the
// first member's pages while their next pages are already decided, so moving what they show would
// be wrong.
void TestMainWindow::siteSwitchMovesHeldPages()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    // This first lookup is finished completely, so the tabs have a page of the old member that
    // could be moved by mistake.
    typeUserId(window, QStringLiteral("old"));
    pressEnter(window);
    f.finishAllLoads();
    typeUserId(window, QStringLiteral("new"));
    pressEnter(window);
    // Drops the front tab's first request for the new member. The held tabs have made no request
    // for that member yet, so their lists start out empty.
    f.clearCalls();

    // Another site while the pages out of sight wait for the one in front: they keep their
    // lookup's member and move to the site chosen, never the last member's page.
    const size_t germany = static_cast<size_t>(Sites::indexByKey(QStringLiteral("Germany")));
    window.menus().optionsSiteItems[germany]->trigger();
    f.finishFrontLoad();
    for (int tab : {SellerTab, BidderTab, FeedbackTab, FeedbackLeftTab}) {
        const QStringList loads = f.browser(tab)->navigations();
        QVERIFY(!loads.isEmpty());
        // The ampersand belongs to the match: it ends the user ID, so a longer ID that starts the
        // same way does not pass.
        QVERIFY2(loads.constLast().contains(QLatin1String("userid=new&")),
                 qPrintable(loads.constLast()));
        QCOMPARE(QUrl(loads.constLast()).host(), QStringLiteral("cgi.ebay.de"));
    }
    // The held pages started once, on the new site.
    for (int tab : {BidderTab, FeedbackTab, FeedbackLeftTab})
        QCOMPARE(f.browser(tab)->navigations().size(), 1);
}

// Three ways to ask for a refresh, which the test maps to the two menu commands and a direct call
// of the timer's handler.
void TestMainWindow::refreshDuringALookupKeepsTheNewMember_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("refresh all") << QStringLiteral("all");
    QTest::newRow("refresh the tab in front") << QStringLiteral("current");
    QTest::newRow("auto-refresh tick") << QStringLiteral("timer");
}

// Refreshes while the second lookup has loaded only its front tab. Refreshing what a held tab
// shows would fetch the first member again, so no request may name anyone but the second.
void TestMainWindow::refreshDuringALookupKeepsTheNewMember()
{
    QFETCH(QString, command);
    MainWindowFixture f;
    // The user has seen the warning about refreshing often.
    f.settings->write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"),
                      QStringLiteral("Y"));
    MainWindow &window = f.create();
    window.show();
    typeUserId(window, QStringLiteral("liam"));
    pressEnter(window);
    f.finishAllLoads();
    // The next member: the tab in front loads, the others are held for it.
    typeUserId(window, QStringLiteral("mona"));
    pressEnter(window);
    f.clearCalls();

    const MainMenuActions &m = window.menus();
    if (command == QLatin1String("all"))
        m.navigateRefreshAll->trigger();
    else if (command == QLatin1String("current"))
        m.navigateRefreshCurrent->trigger();
    else {
        // Choosing an interval turns the automatic refresh on. The tick is then called directly,
        // so the test does not have to wait for the timer.
        m.optionsRefreshItems[1]->trigger();
        window.findChild<AutoRefresh *>()->onRefreshTick();
    }

    // The loading tab asks for mona again; the held ones keep mona's page held.
    for (int tab = SellerTab; tab <= FeedbackLeftTab; ++tab) {
        // Looks at the recorded calls of whatever kind, not only at navigations, because a refresh
        // may use another operation. A tab without calls passes here; the check of the waiting
        // tabs covers that case.
        for (const FakeWebBrowser::Call &call : f.browser(tab)->calls)
            QVERIFY2(call.address.contains(QLatin1String("userid=mona")),
                     qPrintable(call.operation + QLatin1Char(' ') + call.address));
    }
    for (int tab : {BidderTab, FeedbackTab, FeedbackLeftTab})
        QVERIFY(part<LookupPages>(window).frontFirst().isWaiting(tab));
    f.finishFrontLoad();
    // With the front page in, the held tabs must really load. Their last request decides what the
    // user ends up seeing, so that is the one compared.
    for (int tab = BidderTab; tab <= FeedbackLeftTab; ++tab) {
        const QStringList loads = f.browser(tab)->navigations();
        QVERIFY(!loads.isEmpty());
        QVERIFY2(loads.constLast().contains(QLatin1String("userid=mona")),
                 qPrintable(loads.constLast()));
    }
}

// Follows the first lookup of a new installation from an empty box to the home page that comes
// last, then repeats lookups to see which parts happen only once.
void TestMainWindow::enterLooksUpOnAllFourTabs()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    f.clearCalls();

    pressEnter(window); // an empty box looks nothing up
    for (int i = 0; i < TabCount; ++i)
        QVERIFY(f.browser(i)->calls.isEmpty());

    typeUserId(window, QStringLiteral("abc"));
    pressEnter(window);
    // The tab in front first; the other pages wait for it, shown as loading.
    QCOMPARE(f.browser(SellerTab)->navigations().size(), 1);
    // The home tab waits too, although it shows no page of the member: the first lookup brings it
    // along behind the others.
    for (int tab : {BidderTab, FeedbackTab, FeedbackLeftTab, HomeTab}) {
        QVERIFY(f.browser(tab)->calls.isEmpty());
        QVERIFY(part<LookupPages>(window).frontFirst().isWaiting(tab));
    }
    f.finishFrontLoad();
    // The addresses follow from the first-run defaults: history index 0 gives since=-1, sort index
    // 1 gives sort=2 and rows index 3 gives rows=25. The high bidder box works in reverse, so
    // unchecked it gives all=1.
    QCOMPARE(
        f.browser(SellerTab)->navigations(),
        QStringList{
            cgi + "MfcISAPICommand=ViewListedItems&userid=abc&include=0&since=-1&sort=2&rows=25"});
    QCOMPARE(f.browser(BidderTab)->navigations(),
             QStringList{
                 cgi + "MfcISAPICommand=ViewBidItems&userid=abc&completed=0&all=1&rows=25&sort=2"});
    QCOMPARE(f.browser(FeedbackTab)->navigations(),
             QStringList{cgi + "ViewFeedback&userid=abc&items=25"});
    QCOMPARE(f.browser(FeedbackLeftTab)->navigations(),
             QStringList{cgi + "ViewFeedbackleft&userid=abc&items=25"});
    // The home page the first lookup brings along waits for the lookup's own pages.
    QVERIFY(f.browser(HomeTab)->calls.isEmpty());
    // Ends the loads of the three remaining member pages. The Seller page is skipped because
    // finishFrontLoad() has already ended it.
    for (int tab = 0; tab < HomeTab; ++tab) {
        if (tab != SellerTab)
            f.browser(tab)->finishLoad();
    }
    QCOMPARE(f.browser(HomeTab)->navigations(), QStringList{"http://www.ebay.com"});
    QCOMPARE(window.tabs().tab(HomeTab)->addressEdit()->text(),
             QStringLiteral("http://www.ebay.com"));
    // A new installation is counted by one extra page, loaded in a browser of its own that belongs
    // to no tab.
    QCOMPARE(f.hitCounter()->navigations(),
             QStringList{"http://www.tessaly.example/LookwellProNewInstall.html"});
    QCOMPARE(part<CheckedUserIds>(window).ids(), QStringList{"abc"});
    QCOMPARE(window.topBand().userIdBox->count(), 1);
    QCOMPARE(window.topBand().userIdBox->currentText(), QStringLiteral("abc"));

    // Later lookups leave the home tab and the install counter alone; IDs differ by case.
    f.clearCalls();
    // Two more lookups without finishing a page in between. The front tab asks for both at once,
    // which is why two navigations are expected below.
    typeUserId(window, QStringLiteral("ABC"));
    pressEnter(window);
    typeUserId(window, QStringLiteral("abc"));
    pressEnter(window);
    QCOMPARE(f.browser(SellerTab)->navigations().size(), 2);
    QVERIFY(f.browser(HomeTab)->calls.isEmpty());
    QVERIFY(f.hitCounter()->calls.isEmpty());
    // The lookup of "abc" is repeated but its entry is not, and it keeps its place. "ABC" is a
    // different ID, so it is added after it.
    QCOMPARE(part<CheckedUserIds>(window).ids(), (QStringList{"abc", "ABC"}));
    QCOMPARE(window.topBand().userIdBox->count(), 2);
}

// The menu items and the toolbar buttons for the same commands have to be enabled together, and a
// single character in the box is enough to enable them.
void TestMainWindow::userIdCommandsFollowTheBox()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QAction *check = window.topBand().checkToolbar->actions().constFirst();
    QAction *favorite =
        window.topBand().mainToolbar->findChild<QAction *>(QStringLiteral("Favorite"));
    QVERIFY(favorite);

    typeUserId(window, QStringLiteral("z"));
    for (QAction *command :
         {window.menus().toolsCheck, window.menus().favoritesAdd, check, favorite})
        QVERIFY(command->isEnabled());
    // Deletes the only character, so the box goes from filled to empty by editing and not by being
    // cleared from code.
    QTest::keyClick(window.topBand().userIdBox, Qt::Key_Backspace);
    for (QAction *command :
         {window.menus().toolsCheck, window.menus().favoritesAdd, check, favorite})
        QVERIFY(!command->isEnabled());

    // The space shows that the ID is encoded for the address: it must arrive as %20. The command
    // is started from the menu, which has to lead to the same lookup as Enter.
    typeUserId(window, QStringLiteral("menu user"));
    f.clearCalls();
    window.menus().toolsCheck->trigger();
    f.finishFrontLoad();
    QCOMPARE(f.browser(BidderTab)->navigations().size(), 1);
    QVERIFY(f.browser(BidderTab)->navigations().constFirst().contains(
        QLatin1String("userid=menu%20user&")));
}

void TestMainWindow::blankUserIdIsNoUserId_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << QStringLiteral("   ");
    // The no-break space is outside ASCII, so a test for ordinary spaces alone would take this
    // text for a user ID.
    QTest::newRow("tab and no-break space") << QStringLiteral("\t\u00a0");
}

// Tries the blank text through the commands, through Enter and through the lookup itself. None of
// them may load a page or remember an entry.
void TestMainWindow::blankUserIdIsNoUserId()
{
    QFETCH(QString, typed);
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    f.clearCalls();

    window.topBand().userIdBox->setFocus();
    // Set directly rather than typed, because a Tab key sent to the box could move the focus
    // instead of entering a character.
    window.topBand().userIdBox->setEditText(typed);
    QAction *check = window.topBand().checkToolbar->actions().constFirst();
    QAction *favorite =
        window.topBand().mainToolbar->findChild<QAction *>(QStringLiteral("Favorite"));
    for (QAction *command :
         {window.menus().toolsCheck, window.menus().favoritesAdd, check, favorite})
        QVERIFY(!command->isEnabled());
    pressEnter(window);
    // Called directly because the disabled commands cannot reach it. The lookup has to refuse a
    // blank ID itself and not rely on its callers.
    part<LookupFlow>(window).lookUp();
    for (int tab = 0; tab < TabCount; ++tab)
        QVERIFY(f.browser(tab)->calls.isEmpty());
    QVERIFY(part<CheckedUserIds>(window).ids().isEmpty());
    QCOMPARE(window.topBand().userIdBox->count(), 0);
}

// The value is a list index or, for a check box, a Qt::CheckState, where 2 is checked. The
// addresses differ from those of the defaults only in the part the control decides.
void TestMainWindow::optionControlReloadsOnlyItsTab_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("expected");

    // Index 3 is the entry "1 Week" and becomes since=7. The address carries the value that
    // belongs to the entry, not its index.
    QTest::newRow("history")
        << "cmbHistory" << 3 << int(SellerTab)
        << cgi + "MfcISAPICommand=ViewListedItems&userid=u&include=0&since=7&sort=2&rows=25";
    // Index and sort code drift apart further down the list: 1 gives sort=2, while 7 gives
    // sort=10.
    QTest::newRow("seller sort")
        << "cmbSellerSortBy" << 7 << int(SellerTab)
        << cgi + "MfcISAPICommand=ViewListedItems&userid=u&include=0&since=-1&sort=10&rows=25";
    QTest::newRow("seller rows")
        << "cmbAuctionsPerPage" << 0 << int(SellerTab)
        << cgi + "MfcISAPICommand=ViewListedItems&userid=u&include=0&since=-1&sort=2&rows=0";
    QTest::newRow("bidder rows")
        << "cboBidderAuctionsPerPage" << 6 << int(BidderTab)
        << cgi + "MfcISAPICommand=ViewBidItems&userid=u&completed=0&all=1&rows=200&sort=2";
    QTest::newRow("bidder sort")
        << "cmbBidderSortBy" << 9 << int(BidderTab)
        << cgi + "MfcISAPICommand=ViewBidItems&userid=u&completed=0&all=1&rows=25&sort=16";
    QTest::newRow("completed")
        << "chkBidderCompletedItems" << 2 << int(BidderTab)
        << cgi + "MfcISAPICommand=ViewBidItems&userid=u&completed=1&all=1&rows=25&sort=2";
    // Checking this box turns all=1 into all=0, the opposite direction to the completed box, where
    // checking gives 1.
    QTest::newRow("only if high bidder")
        << "chkEvenIfNotHighBidder" << 2 << int(BidderTab)
        << cgi + "MfcISAPICommand=ViewBidItems&userid=u&completed=0&all=0&rows=25&sort=2";
    QTest::newRow("feedback per page")
        << "cmbFeedbackPerPage" << 2 << int(FeedbackTab) << cgi + "ViewFeedback&userid=u&items=100";
    QTest::newRow("feedback left per page") << "cmbFeedbackLeftPerPage" << 3 << int(FeedbackLeftTab)
                                            << cgi + "ViewFeedbackleft&userid=u&items=200";
    // With the box checked the tab leaves the marketplace for the filter page. Its address holds
    // no user ID, because the ID travels in the posted data.
    QTest::newRow("negative only") << "chkFeedbackNegOnly" << 2 << int(FeedbackTab)
                                   << "http://feedback.wendoverrobots.example/neg";
    QTest::newRow("negative only left") << "chkFeedbackLeftNegOnly" << 2 << int(FeedbackLeftTab)
                                        << "http://feedback.wendoverrobots.example/negleft";
}

// Changes one control with a user ID in the box and checks that its tab, and no other, asks for a
// new page.
void TestMainWindow::optionControlReloadsOnlyItsTab()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(int, tab);
    QFETCH(QString, expected);

    MainWindowFixture f;
    MainWindow &window = f.create();
    // Putting text in the box looks nothing up; only the change of the control below does.
    window.topBand().userIdBox->setEditText(QStringLiteral("u"));
    f.clearCalls();

    QObject *target = window.findChild<QObject *>(control);
    QVERIFY(target);
    // A control reports only a real change, so a new row needs a value other than the first-run
    // default. History, for example, starts at index 0 and is set to 3.
    if (auto *list = qobject_cast<QComboBox *>(target))
        list->setCurrentIndex(value);
    else
        qobject_cast<QCheckBox *>(target)->setCheckState(Qt::CheckState(value));

    // No load is finished here, so the Seller page from the start is still on its way. The tab of
    // the changed control loads at once all the same, even when it is out of sight.
    for (int i = 0; i < TabCount; ++i) {
        if (i == tab)
            QCOMPARE(f.browser(i)->navigations(), QStringList{expected});
        else
            QVERIFY2(f.browser(i)->calls.isEmpty(), qPrintable(QString::number(i)));
    }
    // The navigation list includes posted requests, so the address was compared above. The user ID
    // has to be checked in the body of the request.
    if (expected.contains(QLatin1String("wendoverrobots")))
        QCOMPARE(f.browser(tab)->calls.constFirst().postData, QByteArray("user=u"));
}

// Checks the negative-only box first without and then with a user ID. The box always controls
// whether the per-page list can be used, but it loads a page only when there is someone to look
// up.
void TestMainWindow::negativeOnlySwitching()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    const OptionRow &feedbackRow = window.tabs().lookupTab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = window.tabs().lookupTab(FeedbackLeftTab)->options();
    f.clearCalls();

    // With no user ID only the list changes.
    feedbackRow.negativeOnlyBox->setChecked(true);
    // The filter page takes no number of entries, so the per-page list is disabled as long as the
    // box is checked.
    QVERIFY(!feedbackRow.perPageBox->isEnabled());
    feedbackRow.negativeOnlyBox->setChecked(false);
    QVERIFY(feedbackRow.perPageBox->isEnabled());
    QVERIFY(f.browser(FeedbackTab)->calls.isEmpty());

    // The filter page follows the box: a lookup posts the filter request, not the page.
    window.topBand().userIdBox->setEditText(QStringLiteral("neg user"));
    feedbackLeftRow.negativeOnlyBox->setChecked(true);
    QVERIFY(!feedbackLeftRow.perPageBox->isEnabled());
    // Checking the box has already posted a request of its own. It is dropped here so that the
    // single call counted below is the one from the lookup.
    f.clearCalls();
    part<LookupFlow>(window).lookUp();
    f.finishFrontLoad();
    QCOMPARE(f.browser(FeedbackLeftTab)->calls.size(), 1);
    QCOMPARE(f.browser(FeedbackLeftTab)->calls.constFirst().operation, QStringLiteral("post"));
    QCOMPARE(f.browser(FeedbackLeftTab)->calls.constFirst().postData, QByteArray("user=neg user"));
    // The two feedback tabs have separate boxes. This one is unchecked, so its tab loads the
    // ordinary page in the same lookup.
    QCOMPARE(f.browser(FeedbackTab)->calls.constFirst().operation, QStringLiteral("navigate"));
}

// The filter page is the answer to a posted request, so a navigation command that ends there has
// to be followed by a new post. The command only sets a flag; the post is decided when the load
// finishes.
void TestMainWindow::filterPageIsPostedAgainAfterNavigationCommand()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.topBand().userIdBox->setEditText(QStringLiteral("bob"));
    window.tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox->setChecked(true);
    FakeWebBrowser *feedback = f.browser(FeedbackTab);
    // Ends the load of the page that was posted when the box was checked, so the command below
    // starts from a finished filter page.
    feedback->finishLoad();
    // Navigation commands go to the tab in front, so the Feedback tab has to be there before Back
    // is used.
    window.tabs().setCurrentIndex(FeedbackTab);
    QCOMPARE(window.menus().navigateCurrentTab->text(), QStringLiteral("&Go to Feedback"));

    // Back lands on the filter page again: it is posted once more, and only once.
    Q_EMIT feedback->commandStateChanged(WebBrowser::NavigateBackCommand, true);
    f.clearCalls();
    part<Navigation>(window).onNavigateCommand(NavigationCommand::Back);
    QCOMPARE(feedback->calls.size(), 1);
    QCOMPARE(feedback->calls.constFirst().operation, QStringLiteral("back"));
    // The flag is set by the command but nothing is posted yet, because where the command leads is
    // known only after the load.
    QVERIFY(part<LookupPages>(window).repostPending(FeedbackTab));
    // The fake browser's location is still the filter page, so the end of this load triggers the
    // second call, the post.
    feedback->finishLoad();
    QCOMPARE(feedback->calls.size(), 2);
    QCOMPARE(feedback->calls.at(1).operation, QStringLiteral("post"));
    QCOMPARE(feedback->calls.at(1).postData, QByteArray("user=bob"));
    // The posted page finishing must not lead to another post. Otherwise the end of one request
    // would start the next without end.
    feedback->finishLoad();
    QCOMPARE(feedback->calls.size(), 2);

    // A marketplace page after a command is left alone, and the flag is cleared.
    f.clearCalls();
    part<Navigation>(window).onNavigateCommand(NavigationCommand::Stop);
    // The location has to be set before the load ends, because the address at that moment decides
    // between posting again and leaving the page alone.
    feedback->setLocation(cgi + QStringLiteral("ViewFeedback&userid=bob&items=25"));
    feedback->finishLoad();
    // The one call is the stop command itself, so nothing was posted after it.
    QCOMPARE(feedback->calls.size(), 1);
    QVERIFY(!part<LookupPages>(window).repostPending(FeedbackTab));
}

// Checks the link's underline and the address it opens. The underline appears under the pointer
// and has to go when the pointer reaches a neighbouring label or the tab bar.
void TestMainWindow::creditLinkOpensFilterHomePage()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QLabel *link = window.tabs().lookupTab(FeedbackLeftTab)->options().creditLink;
    window.tabs().setCurrentIndex(FeedbackLeftTab);
    // Sends the move event straight to the widget, so the result does not depend on where the real
    // pointer is.
    auto pointerOver = [](QWidget *widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    pointerOver(link);
    QVERIFY(link->font().underline());
    QTest::mouseClick(link, Qt::LeftButton);
    // The address goes to the fixture's shell, which records it, so no real browser opens during
    // the test.
    QCOMPARE(f.shell.openedUrls, QStringList{"http://www.wendoverrobots.example"});
    // The label next to the link takes the underline away, since nothing here tells the link that
    // the pointer has left.
    pointerOver(window.tabs().lookupTab(FeedbackLeftTab)->options().courtesyLabel);
    QVERIFY(!link->font().underline());
    pointerOver(window.tabs().lookupTab(FeedbackTab)->options().creditLink);
    // Leaving upwards reaches the tab bar without crossing a label, so entering the bar has to
    // clear the underline as well.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(window.tabs().widget()->tabBar(), &enter);
    QVERIFY(!window.tabs().lookupTab(FeedbackTab)->options().creditLink->font().underline());
}

// Loads two favorites, adds a third and leaves through the menu. The changed list must be on disk
// by the time the program asks to end.
void TestMainWindow::closingSavesFavoritesAndEndsProgram()
{
    MainWindowFixture f;
    {
        // The file must be closed before the window is built, which the block ensures. Its text
        // has bare line feeds and no line end after the last name, so the saved form can be told
        // from the loaded one.
        QFile file(QDir(f.folder.path()).filePath(QStringLiteral("Favorites.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alice\nbob");
    }
    MainWindow &window = f.create();
    window.show();
    QCOMPARE(part<FavoritesStorage>(window).favorites().count(), 2);
    part<FavoritesStorage>(window).favorites().add(QStringLiteral("carol"));
    QSignalSpy ended(&window, &MainWindow::programEndRequested);
    window.menus().fileExit->trigger();
    QCOMPARE(ended.size(), 1);

    QFile file(QDir(f.folder.path()).filePath(QStringLiteral("Favorites.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is written anew in one form: each name, the last one included, ends in a carriage
    // return and a line feed.
    QCOMPARE(file.readAll(), QByteArray("alice\r\nbob\r\ncarol\r\n"));
}

void TestMainWindow::unreadableFavoritesFileIsNotOverwritten_data()
{
    QTest::addColumn<QString>("added");
    QTest::newRow("nothing added: nothing to tell") << QString();
    QTest::newRow("an addition is not kept: the user is told") << "alice";
}

// When the favorites cannot be read, the list starts empty, and saving it would replace names the
// user still has. The window must leave the file alone and speak up only if an addition is lost.
void TestMainWindow::unreadableFavoritesFileIsNotOverwritten()
{
    QFETCH(QString, added);

    MainWindowFixture f;
    // A folder in the file's place stands for a file that cannot be read.
    QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("Favorites.txt")));
    MainWindow &window = f.create();
    QCOMPARE(part<FavoritesStorage>(window).favorites().count(), 0);
    if (!added.isEmpty())
        part<FavoritesStorage>(window).favorites().add(added);
    QSignalSpy ended(&window, &MainWindow::programEndRequested);

    QString told;
    // Keeps the text of the message before closing it. The label is found by the object name
    // QMessageBox gives to its main text.
    ModalAnswerer answerer([&told](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            told = label->text();
        modal->close();
    });
    // Has to happen before close(): a modal message runs its own event loop, so close() does not
    // return until something answers it.
    answerer.arm();
    window.close();

    // The failed save does not keep the program open. It is asked to end whether or not a message
    // was shown.
    QCOMPARE(ended.size(), 1);
    QVERIFY(QFileInfo(QDir(f.folder.path()).filePath(QStringLiteral("Favorites.txt"))).isDir());
    QCOMPARE(answerer.answered(), !added.isEmpty());
    if (!added.isEmpty())
        QVERIFY2(told.contains(QLatin1String("Favorites.txt")) &&
                     told.contains(QLatin1String("not saved")),
                 qPrintable(told));
}

// The rows vary which window has the addition and which one closes last, because the window that
// saves last could write a list without the other's names.
void TestMainWindow::everyMainWindowKeepsEveryFavorite_data()
{
    QTest::addColumn<QStringList>("addedInFirst");
    QTest::addColumn<QStringList>("addedInSecond");
    QTest::addColumn<bool>("secondClosesFirst");

    const QStringList none;
    const QStringList bob{QStringLiteral("bob")};
    const QStringList carol{QStringLiteral("carol")};
    QTest::newRow("added in the second, which closes first") << none << bob << true;
    QTest::newRow("added in the second, which closes last") << none << bob << false;
    QTest::newRow("added in the first, which closes first") << bob << none << false;
    QTest::newRow("added in both") << bob << carol << true;
}

// Two windows work on one favorites file in the same program. Whatever the closing order, the file
// must end up with the names from both.
void TestMainWindow::everyMainWindowKeepsEveryFavorite()
{
    QFETCH(QStringList, addedInFirst);
    QFETCH(QStringList, addedInSecond);
    QFETCH(bool, secondClosesFirst);

    MainWindowFixture f;
    {
        QFile file(QDir(f.folder.path()).filePath(QStringLiteral("Favorites.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alice\r\n");
    }
    MainWindow &first = f.create();
    // The test owns this window. It is declared after the fixture, so it is destroyed before it.
    std::unique_ptr<MainWindow> second = f.createAnother();
    for (const QString &userId : addedInFirst)
        part<FavoritesStorage>(first).favorites().add(userId);
    for (const QString &userId : addedInSecond)
        part<FavoritesStorage>(*second).favorites().add(userId);

    // Closing one window ends the program, and the others are closed after it.
    if (secondClosesFirst) {
        second->close();
        first.close();
    } else {
        first.close();
        second->close();
    }

    // The order is that of the additions, not that of the closing. In the last row the second
    // window closes first, yet the file must read alice, bob, carol.
    QByteArray expected("alice\r\n");
    for (const QString &userId : addedInFirst + addedInSecond)
        expected += userId.toLatin1() + "\r\n";
    QFile file(QDir(f.folder.path()).filePath(QStringLiteral("Favorites.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
}

// When the program folder cannot take the file, the favorites belong in the user's data folder.
// The test checks the path that was chosen and then that a save really arrives there.
void TestMainWindow::favoritesOfAReadOnlyInstallationGoToUserData()
{
    // Test mode makes QStandardPaths return separate folders. It must be on before the path is
    // asked for, because the folder is deleted below and would otherwise be the user's own.
    QStandardPaths::setTestModeEnabled(true);
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Removes what an earlier, interrupted run may have left, since old favorites would be loaded
    // and saved along with the new one.
    QDir(dataFolder).removeRecursively();
    MainWindowFixture f;
    // A folder that cannot be written to, as for a system-wide installation.
    f.programFolder = f.folder.filePath(QStringLiteral("missing/program"));
    MainWindow &window = f.create();
    // Compares the folder that holds the file, with both sides made absolute so that a difference
    // in notation does not count.
    QCOMPARE(QFileInfo(part<FavoritesStorage>(window).path()).absolutePath(),
             QDir(dataFolder).absolutePath());

    part<FavoritesStorage>(window).favorites().add(QStringLiteral("kept"));
    window.close();
    QFile saved(QDir(dataFolder).filePath(QStringLiteral("Favorites.txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The data folder was deleted at the start, so the file can only exist if the program made the
    // folder again.
    QCOMPARE(saved.readAll(), QByteArray("kept\r\n"));
    QDir(dataFolder).removeRecursively();
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
