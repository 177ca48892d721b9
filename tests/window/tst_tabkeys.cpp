/*
 * Sends keys to the main window from different focus positions and checks what they set off. The
 * table-driven tests name a place such as "page" or "tab bar", which is turned into a widget of
 * the tab in front, so that tab has to be chosen first. Each test shows the window and waits until
 * it is active, since focus and shortcuts depend on that. The outcome is read from the current
 * tab, the fake browsers' print calls, or a menu action's signal.
 */
#include "BrowserTab.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

// The keys of every tabbed program, from wherever the focus is in the main window, and Ctrl+A,
// which selects in a page or a text field and prints every tab only elsewhere.
class TestTabKeys final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchTabsFromAnywhere_data();
    void switchTabsFromAnywhere();
    void selectAllOrPrintAll_data();
    void selectAllOrPrintAll();
    void browserKeysFromAnywhere_data();
    void browserKeysFromAnywhere();
    void altRReachesFeedbackReceived();

private:
    static QWidget *focusTarget(MainWindowFixture &f, const QString &where);
    static int printCalls(const MainWindowFixture &f);
};

// Finds the widget for a place name, always within the tab that is in front at the time of the
// call. Any name other than the three compared here, such as "toolbar", ends at the first toolbar
// button.
QWidget *TestTabKeys::focusTarget(MainWindowFixture &f, const QString &where)
{
    const int tab = f.window().tabs().currentIndex();
    // The combo box's inner line edit is returned, as that is where typed keys arrive.
    if (where == QLatin1String("user-ID box"))
        return f.window().topBand().userIdBox->lineEdit();
    if (where == QLatin1String("page"))
        return f.browser(tab)->widget();
    if (where == QLatin1String("tab bar"))
        return f.window().tabs().widget()->tabBar();
    // A button of the tab's navigation toolbar.
    const BrowserTab *page = f.window().tabs().tab(tab);
    // A QAction is not a widget and cannot take the focus; the toolbar knows the button it made
    // for it. At least one action must be there for constFirst().
    return page->toolbar()->widgetForAction(page->toolbar()->actions().constFirst());
}

// Counts the print calls over all tabs. Each comparison adds 1 if the call is a print and 0 if
// not.
int TestTabKeys::printCalls(const MainWindowFixture &f)
{
    int printed = 0;
    for (int tab = 0; tab < TabCount; ++tab) {
        for (const FakeWebBrowser::Call &call : f.browser(tab)->calls)
            printed += call.operation == QLatin1String("print");
    }
    return printed;
}

// Six key rows for each of four places make 24 rows. Tabs are given by index, so Ctrl+Tab from 1
// expects 2 and Ctrl+PgUp from 3 expects 2.
void TestTabKeys::switchTabsFromAnywhere_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    for (const QString &where : {QStringLiteral("user-ID box"), QStringLiteral("page"),
                                 QStringLiteral("tab bar"), QStringLiteral("toolbar")}) {
        const QByteArray name = where.toLatin1() + ": ";
        QTest::newRow(name + "Ctrl+Tab") << where << int(Qt::Key_Tab) << ctrl << 1 << 2;
        // Qt reports Tab with Shift held as Key_Backtab, so that key is sent together with both
        // modifiers.
        QTest::newRow(name + "Ctrl+Shift+Tab")
            << where << int(Qt::Key_Backtab) << ctrlShift << 1 << 0;
        QTest::newRow(name + "Ctrl+PgDn") << where << int(Qt::Key_PageDown) << ctrl << 3 << 4;
        QTest::newRow(name + "Ctrl+PgUp") << where << int(Qt::Key_PageUp) << ctrl << 3 << 2;
        // The tabs form a ring: one step past HomeTab leads to 0, and the next row goes from 0
        // back to HomeTab.
        QTest::newRow(name + "Ctrl+PgDn from the last tab")
            << where << int(Qt::Key_PageDown) << ctrl << int(HomeTab) << 0;
        QTest::newRow(name + "Ctrl+PgUp from the first tab")
            << where << int(Qt::Key_PageUp) << ctrl << 0 << int(HomeTab);
    }
}

// A tab key must work wherever the focus is, including widgets that have a use of their own for
// Tab or the paging keys.
void TestTabKeys::switchTabsFromAnywhere()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, start);
    QFETCH(int, expected);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Comes before focusTarget(), which picks the page and the toolbar of the current tab.
    window.tabs().setCurrentIndex(start);
    QWidget *target = focusTarget(f, where);
    QVERIFY(target);
    target->setFocus(Qt::OtherFocusReason);
    // The focus may arrive a little later, and a key sent too early would not test the intended
    // place.
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window.tabs().currentIndex(), expected);
}

