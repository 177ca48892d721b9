/*
 * Checks how the main window changes with the tab in front: captions, tab stops, page loads and
 * menu keys. Each test builds its own MainWindowFixture and window for each data row, brings a tab
 * to the front and then examines the real widgets, so no row depends on what another left behind.
 * Qt Test fills the tables from the _data functions and runs the function of the same name once
 * per row. The keyboard tests also wait for the window to become active, because they send keys to
 * whichever widget has the focus.
 */
#include "BrowserTab.h"
#include "LookupTab.h"
#include "MainWindowFixture.h"
#include "StatusPanels.h"
#include "WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// What follows the tab in front: status text, menu captions, access letters, the visible
// marker and the tab order.
class TestTabSet final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchTo_data();
    void switchTo();
    void homeTabLoadsTheSiteOnlyFromTheWelcomePage();
    void tabStaysOnTheFrontTab_data();
    void tabStaysOnTheFrontTab();
    void menuTitleKeysOpenTheirMenus_data();
    void menuTitleKeysOpenTheirMenus();
};

// The access letter of the sort labels moves with the tab: the Bidder row expects it on the bidder
// label (S&ort:) only, the Home row on the seller label only, and the two feedback rows on
// neither. Column names and types must match the QFETCH lines in switchTo().
void TestTabSet::switchTo_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("printItem");
    QTest::addColumn<QString>("goItem");
    QTest::addColumn<QString>("refreshItem");
    QTest::addColumn<QString>("sellerSort");
    QTest::addColumn<QString>("bidderSort");
    QTest::addColumn<QString>("feedbackLeftNegOnly");
    QTest::addColumn<QString>("tabStopBox"); // an option control that must be a tab stop

    QTest::newRow("Bidder") << int(BidderTab) << "Bidder History Tab"
                            << "&Print Bidder History"
                            << "&Go to Bidder History"
                            << "Refre&sh Bidder History Tab"
                            << "Sort:"
                            << "S&ort:"
                            << "Negative and Neutral Only"
                            << "cmbBidderSortBy";
    QTest::newRow("Feedback") << int(FeedbackTab) << "Feedback Tab"
                              << "&Print Feedback Received"
                              << "&Go to Feedback"
                              << "Refre&sh Feedback Tab"
                              << "Sort:"
                              << "Sort:"
                              << "Negative and Neutral Only"
                              << "cmbFeedbackPerPage";
    // The y is an access letter only while this page is in front; the other rows expect the same
    // caption without the ampersand.
    QTest::newRow("Feedback left") << int(FeedbackLeftTab) << "Feedback Left for Others Tab"
                                   << "&Print Feedback Left for Others"
                                   << "&Go to Feedback Left for Others"
                                   << "Refre&sh Feedback Left for Others Tab"
                                   << "Sort:"
                                   << "Sort:"
                                   << "Negative and Neutral Onl&y"
                                   << "cmbFeedbackLeftPerPage";
    QTest::newRow("Home") << int(HomeTab) << "eBay Home Tab"
                          << "Print eBay Home Page Tab"
                          << "&eBay Home Page"
                          << "Refre&sh eBay Home Page Tab"
                          << "S&ort:"
                          << "Sort:"
                          << "Negative and Neutral Only"
                          << "";
}

void TestTabSet::switchTo()
{
    QFETCH(int, tab);
    QFETCH(QString, status);
    QFETCH(QString, printItem);
    QFETCH(QString, goItem);
    QFETCH(QString, refreshItem);
    QFETCH(QString, sellerSort);
    QFETCH(QString, bidderSort);
    QFETCH(QString, feedbackLeftNegOnly);
    QFETCH(QString, tabStopBox);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    window.tabs().setCurrentIndex(tab);

    QCOMPARE(findPart<StatusPanels>(window)->panelText(0), status);
    QCOMPARE(window.menus().filePrint->text(), printItem);
    QCOMPARE(window.menus().navigateCurrentTab->text(), goItem);
    QCOMPARE(window.menus().navigateRefreshCurrent->text(), refreshItem);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblSortBy"))->text(), sellerSort);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblBidderSortBy"))->text(), bidderSort);
    QCOMPARE(window.tabs().lookupTab(FeedbackLeftTab)->options().negativeOnlyBox->text(),
             feedbackLeftNegOnly);
    // isVisibleTo() takes hidden parents into account, so a marker on a page that the tab widget
    // has hidden counts as not visible.
    for (int i = 0; i < TabCount; ++i)
        QCOMPARE(window.tabs().tab(i)->marker()->isVisibleTo(&window), i == tab);

    // Tab never reaches the option controls of hidden pages.
    const QStringList others = {"cmbHistory", "cmbBidderSortBy", "cmbFeedbackPerPage",
                                "cmbFeedbackLeftPerPage"};
    for (const QString &name : others) {
        auto *box = window.findChild<QComboBox *>(name);
        QVERIFY2(box, qPrintable(name));
        // Only the Tab bit is compared. Qt::StrongFocus is 11, of which the mask leaves 1, the
        // value of Qt::TabFocus; Qt::ClickFocus is 2 and leaves 0. In the Bidder row
        // cmbBidderSortBy must give 1 and the other three boxes 0.
        QCOMPARE(box->focusPolicy() & Qt::TabFocus, name == tabStopBox ? Qt::TabFocus : 0);
    }
    const bool bidderStop =
        window.tabs().tab(BidderTab)->browser()->widget()->focusPolicy() & Qt::TabFocus;
    QCOMPARE(bidderStop, tab == BidderTab);
}

