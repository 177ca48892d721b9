/*
 * Drives the main window over fake browsers and checks which operations each browser recorded. A
 * test builds its own fixture and window, brings the tabs into the wanted state, and in nearly
 * every case clears the recorded calls just before the action, so that what is left comes from
 * that action alone. Menu items, toolbar buttons, key presses, drops and signals sent from a fake
 * browser serve as input. The results are read from the fakes' call lists, the address box, the
 * tab in front and the lookup pages' re-post flags.
 */
#include "BrowserTab.h"
#include "LookupFlow.h"
#include "LookupPages.h"
#include "LookupTab.h"
#include "MainWindowFixture.h"
#include "ModalAnswerer.h"
#include "Navigation.h"
#include "WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

// The navigation commands on the tab in front, with the fake browsers.
class TestNavigation final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs each private slot as a test. A slot ending in _data is no test itself: it runs
    // before the slot of the same name and fills the table whose rows that test is repeated for.
    void commandOnEachTab_data();
    void commandOnEachTab();
    void backAndForwardFollowTheBrowser();
    void refreshAllPostsEachFilterPageAgain_data();
    void refreshAllPostsEachFilterPageAgain();
    void printAllWithoutDialogBidderFirst();
    void printAllWithoutAPrinterSaysSo();
    void helpWithoutAViewerOpensInTheHomeTab();
    void goCompletesTheAddress();
    void droppedTextReplacesTheAddress_data();
    void droppedTextReplacesTheAddress();
    void typedAddressOutlivesCompletedLoads_data();
    void typedAddressOutlivesCompletedLoads();
    void tabToolbars_data();
    void tabToolbars();
    void pageWindowsOpenInHome_data();
    void pageWindowsOpenInHome();
};

// Each row names a tab, the toolbar key clicked there, the one operation its browser should record
// and whether the tab's re-post flag should end up set.
void TestNavigation::commandOnEachTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("operation"); // on the tab's browser; empty: nothing
    // True just for the filter tabs' rows. The flag is expected even where the browser itself gets
    // no call.
    QTest::addColumn<bool>("repost");

    QTest::newRow("Seller Stop") << int(SellerTab) << "Stop"
                                 << "stop" << false;
    QTest::newRow("Bidder Refresh") << int(BidderTab) << "Refresh"
                                    << "refresh" << false;
    // The fake has not announced that it can go back, so the click must not reach the browser.
    QTest::newRow("Seller Back without history") << int(SellerTab) << "Back"
                                                 << "" << false;
    // There is no history here either, so no operation is expected, but the flag must still be
    // set: it may not depend on the browser having been called.
    QTest::newRow("Feedback Back sets the re-post flag") << int(FeedbackTab) << "Back"
                                                         << "" << true;
    QTest::newRow("Feedback left Stop sets it too") << int(FeedbackLeftTab) << "Stop"
                                                    << "stop" << true;
    QTest::newRow("Home Print with dialog") << int(HomeTab) << "Print"
                                            << "print" << false;
    // The test compares the operation and not the address, so both Home rows expect the same word
    // although their targets differ.
    QTest::newRow("Seller Home reloads the lookup") << int(SellerTab) << "Home"
                                                    << "navigate" << false;
    QTest::newRow("Home Home loads the site") << int(HomeTab) << "Home"
                                              << "navigate" << false;
}

// Clicks one toolbar button and checks three things: the call on the tab's own browser, the
// re-post flags of both filter tabs, and that the four other browsers stayed untouched.
void TestNavigation::commandOnEachTab()
{
    QFETCH(int, tab);
    QFETCH(QString, command);
    QFETCH(QString, operation);
    QFETCH(bool, repost);

    MainWindowFixture f;
    MainWindow &window = f.create();
    // The user ID is entered before the tab comes to the front, so that a lookup tab has a member
    // to load a page for.
    window.topBand().userIdBox->setEditText(QStringLiteral("abc"));
    window.tabs().setCurrentIndex(tab);
    // Loads begun by the setup are completed and then forgotten. Without the clearing, their calls
    // would be counted with that of the button.
    f.finishAllLoads();
    f.clearCalls();

    // The button of the tab's own toolbar, as the user clicks it.
    QAction *button = window.tabs().tab(tab)->toolbar()->findChild<QAction *>(command);
    // QVERIFY leaves the test on failure, so a missing button is reported here and not
    // dereferenced on the next line.
    QVERIFY(button);
    button->trigger();
    const QList<FakeWebBrowser::Call> &calls = f.browser(tab)->calls;
    if (operation.isEmpty()) {
        QVERIFY(calls.isEmpty());
    } else {
        // The size is compared first because constFirst() needs a list with at least one entry.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.constFirst().operation, operation);
        if (operation == QLatin1String("print"))
            QCOMPARE(calls.constFirst().printOption, int(WebBrowser::PromptUser));
    }
    // Both flags are checked in every row. For "Feedback Back" the first must be true and the
    // second false, which shows that the flag belongs to one tab and does not spill over to the
    // other.
    QCOMPARE(part<LookupPages>(window).repostPending(FeedbackTab), repost && tab == FeedbackTab);
    QCOMPARE(part<LookupPages>(window).repostPending(FeedbackLeftTab),
             repost && tab == FeedbackLeftTab);
    for (int other = 0; other < TabCount; ++other) {
        if (other != tab)
            QVERIFY(f.browser(other)->calls.isEmpty());
    }
}

