/*
 * Switches a main window on fake browsers to the compact toolbar window and back, and checks what
 * each hands to the other: the list of IDs, the ID typed, the favorites and the end of the
 * program. The main window is hidden while the compact one is up. The compact window is deleted
 * when an ID is handed back, so tests that go that far hold it in a QPointer. Calls to the
 * browsers are cleared after the switch, so the checks count only what the compact window set off.
 */
#include "CompactWindow.h"
#include "Favorites.h"
#include "FavoritesStorage.h"
#include "LookupFlow.h"
#include "MainWindowFixture.h"
#include "ModalAnswerer.h"
#include "Twips.h"
#include "WindowParts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

// The hand-over between the main window and the compact toolbar window, both ways.
class TestCompactWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensBelowTheMainWindowOnTop();
    void enterWithAnIdLooksItUpInTheMainWindow();
    void expandWithAnEmptyBoxClearsAndLooksNothingUp_data();
    void expandWithAnEmptyBoxClearsAndLooksNothingUp();
    void closingEndsTheProgramAndWritesFavorites();
    void onTopCanBeTurnedOff();
    void addingAFavoriteLeavesAndReentersTheTopBand();
    void pickInTheFavoritesWindowLooksUp_data();
    void pickInTheFavoritesWindowLooksUp();

private:
    // Starts a lookup without finishing any page load, which is enough to put the ID on the run's
    // list.
    static void lookUp(MainWindow &window, const QString &userId)
    {
        window.topBand().userIdBox->setEditText(userId);
        part<LookupFlow>(window).lookUp();
    }
    // The toolbar's actions are found by their object names, so the tests do not depend on their
    // order or wording.
    static QAction *button(CompactWindow *compact, const char *key)
    {
        return compact->findChild<QToolBar *>(QStringLiteral("tbButton"))
            ->findChild<QAction *>(QString::fromLatin1(key));
    }
};

void TestCompactWindow::opensBelowTheMainWindowOnTop()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.move(120, 90);
    window.show();
    lookUp(window, QStringLiteral("Alice"));
    lookUp(window, QStringLiteral("bob"));
    // Read while the main window is still visible, since the switch hides it and the compact
    // window's place is worked out from it.
    const QRect frame = window.frameGeometry();

    window.menus().toolsToolbar->trigger();
    CompactWindow *compact = findPart<CompactWindow>(window);
    QVERIFY(compact);
    QVERIFY(!window.isVisible());
    QVERIFY(compact->isVisible());
    QVERIFY(compact->staysOnTop());
    QVERIFY(compact->stayOnTopBox()->isChecked());
    // The offset is 350 twips below the main window's top, added in twips and then turned back
    // into pixels. At 15 twips to the pixel, a top of 90 becomes 1350, then 1700, which is about
    // 113 pixels.
    QCOMPARE(compact->pos(),
             QPoint(frame.left(), Twips::toPixels(Twips::fromPixels(frame.top()) + 350)));
    QComboBox *box = compact->userIdBox();
    // The box starts empty although bob was just looked up; the IDs of the run are only in its
    // list.
    QCOMPARE(box->currentText(), QString());
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("Alice"));
    QCOMPARE(box->itemText(1), QStringLiteral("bob"));
    // The window system gives focus in its own time after the window is shown, so this waits for
    // it.
    QTRY_VERIFY(box->hasFocus());

    // Completion works from the run's list as in the main window.
    QTest::keyClicks(box, QStringLiteral("a"));
    // The letter stays as it was typed and only the rest is filled in from "Alice", hence the
    // small a.
    QCOMPARE(box->currentText(), QStringLiteral("alice"));
}

void TestCompactWindow::enterWithAnIdLooksItUpInTheMainWindow()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    lookUp(window, QStringLiteral("first"));
    window.menus().toolsToolbar->trigger();
    // Becomes null when the window is deleted, which may happen some time after the key press; the
    // QTRY_VERIFY below waits for that.
    QPointer<CompactWindow> compact = findPart<CompactWindow>(window);
    // Drops the navigations of the lookup of "first", so the single one counted later can only be
    // zed's.
    f.clearCalls();

    QTest::keyClicks(compact->userIdBox(), QStringLiteral("zed"));
    QVERIFY(button(compact, "Check")->isEnabled());
    QTest::keyClick(compact->userIdBox(), Qt::Key_Return);

    QVERIFY(window.isVisible());
    QTRY_VERIFY(!compact);
    QCOMPARE(window.topBand().userIdBox->currentText(), QStringLiteral("zed"));
    QCOMPARE(f.browser(SellerTab)->navigations().size(), 1);
    QVERIFY(f.browser(SellerTab)->navigations().constFirst().contains(QLatin1String("userid=zed")));

    // A fresh compact window lists the IDs looked up in between.
    window.menus().toolsToolbar->trigger();
    // "first" from before the switch and "zed" from the compact window: an ID handed over joins
    // the same list.
    QCOMPARE(findPart<CompactWindow>(window)->userIdBox()->count(), 2);
}

void TestCompactWindow::expandWithAnEmptyBoxClearsAndLooksNothingUp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    // Spaces and a tab count as no ID, the same as an empty box.
    QTest::newRow("blanks only") << QStringLiteral("  \t");
}

