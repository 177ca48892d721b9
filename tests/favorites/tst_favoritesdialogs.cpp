#include "FavoriteAdding.h"
#include "Favorites.h"
#include "FavoritesWindow.h"
#include "ModalAnswerer.h"
#include "SettingsStore.h"

#include <functional>
#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The favorites window on a list of its own: sorting, storing back, Check, Add and Delete.
class TestFavoritesDialogs final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storesBackSortedWhateverWayItIsLeft_data();
    void storesBackSortedWhateverWayItIsLeft();
    void pickReturnsTheSelectedEntry_data();
    void pickReturnsTheSelectedEntry();
    void deleteSelectsTheNeighbour_data();
    void deleteSelectsTheNeighbour();
    void eachEditIsStoredAtOnce_data();
    void eachEditIsStoredAtOnce();
    void addUserId_data();
    void addUserId();
    void tabOrderAndDefaultButton();
    void stayOnTopOnlyWhenAsked();
    void modalAddRunsHooksAroundEachDialog_data();
    void modalAddRunsHooksAroundEachDialog();
};

namespace {
using WindowAction = std::function<void(QWidget *window)>;

Favorites favoritesFrom(const QStringList &ids)
{
    Favorites favorites;
    for (const QString &id : ids)
        favorites.add(id);
    return favorites;
}

QStringList favoritesOf(const Favorites &favorites)
{
    QStringList ids;
    for (const Favorite &favorite : favorites)
        ids.append(favorite.userId());
    return ids;
}

QListWidget *listOf(QWidget *window)
{
    return window->findChild<QListWidget *>(QStringLiteral("lstFavorites"));
}

QStringList entriesOf(QWidget *window)
{
    QStringList entries;
    QListWidget *list = listOf(window);
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

QString selectedOf(QWidget *window)
{
    const QList<QListWidgetItem *> selected = listOf(window)->selectedItems();
    return selected.isEmpty() ? QStringLiteral("<none>") : selected.constFirst()->text();
}

void selectEntry(QWidget *window, const QString &text)
{
    QListWidget *list = listOf(window);
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.constFirst());
}

// Opens the favorites window on the list, lets the action work in it while it is modal, and
// returns the user ID picked there.
QString runFavorites(Favorites &favorites, const WindowAction &action, bool stayOnTop = false,
                     bool *answered = nullptr)
{
    ModalAnswerer answerer([&action](QWidget *window) {
        QCOMPARE(window->objectName(), QStringLiteral("FFavorites"));
        action(window);
    });
    answerer.arm();
    const QString picked = FavoritesWindow::pick(favorites, stayOnTop, nullptr);
    if (answered)
        *answered = answerer.answered();
    return picked;
}

void clickButton(QWidget *window, const char *name)
{
    ModalAnswerer::clickButton(window, QLatin1String(name));
}
} // namespace