// Back and Forward must act only when the browser has announced that it can. Both items are
// triggered in each round, and exactly one of them may get through.
void TestNavigation::backAndForwardFollowTheBrowser()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.tabs().setCurrentIndex(BidderTab);
    f.clearCalls();
    FakeWebBrowser *bidder = f.browser(BidderTab);

    // Only Back is announced, so the Forward trigger below must leave no call.
    Q_EMIT bidder->commandStateChanged(WebBrowser::NavigateBackCommand, true);
    window.menus().navigateBack->trigger();
    window.menus().navigateForward->trigger();
    QCOMPARE(bidder->calls.size(), 1);
    QCOMPARE(bidder->calls.constFirst().operation, QStringLiteral("back"));

    // Now the states are swapped: Forward is on and Back is withdrawn, which shows that an
    // announcement can also be taken back. The first round's call is cleared, so the count of one
    // covers this round alone.
    Q_EMIT bidder->commandStateChanged(WebBrowser::NavigateForwardCommand, true);
    Q_EMIT bidder->commandStateChanged(WebBrowser::NavigateBackCommand, false);
    bidder->clearCalls();
    window.menus().navigateBack->trigger();
    window.menus().navigateForward->trigger();
    QCOMPARE(bidder->calls.size(), 1);
    QCOMPARE(bidder->calls.constFirst().operation, QStringLiteral("forward"));
}

// The tab in front matters because it gets a second post if it is a filter tab. Seller History
// covers the case where neither filter tab is in front.
void TestNavigation::refreshAllPostsEachFilterPageAgain_data()
{
    QTest::addColumn<int>("front");
    QTest::newRow("Feedback Received in front") << int(FeedbackTab);
    QTest::newRow("Feedback Left in front") << int(FeedbackLeftTab);
    QTest::newRow("Seller History in front") << int(SellerTab);
}

// Refresh All must repeat the filter forms with the member they were made for, even when another
// user ID has been typed since.
void TestNavigation::refreshAllPostsEachFilterPageAgain()
{
    QFETCH(int, front);
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.topBand().userIdBox->setEditText(QStringLiteral("abc"));
    // The lookup is made for abc before the filters are switched on, so that both filter pages
    // belong to that member.
    part<LookupFlow>(window).lookUp();
    window.tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox->setChecked(true);
    window.tabs().lookupTab(FeedbackLeftTab)->options().negativeOnlyBox->setChecked(true);
    // The abc pages must be in before the user ID changes, or the later check for abc would not
    // show which member a finished page keeps.
    f.finishAllLoads();
    window.tabs().setCurrentIndex(front);
    // Typed since: the filter pages still show abc.
    window.topBand().userIdBox->setEditText(QStringLiteral("zed"));
    f.finishAllLoads();
    f.clearCalls();

    window.menus().navigateRefreshAll->trigger();
    // Completing the loads is part of the action here: the extra post of the tab in front comes
    // only after its first page has arrived.
    f.finishAllLoads();
    // These tabs show ordinary pages without a form, so one plain refresh is enough, also when
    // Seller is in front.
    for (int tab : {SellerTab, BidderTab, HomeTab}) {
        QCOMPARE(f.browser(tab)->calls.size(), 1);
        QCOMPARE(f.browser(tab)->calls.constFirst().operation, QStringLiteral("refresh"));
    }
    // A filter page came from a form: each tab posts its own form again, for its member. The
    // tab in front, which the command acted on, posts once more when that page is in.
    const QString filter = QStringLiteral("http://feedback.wendoverrobots.example/");
    const QList<std::pair<int, QString>> posted{
        {FeedbackTab, filter + QLatin1String("neg")},
        {FeedbackLeftTab, filter + QLatin1String("negleft")}};
    for (const auto &[tab, address] : posted) {
        const QList<FakeWebBrowser::Call> &calls = f.browser(tab)->calls;
        // With FeedbackTab in front it records two posts and FeedbackLeftTab one. With SellerTab
        // in front both record one.
        QCOMPARE(calls.size(), tab == front ? 2 : 1);
        for (const FakeWebBrowser::Call &call : calls) {
            QCOMPARE(call.operation, QStringLiteral("post"));
            QCOMPARE(call.address, address);
            // The box says zed by now, so finding abc shows that the member comes from the page's
            // own form and not from the box. The post data is printed if the check fails.
            QVERIFY2(call.postData.contains("abc"), call.postData.constData());
        }
    }
}

