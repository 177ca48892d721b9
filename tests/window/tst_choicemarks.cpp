/*
 * Builds a real window and checks that its one-of-several lists are exclusive action groups, and
 * that a choice made in one list is marked in the others. Lists travel as plain names: the data
 * functions put the names in rows and itemsOf turns a name into the window's actions. markedRow
 * and markCount then read the check marks from those actions. Each row gets its own fixture and
 * window, so the marks start afresh.
 */
#include "MainMenuActions.h"
#include "MainWindowFixture.h"
#include "Sites.h"
#include "WindowParts.h"

#include <QAction>
#include <QActionGroup>
#include <QTest>

// Menus and drop-downs that offer one of several choices show radio marks, and every one of them
// marks the choice in force, whichever of them made it.
class TestChoiceMarks final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneOfSeveralShowsRadioMarks_data();
    void oneOfSeveralShowsRadioMarks();
    void everyListMarksTheSiteInForce_data();
    void everyListMarksTheSiteInForce();
    void everyListMarksThePeriodInForce_data();
    void everyListMarksThePeriodInForce();
};

namespace {
using Items = std::array<QAction *, 8>;

// The names must be spelled exactly as in the data functions. An unknown name gives an empty list,
// on which a later first() or at() would be out of range, so a new list needs its branch here
// before a row uses it.
QList<QAction *> itemsOf(const QString &list, const MainWindow &window)
{
    const MainMenuActions &m = window.menus();
    const MainToolbarActions &t = window.topBand().actions;
    // Copies the eight pointers into a QList, so that the full lists and the two page sets can be
    // handled by the same helpers. The actions themselves stay with the window.
    const auto all = [](const Items &items) {
        return QList<QAction *>(items.begin(), items.end());
    };
    if (list == QLatin1String("options periods"))
        return all(m.optionsRefreshItems);
    if (list == QLatin1String("pop-up periods"))
        return all(m.autoRefreshItems);
    if (list == QLatin1String("drop-down periods"))
        return all(t.refreshItems);
    if (list == QLatin1String("options sites"))
        return all(m.optionsSiteItems);
    if (list == QLatin1String("flag sites"))
        return all(m.flagsItems);
    if (list == QLatin1String("drop-down sites"))
        return all(t.siteItems);
    if (list == QLatin1String("page sets"))
        return {m.optionsPagesClassic, m.optionsPagesToday};
    return {};
}

// Scans from the top and stops at the first mark, so with rows 3 and 7 both marked it returns 3.
// It returns -1 when nothing is marked. A second mark further down goes unseen, which is why the
// tests also use markCount.
int markedRow(const QList<QAction *> &items)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i)->isChecked())
            return i;
    }
    return -1;
}

// The cast is there because count_if returns a wider signed type, while QCOMPARE wants both sides
// to have the same type as the plain 1 it is compared with.
int markCount(const QList<QAction *> &items)
{
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](QAction *item) { return item->isChecked(); }));
}

// The row's name and its value are the same text, so a failure report names the very list that
// itemsOf was asked for.
void addLists()
{
    QTest::addColumn<QString>("list");
    for (const char *list : {"options periods", "pop-up periods", "drop-down periods",
                             "options sites", "flag sites", "drop-down sites"})
        QTest::newRow(list) << QString::fromLatin1(list);
}
} // namespace

void TestChoiceMarks::oneOfSeveralShowsRadioMarks_data()
{
    // Has to run first, since it also creates the column that the extra row below fills.
    addLists();
    QTest::newRow("page sets") << QStringLiteral("page sets");
}

void TestChoiceMarks::oneOfSeveralShowsRadioMarks()
{
    QFETCH(QString, list);
    MainWindowFixture f;
    MainWindow &window = f.create();
    const QList<QAction *> items = itemsOf(list, window);
    QVERIFY(!items.isEmpty());
    // The first item's group is the yardstick: the loop below requires the other items to be in
    // that same group, since two separate exclusive groups would allow two marks in one list.
    QActionGroup *group = items.first()->actionGroup();
    QVERIFY(group);
    // Qt draws radio marks for the items of an exclusive group.
    QVERIFY(group->isExclusive());
    for (QAction *item : items) {
        QVERIFY(item->isCheckable());
        QCOMPARE(item->actionGroup(), group);
    }
}