// The first visit to Home must navigate exactly once, and a return must leave the browser alone
// when it already shows the site. The recorded calls are cleared twice: first so that start-up
// loads do not count, then so that the first visit does not.
void TestTabSet::homeTabLoadsTheSiteOnlyFromTheWelcomePage()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    f.finishAllLoads();
    f.clearCalls();
    QTabWidget *tabs = window.tabs().widget();

    tabs->setCurrentIndex(HomeTab);
    QCOMPARE(f.browser(HomeTab)->navigations(), QStringList{"http://www.ebay.com"});
    QCOMPARE(window.findChild<QCheckBox *>(QStringLiteral("chkEvenIfNotHighBidder"))->text(),
             QStringLiteral("Only if high bidder"));
    f.browser(HomeTab)->setLocation(QStringLiteral("http://www.ebay.com/"), QStringLiteral("eBay"));
    f.clearCalls();

    tabs->setCurrentIndex(SellerTab);
    tabs->setCurrentIndex(HomeTab);
    QVERIFY(f.browser(HomeTab)->calls.isEmpty());
}

void TestTabSet::tabStaysOnTheFrontTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("backward");

    for (int tab = 0; tab < TabCount; ++tab) {
        QTest::addRow("Tab on tab %d", tab) << tab << false;
        QTest::addRow("Shift+Tab on tab %d", tab) << tab << true;
    }
}

// Moves the focus with real key presses, starting in the user ID box. Each press must land outside
// the tab set, on the tab bar or inside the front page, and by the end the walk must have visited
// every keyboard control of that page.
void TestTabSet::tabStaysOnTheFrontTab()
{
    QFETCH(int, tab);
    QFETCH(bool, backward);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTabWidget *tabs = window.tabs().widget();
    tabs->setCurrentIndex(tab);
    QWidget *page = window.tabs().tab(tab);
    QWidget *browser = window.tabs().browser(tab)->widget();

    // Every control of the front page that takes the keyboard, its browser among them.
    QSet<QWidget *> unreached;
    // findChildren() goes down all levels and so returns the browser's inner widgets too. They are
    // left out because the browser counts as a single stop.
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) &&
            (widget == browser || !browser->isAncestorOf(widget)))
            unreached.insert(widget);
    }
    // Without this check an empty set would let the test pass with nothing reached.
    QVERIFY(unreached.contains(browser));

    window.topBand().userIdBox->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(window.topBand().userIdBox->hasFocus());
    QStringList walk;
    // The twelve presses must cover the stops outside the page as well as the page's own. If a
    // page gains controls, this number may have to grow, or some stay unreached and the test
    // fails.
    for (int press = 0; press < 12; ++press) {
        QWidget *from = QApplication::focusWidget();
        QVERIFY(from);
        // Qt reports Shift+Tab as Key_Backtab, so the backward walk sends that key.
        if (backward)
            QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(from, Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // Noted before the checks, so that a failure message ends with the widget that broke the
        // rule.
        walk << focused->objectName() + QLatin1Char('/') +
                    QString::fromLatin1(focused->metaObject()->className());
        QCOMPARE(tabs->currentIndex(), tab);
        // isAncestorOf() is false for the widget itself, so focus on the bare page container is
        // refused while focus on a control inside it is allowed.
        const bool onTheTabSet = tabs->isAncestorOf(focused);
        const bool allowed =
            !onTheTabSet || focused == tabs->tabBar() || page->isAncestorOf(focused);
        QVERIFY2(allowed, qPrintable(walk.join(QLatin1String(" > "))));
        // A label (such as the loading marker) does nothing with the keyboard: no dead stops.
        QVERIFY2(!focused->inherits("QLabel"), qPrintable(walk.join(QLatin1String(" > "))));
        unreached.remove(focused);
    }
    QVERIFY2(unreached.isEmpty(), qPrintable(walk.join(QLatin1String(" > "))));
}

void TestTabSet::menuTitleKeysOpenTheirMenus_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("key");

    // Menus are found by object name. Each pair is tried on every tab, because the access letters
    // in use change with the page.
    const std::pair<const char *, Qt::Key> titles[] = {
        {"mnuFile", Qt::Key_F},  {"mnuEdit", Qt::Key_E},    {"mnuNavigate", Qt::Key_N},
        {"mnuTools", Qt::Key_T}, {"mnuOptions", Qt::Key_O}, {"mnuHelp", Qt::Key_H}};
    for (int tab = 0; tab < TabCount; ++tab) {
        for (const auto &[menu, key] : titles)
            QTest::addRow("%s on tab %d", menu, tab)
                << tab << QString::fromLatin1(menu) << int(key);
    }
}

void TestTabSet::menuTitleKeysOpenTheirMenus()
{
    QFETCH(int, tab);
    QFETCH(QString, menu);
    QFETCH(int, key);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabs().setCurrentIndex(tab);
    window.topBand().userIdBox->setFocus(Qt::OtherFocusReason);
    QMenu *expected = window.menuBar()->findChild<QMenu *>(menu);
    QVERIFY(expected);

    // A letter that a control of the page claims too is ambiguous to Qt, and each press may then
    // go to a different claimant. Two presses show that the menu answers each time.
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY2(expected->isVisible(), qPrintable(QStringLiteral("press %1").arg(press + 1)));
        QCOMPARE(window.tabs().currentIndex(), tab);
        expected->hide();
        QTRY_VERIFY(!expected->isVisible());
        // Clears the title selected in the menu bar; with the focus back in the user ID box, the
        // second press starts from the same state as the first.
        window.menuBar()->setActiveAction(nullptr);
        window.topBand().userIdBox->setFocus(Qt::OtherFocusReason);
    }
}

QTEST_MAIN(TestTabSet)
#include "tst_tabset.moc"