// Print All sends every tab's page to the printer once, with no print dialog, and one page at a
// time.
void TestNavigation::printAllWithoutDialogBidderFirst()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    f.finishAllLoads();
    f.clearCalls();
    window.menus().filePrintAll->trigger();
    // The pages go out one after the other, Bidder first.
    QCOMPARE(f.browser(BidderTab)->calls.size(), 1);
    // An empty list for Seller straight after the trigger shows that the remaining pages wait for
    // their turn and are not sent within the same call.
    QVERIFY(f.browser(SellerTab)->calls.isEmpty());
    // QTRY_COMPARE keeps the event loop running until the value matches or the time is up, which
    // lets the waiting pages go out. The loop below counts on Home being the last of them.
    QTRY_COMPARE(f.browser(HomeTab)->calls.size(), 1);
    for (int tab = 0; tab < TabCount; ++tab) {
        QCOMPARE(f.browser(tab)->calls.size(), 1);
        // The single Print command expects PromptUser instead; a dialog for each of the five pages
        // is what this option avoids.
        QCOMPARE(f.browser(tab)->calls.constFirst().printOption, int(WebBrowser::DontPromptUser));
    }
}

// Without a printer, Print All must stop at the first page, give one message that points to the
// way out, and leave nothing behind that hinders the next run.
void TestNavigation::printAllWithoutAPrinterSaysSo()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    f.finishAllLoads();
    // All the browsers lack a printer, so the outcome does not depend on which page is tried
    // first.
    for (int tab = 0; tab < TabCount; ++tab)
        f.browser(tab)->setPrinterMissing(true);
    f.clearCalls();

    // The lambda writes to this string by reference, so it is declared before the answerer and
    // outlives it.
    QString said;
    ModalAnswerer answerer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            said = box->text();
        ModalAnswerer::clickButton(modal, QStringLiteral("OK"));
    });
    // Armed before the trigger, because a modal box waits for an answer and the test could not go
    // on to give one afterwards.
    answerer.arm();
    window.menus().filePrintAll->trigger();
    QTRY_VERIFY(answerer.answered());
    QVERIFY2(said.contains(QLatin1String("No printer is set up")), qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("File > Print")), qPrintable(said));
    // Said once, not once per page; the pages after the first are not tried.
    QTest::qWait(100);
    // The calls are added up over all tabs: one in total means that the first page was tried and
    // the others were left alone.
    int tried = 0;
    for (int tab = 0; tab < TabCount; ++tab)
        tried += int(f.browser(tab)->calls.size());
    QCOMPARE(tried, 1);
    // The next Print All starts afresh.
    for (int tab = 0; tab < TabCount; ++tab)
        f.browser(tab)->setPrinterMissing(false);
    // The calls are not cleared here. Home had none from the failed run, so the one it gets now
    // shows that the second run went through to it.
    window.menus().filePrintAll->trigger();
    QTRY_COMPARE(f.browser(HomeTab)->calls.size(), 1);
}