void TestFavoritesDialogs::storesBackSortedWhateverWayItIsLeft_data()
{
    QTest::addColumn<QString>("leaveBy");
    for (const char *way : {"cmdClose", "close box", "Escape", "cmdGetInfo"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

void TestFavoritesDialogs::storesBackSortedWhateverWayItIsLeft()
{
    QFETCH(QString, leaveBy);
    Favorites favorites = favoritesFrom({QStringLiteral("carol"), QStringLiteral("bob"),
                                         QStringLiteral("alice"), QString(), QStringLiteral("Bob"),
                                         QStringLiteral("bob"), QStringLiteral(" dave")});
    // Letter case is ignored; duplicates and empty user IDs are entries too.
    const QStringList sorted{QString(),
                             QStringLiteral(" dave"),
                             QStringLiteral("alice"),
                             QStringLiteral("Bob"),
                             QStringLiteral("bob"),
                             QStringLiteral("bob"),
                             QStringLiteral("carol")};
    QStringList shown;
    bool answered = false;
    const QString picked = runFavorites(
        favorites,
        [&](QWidget *window) {
            shown = entriesOf(window);
            if (leaveBy == QLatin1String("close box"))
                window->close();
            else if (leaveBy == QLatin1String("Escape"))
                QTest::keyClick(listOf(window), Qt::Key_Escape);
            else
                ModalAnswerer::clickButton(window, leaveBy);
        },
        false, &answered);

    QVERIFY(answered);
    QCOMPARE(shown, sorted);
    QCOMPARE(favoritesOf(favorites), sorted);
    QCOMPARE(picked, QString());
}

void TestFavoritesDialogs::pickReturnsTheSelectedEntry_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("how");

    QTest::newRow("Check") << "carol"
                           << "cmdGetInfo";
    QTest::newRow("Enter in the list") << "carol"
                                       << "Enter";
    QTest::newRow("double click") << "alice"
                                  << "double click";
    QTest::newRow("Check with nothing selected") << ""
                                                 << "cmdGetInfo";
    QTest::newRow("Close after selecting") << "carol"
                                           << "cmdClose";
}

void TestFavoritesDialogs::pickReturnsTheSelectedEntry()
{
    QFETCH(QString, selected);
    QFETCH(QString, how);
    Favorites favorites =
        favoritesFrom({QStringLiteral("carol"), QStringLiteral("alice"), QStringLiteral("bob")});

    const QString picked = runFavorites(favorites, [&](QWidget *window) {
        QListWidget *list = listOf(window);
        if (!selected.isEmpty())
            selectEntry(window, selected);
        if (how == QLatin1String("Enter")) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == QLatin1String("double click")) {
            QListWidgetItem *entry = list->findItems(selected, Qt::MatchExactly).constFirst();
            const QPoint at = list->visualItemRect(entry).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            ModalAnswerer::clickButton(window, how);
        }
    });

    const bool returnsSelection = how != QLatin1String("cmdClose");
    QCOMPARE(picked, returnsSelection ? selected : QString());
    QCOMPARE(favoritesOf(favorites), QStringList({QStringLiteral("alice"), QStringLiteral("bob"),
                                                  QStringLiteral("carol")}));
}

void TestFavoritesDialogs::deleteSelectsTheNeighbour_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("selectedAfter");

    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("middle: the next moves up")
        << abc << "b" << QStringList{QStringLiteral("a"), QStringLiteral("c")} << "c";
    QTest::newRow("first") << abc << "a" << QStringList{QStringLiteral("b"), QStringLiteral("c")}
                           << "b";
    QTest::newRow("last: the one before")
        << abc << "c" << QStringList{QStringLiteral("a"), QStringLiteral("b")} << "b";
    QTest::newRow("only entry: empty, nothing selected")
        << QStringList{QStringLiteral("a")} << "a" << QStringList() << "<none>";
    QTest::newRow("nothing selected: nothing deleted") << abc << "" << abc << "<none>";
}

void TestFavoritesDialogs::deleteSelectsTheNeighbour()
{
    QFETCH(QStringList, list);
    QFETCH(QString, selected);
    QFETCH(QStringList, after);
    QFETCH(QString, selectedAfter);
    Favorites favorites = favoritesFrom(list);

    QStringList shownAfter;
    QString selectionAfter;
    runFavorites(favorites, [&](QWidget *window) {
        if (!selected.isEmpty())
            selectEntry(window, selected);
        clickButton(window, "cmdDelete");
        shownAfter = entriesOf(window);
        selectionAfter = selectedOf(window);
        clickButton(window, "cmdClose");
    });

    QCOMPARE(shownAfter, after);
    QCOMPARE(selectionAfter, selectedAfter);
    // Deleting is kept even though the window was left with Close.
    QCOMPARE(favoritesOf(favorites), after);
}

void TestFavoritesDialogs::eachEditIsStoredAtOnce_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("edit"); // cmdDelete, cmdAdd or nothing
    QTest::addColumn<QString>("userId");
    // Each change the collection tells, as the comma-joined list it then holds.
    QTest::addColumn<QStringList>("changesWhileOpen");
    QTest::addColumn<QStringList>("changesInAll");

    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("a delete, before the window goes")
        << abc << "cmdDelete"
        << "b" << QStringList{"a,c"} << QStringList{"a,c"};
    QTest::newRow("an add, before the window goes")
        << QStringList{QStringLiteral("b"), QStringLiteral("c")} << "cmdAdd"
        << "a" << QStringList{"a,b,c"} << QStringList{"a,b,c"};
    QTest::newRow("an unsorted list and a delete: one change")
        << QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")} << "cmdDelete"
        << "b" << QStringList{"a,c"} << QStringList{"a,c"};
    QTest::newRow("an add of an ID there in other letters only selects it")
        << abc << "cmdAdd"
        << "B" << QStringList() << QStringList();
    QTest::newRow("a delete with nothing selected") << abc << "cmdDelete"
                                                    << "" << QStringList() << QStringList();
    QTest::newRow("opened and closed: nothing") << abc << ""
                                                << "" << QStringList() << QStringList();
    QTest::newRow("opened and closed on an unsorted list: its new order")
        << QStringList{QStringLiteral("b"), QStringLiteral("a")} << ""
        << "" << QStringList() << QStringList{"a,b"};
}