void TestCompactWindow::expandWithAnEmptyBoxClearsAndLooksNothingUp()
{
    QFETCH(QString, typed);
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    lookUp(window, QStringLiteral("abc"));
    window.menus().toolsToolbar->trigger();
    QPointer<CompactWindow> compact = findPart<CompactWindow>(window);
    compact->userIdBox()->setEditText(typed);
    f.clearCalls();

    QVERIFY(!button(compact, "Check")->isEnabled());
    QVERIFY(!button(compact, "Favorite")->isEnabled());
    // Return does nothing without an ID: the compact window stays open. Expand still works, and it
    // leaves the main window's box empty rather than with the old "abc".
    QTest::keyClick(compact->userIdBox(), Qt::Key_Return);
    QVERIFY(compact && compact->isVisible());
    button(compact, "Expand")->trigger();
    QVERIFY(window.isVisible());
    QCOMPARE(window.topBand().userIdBox->currentText(), QString());
    for (int i = 0; i < TabCount; ++i)
        QVERIFY(f.browser(i)->navigations().isEmpty());
}

void TestCompactWindow::closingEndsTheProgramAndWritesFavorites()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    // Set up before the window closes, because a spy records only the signals sent after it was
    // made.
    QSignalSpy ended(&window, &MainWindow::programEndRequested);
    window.menus().toolsToolbar->trigger();
    // Added after the switch and saved by nothing in the test, so finding it in the file shows
    // that closing the compact window wrote the favorites.
    part<FavoritesStorage>(window).favorites().add(QStringLiteral("kept_favorite"));

    findPart<CompactWindow>(window)->close();
    QCOMPARE(ended.size(), 1);
    QFile file(part<FavoritesStorage>(window).path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("kept_favorite"));
}

void TestCompactWindow::onTopCanBeTurnedOff()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    window.menus().toolsToolbar->trigger();
    CompactWindow *compact = findPart<CompactWindow>(window);
    // In Qt, changing a window's flags hides it until it is shown again, so the test checks that
    // the window is still visible and has not moved.
    const QPoint place = compact->pos();

    compact->stayOnTopBox()->click();
    QVERIFY(!compact->staysOnTop());
    QVERIFY(compact->isVisible());
    compact->stayOnTopBox()->click();
    QVERIFY(compact->staysOnTop());
    QCOMPARE(compact->pos(), place);
}

void TestCompactWindow::addingAFavoriteLeavesAndReentersTheTopBand()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    window.menus().toolsToolbar->trigger();
    CompactWindow *compact = findPart<CompactWindow>(window);
    compact->stayOnTopBox()->click();
    compact->userIdBox()->setEditText(QStringLiteral("newfriend"));

    // Starts as true, so the check below fails unless the handler ran and found the window off the
    // top.
    bool onTopWhileAsked = true;
    // The handler runs while the message is open, the only time when the compact window can be
    // seen to have stepped down from the top. It uses locals by reference, which outlive the
    // message.
    ModalAnswerer confirm([&](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("FUserAdded"));
        onTopWhileAsked = compact->staysOnTop();
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdOK"));
    });
    // Armed before the action is triggered, because the trigger does not return until the modal
    // window has been closed.
    confirm.arm();
    button(compact, "Favorite")->trigger();

    QVERIFY(confirm.answered());
    QVERIFY(!onTopWhileAsked);
    // Back above other windows, although "On top" stays unticked.
    QVERIFY(compact->staysOnTop());
    QVERIFY(!compact->stayOnTopBox()->isChecked());
    QCOMPARE(part<FavoritesStorage>(window).favorites().count(), 1);
    QCOMPARE(part<FavoritesStorage>(window).favorites().begin()->userId(),
             QStringLiteral("newfriend"));
}

void TestCompactWindow::pickInTheFavoritesWindowLooksUp_data()
{
    QTest::addColumn<bool>("pick");
    QTest::newRow("pick") << true;
    QTest::newRow("closed without a pick") << false;
}

void TestCompactWindow::pickInTheFavoritesWindowLooksUp()
{
    QFETCH(bool, pick);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    part<FavoritesStorage>(window).favorites().add(QStringLiteral("zoe"));
    part<FavoritesStorage>(window).favorites().add(QStringLiteral("adam"));
    window.menus().toolsToolbar->trigger();
    QPointer<CompactWindow> compact = findPart<CompactWindow>(window);
    f.clearCalls();

    // With a pick it chooses a favorite and asks for the lookup; without one it only closes the
    // list. Row 1 is zoe although she was added first, because the list is sorted.
    ModalAnswerer favorites([pick](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("FFavorites"));
        if (pick) {
            auto *list = modal->findChild<QListWidget *>(QStringLiteral("lstFavorites"));
            list->setCurrentRow(1); // sorted: adam, zoe
            ModalAnswerer::clickButton(modal, QStringLiteral("cmdGetInfo"));
        } else {
            ModalAnswerer::clickButton(modal, QStringLiteral("cmdClose"));
        }
    });
    favorites.arm();
    button(compact, "Favorites")->trigger();
    QVERIFY(favorites.answered());

    if (pick) {
        // A pick works like an ID typed and entered: the compact window goes, and the main window
        // comes back and looks zoe up once.
        QTRY_VERIFY(!compact);
        QVERIFY(window.isVisible());
        QCOMPARE(window.topBand().userIdBox->currentText(), QStringLiteral("zoe"));
        QCOMPARE(f.browser(SellerTab)->navigations().size(), 1);
    } else {
        // Closing the list without a pick changes nothing: the compact window stays, the main one
        // remains hidden and the browser gets no call.
        QVERIFY(compact && compact->isVisible());
        QVERIFY(!window.isVisible());
        QVERIFY(f.browser(SellerTab)->calls.isEmpty());
    }
}

QTEST_MAIN(TestCompactWindow)
#include "tst_compactwindow.moc"