// When the help file cannot be opened through the shell, it must be shown in the Home tab, and
// that tab must come to the front.
void TestNavigation::helpWithoutAViewerOpensInTheHomeTab()
{
    MainWindowFixture f;
    // Set before the window is created, so the failing shell is in place from the start.
    f.shell.openSucceeds = false;
    MainWindow &window = f.create();
    f.finishAllLoads();
    f.clearCalls();
    window.menus().helpContents->trigger();
    QCOMPARE(window.tabs().currentIndex(), int(HomeTab));
    const QStringList loads = f.browser(HomeTab)->navigations();
    // Checked first because constLast() needs a list with at least one entry.
    QVERIFY(!loads.isEmpty());
    // Only the end of the address is compared, which leaves open the folder the help file lies in.
    QVERIFY2(loads.constLast().endsWith(QLatin1String("Help/LookwellPro_help.htm")),
             qPrintable(loads.constLast()));
}

void TestNavigation::goCompletesTheAddress()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    window.tabs().setCurrentIndex(HomeTab);
    f.clearCalls();
    window.tabs().tab(HomeTab)->addressEdit()->setFocus();
    window.tabs().tab(HomeTab)->addressEdit()->setText(QStringLiteral("www.ebay.it"));
    QTest::keyClick(window.tabs().tab(HomeTab)->addressEdit(), Qt::Key_Return);
    // The whole list is compared, so a second navigation would fail the test as well.
    QCOMPARE(f.browser(HomeTab)->navigations(), QStringList{"http://www.ebay.it"});
}

// The two text rows drop at opposite ends and expect the same result: the old address is replaced,
// where a plain QLineEdit would insert the text at the drop position.
void TestNavigation::droppedTextReplacesTheAddress_data()
{
    QTest::addColumn<bool>("atStart"); // else at the end of the text
    QTest::addColumn<bool>("withText");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dropped before the text") << true << true << "www.ebay.de/shop";
    QTest::newRow("dropped after the text") << false << true << "www.ebay.de/shop";
    QTest::newRow("no text: the box stays") << false << false << "http://www.ebay.com/";
}

// Plays a drag onto the address box by sending its events directly, then checks that the box
// changed without the browser being told to load anything.
void TestNavigation::droppedTextReplacesTheAddress()
{
    QFETCH(bool, atStart);
    QFETCH(bool, withText);
    QFETCH(QString, expected);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    window.tabs().setCurrentIndex(HomeTab);
    QLineEdit *box = window.tabs().tab(HomeTab)->addressEdit();
    box->setText(QStringLiteral("http://www.ebay.com/"));
    f.clearCalls();

    // The drag events keep only a pointer to this object, so it has to live until the drop has
    // been delivered.
    QMimeData data;
    if (withText)
        data.setText(QStringLiteral("www.ebay.de/shop"));
    else
        data.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    // One pixel from the left edge lies before the text. Two pixels from the right edge lies after
    // it: in a box 400 wide that is x = 398.
    const QPoint at(atStart ? 1 : box->width() - 2, box->height() / 2);
    // Enter, move and drop follow each other as in a real drag. sendEvent() delivers at once, so
    // the box can be checked without waiting.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);

    QCOMPARE(box->text(), expected);
    QVERIFY(f.browser(HomeTab)->navigations().isEmpty());
    // Dropped text is the user's, like typed text: a page that completes keeps off it.
    if (withText) {
        // Completing a load is the moment when the box otherwise takes over the page's address, as
        // the next test shows.
        f.browser(HomeTab)->finishLoad();
        QCOMPARE(box->text(), expected);
    }
}

void TestNavigation::typedAddressOutlivesCompletedLoads_data()
{
    QTest::addColumn<QString>("release"); // how the user lets go of the box

    QTest::newRow("focus moves on") << "focus out";
    QTest::newRow("Go") << "Go";
}

// An address being typed must survive a load that completes meanwhile. Once the user lets go of
// the box, by Go or by moving the focus, completed loads may write to it again.
void TestNavigation::typedAddressOutlivesCompletedLoads()
{
    QFETCH(QString, release);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    // A widget has the keyboard focus only while its window is active, so the focus checks below
    // would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabs().setCurrentIndex(HomeTab);
    FakeWebBrowser *home = f.browser(HomeTab);
    // The location is set before the load completes, because completion is what brings it into the
    // box. This also proves that the box follows the page before any typing.
    home->setLocation(QStringLiteral("http://www.ebay.com/"));
    home->finishLoad();
    QLineEdit *box = window.tabs().tab(HomeTab)->addressEdit();
    QCOMPARE(box->text(), QStringLiteral("http://www.ebay.com/"));

    // The user starts typing; an automatic reload of the page completes meanwhile.
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // With everything selected, the first key replaces the old address; otherwise the new text
    // would be added to it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("www.ebay.co"));
    home->finishLoad();
    QCOMPARE(box->text(), QStringLiteral("www.ebay.co"));

    if (release == QLatin1String("Go")) {
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(home->navigations().last(), QStringLiteral("http://www.ebay.co"));
    } else {
        // The button gets the focus but is not clicked, so this row lets go of the box without any
        // navigation.
        window.tabs().tab(HomeTab)->goButton()->setFocus();
        QTRY_VERIFY(!box->hasFocus());
    }
    // From here on the box shows the page again.
    home->setLocation(QStringLiteral("http://www.ebay.com/sell.html"));
    home->finishLoad();
    QCOMPARE(box->text(), QStringLiteral("http://www.ebay.com/sell.html"));
}