void TestFavoritesDialogs::eachEditIsStoredAtOnce()
{
    QFETCH(QStringList, list);
    QFETCH(QString, edit);
    QFETCH(QString, userId);
    QFETCH(QStringList, changesWhileOpen);
    QFETCH(QStringList, changesInAll);
    Favorites favorites = favoritesFrom(list);
    QStringList changes;
    favorites.setChangeHandler(
        [&] { changes.append(favoritesOf(favorites).join(QLatin1Char(','))); });

    QStringList seenWhileOpen;
    runFavorites(favorites, [&](QWidget *window) {
        if (edit == QLatin1String("cmdAdd")) {
            ModalAnswerer addDialog([&](QWidget *dialog) {
                QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtUserID")),
                                 userId);
                ModalAnswerer::clickButton(dialog, QStringLiteral("cmdAdd"));
            });
            addDialog.arm();
            clickButton(window, "cmdAdd");
            QVERIFY(addDialog.answered());
        } else if (edit == QLatin1String("cmdDelete")) {
            if (!userId.isEmpty())
                selectEntry(window, userId);
            clickButton(window, "cmdDelete");
        }
        seenWhileOpen = changes;
        clickButton(window, "cmdClose");
    });

    QCOMPARE(seenWhileOpen, changesWhileOpen);
    QCOMPARE(changes, changesInAll);
}

void TestFavoritesDialogs::addUserId_data()
{
    QTest::addColumn<QString>("selectedBefore");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("selectedAfter");

    const QStringList list{QStringLiteral("bob"), QStringLiteral("carol")};
    QTest::newRow("case variant only selects") << ""
                                               << "BOB"
                                               << "cmdAdd" << list << "bob";
    QTest::newRow("case variant moves the selection") << "carol"
                                                      << "Bob"
                                                      << "cmdAdd" << list << "bob";
    QTest::newRow("new ID at its sorted place, not selected")
        << "carol"
        << "Alice"
        << "cmdAdd"
        << QStringList{QStringLiteral("Alice"), QStringLiteral("bob"), QStringLiteral("carol")}
        << "<none>";
    QTest::newRow("Enter adds") << ""
                                << "dave"
                                << "Enter"
                                << QStringList{QStringLiteral("bob"), QStringLiteral("carol"),
                                               QStringLiteral("dave")}
                                << "<none>";
    QTest::newRow("spaces kept") << ""
                                 << " bob"
                                 << "cmdAdd"
                                 << QStringList{QStringLiteral(" bob"), QStringLiteral("bob"),
                                                QStringLiteral("carol")}
                                 << "<none>";
    QTest::newRow("Cancel adds nothing") << "carol"
                                         << "zed"
                                         << "cmdCancel" << list << "carol";
    QTest::newRow("close box adds nothing") << "carol"
                                            << "zed"
                                            << "close box" << list << "carol";
    QTest::newRow("empty Add changes nothing") << "carol"
                                               << ""
                                               << "cmdAdd" << list << "carol";
}

