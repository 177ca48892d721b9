/*
 * Triggers the Edit menu's actions in a real window and checks where they land: in the focused
 * user ID box, on the page, or in the find bar of the current tab. The fixture's fake pages record
 * the calls they get, so a test clears that record, acts, and reads back the operation and the
 * text sent. Focus decides the target of the clipboard commands, so those tests wait for an active
 * window before they set it.
 */
#include "BrowserTab.h"
#include "EditCommands.h"
#include "FindBar.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

// The Edit menu: clipboard commands on the focused control or page, and the find bar.
class TestEditCommands final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipboardOnTheUserIdBox();
    void clipboardOnAPage();
    void findAsYouTypeWithCount();
    void findNotFoundAndEscape();
    void findOnEachTab_data();
    void findOnEachTab();
};

namespace {
// Searches the window's child objects, so the window must own an EditCommands; the result is used
// without a null check. The reference is good only while that window lives.
EditCommands &editCommands(MainWindow &window)
{
    return *window.findChild<EditCommands *>();
}
} // namespace

void TestEditCommands::clipboardOnTheUserIdBox()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    // A widget gets the keyboard focus only in an active window, so setFocus before this point
    // would not take effect yet.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const MainMenuActions &m = window.menus();
    QComboBox *box = window.topBand().userIdBox;
    box->setFocus();
    box->setEditText(QStringLiteral("seller42"));
    // Selects the first six characters, "seller" out of "seller42". Copy leaves the selection
    // alone, so the cut that follows takes the same six and leaves "42".
    box->lineEdit()->setSelection(0, 6);

    m.editCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("seller"));
    m.editCut->trigger();
    QCOMPARE(box->currentText(), QStringLiteral("42"));
    // Puts the cursor after "42". Pasting at the start would give "seller42" again, which could
    // not be told from a cut that never happened.
    box->lineEdit()->setCursorPosition(2);
    m.editPaste->trigger();
    QCOMPARE(box->currentText(), QStringLiteral("42seller"));
}

void TestEditCommands::clipboardOnAPage()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const MainMenuActions &m = window.menus();
    // Gives paste something to insert, so that a paste sent to the box by mistake would change its
    // "abc".
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    window.topBand().userIdBox->setEditText(QStringLiteral("abc"));
    f.browser(SellerTab)->widget()->setFocus();
    QVERIFY(f.browser(SellerTab)->hasFocus());
    // Drops the calls made while the window started, so that the checks below see only those of
    // the menu commands.
    f.clearCalls();

    m.editCut->trigger();
    m.editPaste->trigger();
    QVERIFY(f.browser(SellerTab)->calls.isEmpty());
    QCOMPARE(window.topBand().userIdBox->currentText(), QStringLiteral("abc"));
    m.editCopy->trigger();
    QCOMPARE(f.browser(SellerTab)->calls.size(), 1);
    QCOMPARE(f.browser(SellerTab)->calls.constFirst().operation, QStringLiteral("copy"));
}

void TestEditCommands::findAsYouTypeWithCount()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    FakeWebBrowser *page = f.browser(SellerTab);
    page->setMatchCount(7);
    f.clearCalls();

    window.menus().editFind->trigger();
    FindBar *bar = editCommands(window).findBar(SellerTab);
    QVERIFY(bar->isVisible());
    // The focus may arrive only after further events, so this check runs the event loop until it
    // holds or times out.
    QTRY_VERIFY(bar->searchField()->hasFocus());

    QTest::keyClicks(bar->searchField(), QStringLiteral("ab"));
    // The page is searched once per typed letter, first for "a" and then for "ab". The fake keeps
    // the search text in the call's address field.
    QCOMPARE(page->calls.size(), 2);
    QCOMPARE(page->calls.at(1).address, QStringLiteral("ab"));
    QTRY_COMPARE(bar->matchText(), QStringLiteral("1 of 7"));

    QTest::keyClick(bar->searchField(), Qt::Key_Return);
    QTRY_COMPARE(bar->matchText(), QStringLiteral("2 of 7"));
    QTest::keyClick(bar->searchField(), Qt::Key_F3);
    QTRY_COMPARE(bar->matchText(), QStringLiteral("3 of 7"));
    // Return and F3 each moved one match forward, from 1 to 2 to 3; Shift+Return goes back from 3
    // to 2.
    QTest::keyClick(bar->searchField(), Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(bar->matchText(), QStringLiteral("2 of 7"));
    QCOMPARE(page->calls.constLast().operation, QStringLiteral("find backward"));
    QVERIFY(!bar->notFound());
}

void TestEditCommands::findNotFoundAndEscape()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Each tab has its own find bar, so the tab must be chosen before Find is triggered and the
    // bar fetched for the same tab.
    window.tabs().setCurrentIndex(FeedbackTab);
    FakeWebBrowser *page = f.browser(FeedbackTab);
    page->setMatchCount(0);

    window.menus().editFind->trigger();
    FindBar *bar = editCommands(window).findBar(FeedbackTab);
    QTest::keyClicks(bar->searchField(), QStringLiteral("zzz"));
    QTRY_COMPARE(bar->matchText(), QStringLiteral("No matches"));
    QVERIFY(bar->notFound());

    // Emptying the field clears the state without asking the page for a count.
    bar->searchField()->clear();
    // Compared at once, without waiting: the text must be gone as soon as clear() returns.
    QCOMPARE(bar->matchText(), QString());
    QVERIFY(!bar->notFound());

    // Comes after the field was emptied, so that the single call counted below is the one made by
    // Escape.
    f.clearCalls();
    QTest::keyClick(bar->searchField(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QCOMPARE(page->calls.size(), 1); // the highlights are cleared
    QCOMPARE(page->calls.constFirst().address, QString());
    QTRY_VERIFY(page->hasFocus());
}

void TestEditCommands::findOnEachTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("opens");

    QTest::newRow("Seller") << int(SellerTab) << true;
    QTest::newRow("Bidder") << int(BidderTab) << true;
    QTest::newRow("Feedback left") << int(FeedbackLeftTab) << true;
    QTest::newRow("Home has none") << int(HomeTab) << false;
}

void TestEditCommands::findOnEachTab()
{
    QFETCH(int, tab);
    QFETCH(bool, opens);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    window.tabs().setCurrentIndex(tab);
    window.menus().editFind->trigger();
    // A visible bar must belong to the chosen tab, and the count then tells one bar from none.
    // isVisible() is also false for a widget inside a hidden parent, so the window has to be shown
    // first.
    int visibleBars = 0;
    for (int i = 0; i < 4; ++i) {
        if (editCommands(window).findBar(i)->isVisible()) {
            ++visibleBars;
            QCOMPARE(i, tab);
        }
    }
    QCOMPARE(visibleBars, opens ? 1 : 0);
}

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