// Gives each tab's toolbar by object name, with the tooltips of the two buttons whose wording
// changes from tab to tab.
void TestNavigation::tabToolbars_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("homeTooltip");
    QTest::addColumn<QString>("printTooltip");

    QTest::newRow("Seller") << int(SellerTab) << "tbToolbarSeller"
                            << "Seller History"
                            << "Print Seller History Tab";
    QTest::newRow("Bidder") << int(BidderTab) << "tbToolbarBidder"
                            << "Bidder History"
                            << "Print Bidder History Tab";
    QTest::newRow("Feedback") << int(FeedbackTab) << "tbToolbarFeedback"
                              << "Feedback Received"
                              << "Print Feedback Received Tab";
    QTest::newRow("Feedback left") << int(FeedbackLeftTab) << "tbToolbarFeedbackGiven"
                                   << "Feedback Left for Others"
                                   << "Print Feedback Left for Others Tab";
    QTest::newRow("Home") << int(HomeTab) << "tbToolbarHome"
                          << "eBay Home"
                          << "Print eBay Home Tab";
}

// Checks that all five toolbars hold the same keys in the same order, carry their tab's tooltips,
// and act on their own tab's browser.
void TestNavigation::tabToolbars()
{
    QFETCH(int, tab);
    QFETCH(QString, toolbar);
    QFETCH(QString, homeTooltip);
    QFETCH(QString, printTooltip);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.tabs().setCurrentIndex(tab);
    f.finishAllLoads();
    f.clearCalls();
    auto *bar = window.findChild<QToolBar *>(toolbar);
    QVERIFY(bar);
    const QList<QAction *> buttons = bar->actions();
    QStringList keys;
    for (const QAction *button : buttons)
        keys.append(button->objectName());
    // The positions used below rest on this comparison: 3 is Home, 4 is Refresh and 5 is Print.
    QCOMPARE(keys, (QStringList{"Back", "Forward", "Stop", "Home", "Refresh", "Print"}));
    QCOMPARE(buttons.at(3)->toolTip(), homeTooltip);
    QCOMPARE(buttons.at(5)->toolTip(), printTooltip);

    // A button sends its key as the command for the tab in front.
    buttons.at(4)->trigger();
    QCOMPARE(f.browser(tab)->calls.size(), 1);
    QCOMPARE(f.browser(tab)->calls.constFirst().operation, QStringLiteral("refresh"));
}

// Only the web address may open. The data: and view-source: rows expect no load at all.
void TestNavigation::pageWindowsOpenInHome_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a page of the web") << "http://www.ebay.com/help.html" << true;
    QTest::newRow("a document of its own") << "data:text/html,<script>x()</script>" << false;
    QTest::newRow("another page's source") << "view-source:http://www.ebay.com/" << false;
}

// A page that asks for a new window gets the Home tab instead, provided its address is accepted. A
// refused address must leave both Home's browser and the tab in front as they were.
void TestNavigation::pageWindowsOpenInHome()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    MainWindowFixture f;
    MainWindow &window = f.create();
    f.finishAllLoads();
    f.clearCalls();
    window.tabs().setCurrentIndex(SellerTab);
    // The signal is sent as if the page in the Seller tab had asked for a window.
    Q_EMIT f.browser(SellerTab)->newWindowRequested(address);
    const QStringList shown = f.browser(HomeTab)->navigations();
    // An empty string stands for no navigation, which avoids calling constLast() on an empty list
    // and lets one comparison serve both outcomes.
    QCOMPARE(shown.isEmpty() ? QString() : shown.constLast(), opens ? address : QString());
    QCOMPARE(window.tabs().currentIndex(), opens ? int(HomeTab) : int(SellerTab));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