void TestFavoritesDialogs::addUserId()
{
    QFETCH(QString, selectedBefore);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QStringList, after);
    QFETCH(QString, selectedAfter);
    Favorites favorites = favoritesFrom({QStringLiteral("carol"), QStringLiteral("bob")});

    QString addCaption;
    QStringList shownAfter;
    QString selectionAfter;
    runFavorites(favorites, [&](QWidget *window) {
        if (!selectedBefore.isEmpty())
            selectEntry(window, selectedBefore);
        ModalAnswerer addDialog([&](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("FAddUserID"));
            addCaption = dialog->windowTitle();
            auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtUserID"));
            QVERIFY(box->text().isEmpty());
            QTest::keyClicks(box, typed);
            if (answer == QLatin1String("Enter"))
                QTest::keyClick(box, Qt::Key_Return);
            else if (answer == QLatin1String("close box"))
                dialog->close();
            else
                ModalAnswerer::clickButton(dialog, answer);
        });
        addDialog.arm();
        clickButton(window, "cmdAdd");
        QVERIFY(addDialog.answered());
        shownAfter = entriesOf(window);
        selectionAfter = selectedOf(window);
        clickButton(window, "cmdClose");
    });

    QCOMPARE(addCaption, QStringLiteral("Add a User ID to Favorites"));
    QCOMPARE(shownAfter, after);
    QCOMPARE(selectionAfter, selectedAfter);
    QCOMPARE(favoritesOf(favorites), after);
}

void TestFavoritesDialogs::tabOrderAndDefaultButton()
{
    Favorites favorites = favoritesFrom({QStringLiteral("bob")});
    QStringList chain;
    bool checkIsDefault = false;
    runFavorites(favorites, [&](QWidget *window) {
        QWidget *from = listOf(window);
        for (int step = 0; step < 5; ++step) {
            chain.append(from->objectName());
            from = from->nextInFocusChain();
            while (from != listOf(window) && !(from->focusPolicy() & Qt::TabFocus))
                from = from->nextInFocusChain();
        }
        checkIsDefault =
            window->findChild<QPushButton *>(QStringLiteral("cmdGetInfo"))->isDefault();
        clickButton(window, "cmdClose");
    });

    QCOMPARE(chain, QStringList({QStringLiteral("lstFavorites"), QStringLiteral("cmdGetInfo"),
                                 QStringLiteral("cmdAdd"), QStringLiteral("cmdDelete"),
                                 QStringLiteral("cmdClose")}));
    QVERIFY(checkIsDefault);
}

void TestFavoritesDialogs::stayOnTopOnlyWhenAsked()
{
    for (bool stayOnTop : {false, true}) {
        Favorites favorites;
        bool onTop = !stayOnTop;
        QString caption;
        runFavorites(
            favorites,
            [&](QWidget *window) {
                onTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                caption = window->windowTitle();
                clickButton(window, "cmdClose");
            },
            stayOnTop);
        QCOMPARE(onTop, stayOnTop);
        QCOMPARE(caption, QStringLiteral("Lookwell Favorites"));
    }
}

void TestFavoritesDialogs::modalAddRunsHooksAroundEachDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmSetting");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("confirmation") << "alice"
                                  << ""
                                  << "FUserAdded";
    QTest::newRow("reminder") << ""
                              << ""
                              << "FMustAddFavorite";
    QTest::newRow("already a favorite: no dialog, no hooks") << "bob"
                                                             << ""
                                                             << "";
    QTest::newRow("confirmation off: no hooks") << "alice"
                                                << "N"
                                                << "";
}

void TestFavoritesDialogs::modalAddRunsHooksAroundEachDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, confirmSetting);
    QFETCH(QString, dialog);
    QTemporaryDir folder;
    SettingsStore settings(folder.filePath(QStringLiteral("settings.ini")));
    settings.write(QStringLiteral("Main"), QStringLiteral("AddUserIDRemind"), confirmSetting);
    Favorites favorites = favoritesFrom({QStringLiteral("bob")});

    QStringList events;
    ModalAnswerer answerer([&events](QWidget *modal) {
        events.append(modal->objectName());
        ModalAnswerer::clickButton(modal, QStringLiteral("cmdOK"));
    });
    answerer.arm();
    FavoriteAdding::DialogHooks hooks;
    hooks.before = [&events] {
        events.append(QStringLiteral("before"));
    };
    hooks.after = [&events] {
        events.append(QStringLiteral("after"));
    };
    FavoriteAdding::addUserId(typed, favorites, settings, nullptr,
                              FavoriteAdding::Confirmation::Modal, hooks);

    const QStringList expected =
        dialog.isEmpty() ? QStringList()
                         : QStringList{QStringLiteral("before"), dialog, QStringLiteral("after")};
    QCOMPARE(events, expected);
}

QTEST_MAIN(TestFavoritesDialogs)
#include "tst_favoritesdialogs.moc"