// Ctrl+A counts as Select All in the page and the user-ID box, and as Print All on the toolbar and
// the tab bar.
void TestTabKeys::selectAllOrPrintAll_data()
{
    QTest::addColumn<QString>("where");
    // Where the key is sent, if not to the widget with the focus.
    QTest::addColumn<QString>("sentTo");
    QTest::addColumn<bool>("printsAll");
    QTest::newRow("page") << QStringLiteral("page") << QString() << false;
    // The engine gives a key its page did not use back to the page's parent.
    QTest::newRow("page, key given back by the engine")
        << QStringLiteral("page") << QStringLiteral("tab") << false;
    QTest::newRow("user-ID box") << QStringLiteral("user-ID box") << QString() << false;
    QTest::newRow("toolbar button") << QStringLiteral("toolbar") << QString() << true;
    QTest::newRow("tab bar") << QStringLiteral("tab bar") << QString() << true;
}

// Sends Ctrl+A and counts print calls to tell which of its two meanings it took.
void TestTabKeys::selectAllOrPrintAll()
{
    QFETCH(QString, where);
    QFETCH(QString, sentTo);
    QFETCH(bool, printsAll);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    f.finishAllLoads();
    window.topBand().userIdBox->setEditText(QStringLiteral("alice"));
    QWidget *target = focusTarget(f, where);
    target->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(target->hasFocus());
    // Cleared last, so that calls from the loads or the focus change do not remain in the lists.
    f.clearCalls();

    // Only whether sentTo is empty matters. With any text the key goes to the target's parent
    // while the focus stays in the page, so the parent must not take it for Print All.
    QWidget *receiver = sentTo.isEmpty() ? target : target->parentWidget();
    QTest::keyClick(receiver, Qt::Key_A, Qt::ControlModifier);
    // Print All sends the pages one after another.
    if (printsAll)
        QTRY_VERIFY(printCalls(f) > 0);
    else
        QCOMPARE(printCalls(f), 0);
    // No print call alone could also mean that the key was lost; the selected text shows that the
    // box really used it.
    if (where == QLatin1String("user-ID box"))
        QCOMPARE(window.topBand().userIdBox->lineEdit()->selectedText(), QStringLiteral("alice"));
}

// Five keys for each of four places make 20 rows. The last column is the object name of the menu
// item that the key must trigger.
void TestTabKeys::browserKeysFromAnywhere_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("item");

    const int alt = Qt::AltModifier;
    const int ctrl = Qt::ControlModifier;
    for (const QString &where : {QStringLiteral("user-ID box"), QStringLiteral("page"),
                                 QStringLiteral("tab bar"), QStringLiteral("toolbar")}) {
        const QByteArray name = where.toLatin1() + ": ";
        QTest::newRow(name + "Alt+Left") << where << int(Qt::Key_Left) << alt << "mnuNavigateBack";
        QTest::newRow(name + "Alt+Right")
            << where << int(Qt::Key_Right) << alt << "mnuNavigateForward";
        QTest::newRow(name + "F5") << where << int(Qt::Key_F5) << 0 << "mnuNavigateRefreshCurrent";
        QTest::newRow(name + "F1") << where << int(Qt::Key_F1) << 0 << "mnuHelpContents";
        QTest::newRow(name + "Ctrl+Q") << where << int(Qt::Key_Q) << ctrl << "mnuFileExit";
    }
}

// Checks the key against the menu item's shortcut first, then presses it and watches the item's
// signal instead of its effect.
void TestTabKeys::browserKeysFromAnywhere()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, item);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.tabs().setCurrentIndex(BidderTab);
    QAction *action = window.menuBar()->findChild<QAction *>(item);
    QVERIFY(action);
    // The menu shows the key beside its item.
    QCOMPARE(action->shortcut(), QKeySequence(modifiers | key));
    QSignalSpy triggered(action, &QAction::triggered);
    QWidget *target = focusTarget(f, where);
    QVERIFY(target);
    target->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Exactly one: 0 would mean that the focused widget swallowed the key, and 2 that it was
    // handled twice.
    QCOMPARE(triggered.size(), 1);
}

// Alt+R must bring Feedback Received to the front even while the user is typing in the user-ID
// box.
void TestTabKeys::altRReachesFeedbackReceived()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTabBar *bar = window.tabs().widget()->tabBar();
    // One access key, R; F belongs to the File menu.
    QCOMPARE(bar->tabText(FeedbackTab), QStringLiteral("Feedback &Received"));
    QComboBox *box = window.topBand().userIdBox;
    box->setFocus(Qt::OtherFocusReason);
    box->setEditText(QStringLiteral("bob"));
    QTRY_VERIFY(box->lineEdit()->hasFocus());
    QTest::keyClick(box->lineEdit(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(window.tabs().currentIndex(), int(FeedbackTab));
    // The text is still bob, so the key acted as an access key only and left no r in the box.
    QCOMPARE(box->currentText(), QStringLiteral("bob"));
}

QTEST_MAIN(TestTabKeys)
#include "tst_tabkeys.moc"