// The flag's menu serves here as a place to choose from; the marks are read from the other two
// lists.
void TestChoiceMarks::everyListMarksTheSiteInForce_data()
{
    QTest::addColumn<QString>("chosenIn");
    QTest::newRow("Options menu") << QStringLiteral("options sites");
    QTest::newRow("flag's menu") << QStringLiteral("flag sites");
    QTest::newRow("drop-down") << QStringLiteral("drop-down sites");
}

void TestChoiceMarks::everyListMarksTheSiteInForce()
{
    QFETCH(QString, chosenIn);
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    // The same index picks the item to trigger and is the row expected to be marked, so the menus
    // have to keep the order of Sites.
    const int germany = Sites::indexByKey(QStringLiteral("Germany"));
    const int uk = Sites::indexByKey(QStringLiteral("UK"));
    QCOMPARE(markedRow(itemsOf(QStringLiteral("drop-down sites"), window)), 0);

    itemsOf(chosenIn, window).at(germany)->trigger();
    for (const char *list : {"options sites", "drop-down sites"})
        QCOMPARE(markedRow(itemsOf(QString::fromLatin1(list), window)), germany);

    // Choosing the site in force again keeps its mark.
    itemsOf(chosenIn, window).at(germany)->trigger();
    itemsOf(chosenIn, window).at(uk)->trigger();
    for (const char *list : {"options sites", "drop-down sites"}) {
        const QList<QAction *> items = itemsOf(QString::fromLatin1(list), window);
        QCOMPARE(markedRow(items), uk);
        // markedRow sees just the first mark, so the count is what shows that the mark on Germany
        // did not stay behind.
        QCOMPARE(markCount(items), 1);
    }
}

void TestChoiceMarks::everyListMarksThePeriodInForce_data()
{
    QTest::addColumn<QString>("chosenIn");
    QTest::newRow("Options menu") << QStringLiteral("options periods");
    QTest::newRow("pop-up") << QStringLiteral("pop-up periods");
    QTest::newRow("drop-down") << QStringLiteral("drop-down periods");
}

void TestChoiceMarks::everyListMarksThePeriodInForce()
{
    QFETCH(QString, chosenIn);
    MainWindowFixture f;
    // Written before create(), so that the setting is already in place while the window is being
    // built.
    f.settings->write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"),
                      QStringLiteral("Y"));
    MainWindow &window = f.create();
    window.show();
    // These are row numbers, not lengths of time; 7 is the last of the eight items.
    const int oneMinute = 3;
    const int hourly = 7;
    QCOMPARE(markedRow(itemsOf(QStringLiteral("drop-down periods"), window)), 0);

    itemsOf(chosenIn, window).at(oneMinute)->trigger();
    // Triggering the period in force a second time must not take its mark away.
    itemsOf(chosenIn, window).at(oneMinute)->trigger();
    for (const char *list : {"options periods", "pop-up periods", "drop-down periods"})
        QCOMPARE(markedRow(itemsOf(QString::fromLatin1(list), window)), oneMinute);

    itemsOf(chosenIn, window).at(hourly)->trigger();
    for (const char *list : {"options periods", "pop-up periods", "drop-down periods"}) {
        const QList<QAction *> items = itemsOf(QString::fromLatin1(list), window);
        // Row 7 is the last, so this holds only when rows 0 to 6 are unmarked; a mark left on row
        // 3 would make markedRow return 3.
        QCOMPARE(markedRow(items), hourly);
        QCOMPARE(markCount(items), 1);
    }
}

QTEST_MAIN(TestChoiceMarks)
#include "tst_choicemarks.moc"
