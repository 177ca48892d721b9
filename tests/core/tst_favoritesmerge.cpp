/*
 * Checks FavoritesMerge::merged on three lists: base is what both copies started from, mine and
 * theirs are what each made of it. The expected lists are mine in its own order, less what theirs
 * lost against base, with what theirs gained added at the end. Entries count one by one, so the
 * same ID can stand in a list twice.
 */
#include "FavoritesMerge.h"

#include <QTest>

// Two copies of the program on one favorites file: what each changed since it read the file
// goes into what the file holds now.
class TestFavoritesMerge final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void merged_data();
    void merged();
};

void TestFavoritesMerge::merged_data()
{
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("mine");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("only mine changed: mine as it is, order too")
        << QStringList{"a", "b"} << QStringList{"b", "c", "a"} << QStringList{"a", "b"}
        << QStringList{"b", "c", "a"};
    QTest::newRow("each added one")
        << none << QStringList{"alpha"} << QStringList{"beta"} << QStringList{"alpha", "beta"};
    // alpha is not in base, so each copy's alpha is an addition of its own and both stay.
    QTest::newRow("both added the same one")
        << none << QStringList{"alpha"} << QStringList{"alpha"} << QStringList{"alpha", "alpha"};
    QTest::newRow("they removed one, I added one")
        << QStringList{"a", "b"} << QStringList{"a", "b", "c"} << QStringList{"a"}
        << QStringList{"a", "c"};
    QTest::newRow("I removed one, they added one")
        << QStringList{"a", "b"} << QStringList{"a"} << QStringList{"a", "b", "c"}
        << QStringList{"a", "c"};
    QTest::newRow("both removed the same one")
        << QStringList{"a", "b"} << QStringList{"a"} << QStringList{"a"} << QStringList{"a"};
    // base has two a and theirs has one, so one a goes from mine. It is the last one, and x and y
    // keep their order.
    QTest::newRow("they removed one of a pair: the first stays")
        << QStringList{"a", "x", "a"} << QStringList{"a", "x", "a", "y"} << QStringList{"a", "x"}
        << QStringList{"a", "x", "y"};
    QTest::newRow("they emptied the list")
        << QStringList{"a", "b"} << QStringList{"a", "b", "c"} << none << QStringList{"c"};
    // c stands before a in theirs, but additions go after mine: first a, then c and b.
    QTest::newRow("their additions in their order")
        << QStringList{"a"} << QStringList{"a"} << QStringList{"c", "a", "b"}
        << QStringList{"a", "c", "b"};
}

void TestFavoritesMerge::merged()
{
    QFETCH(QStringList, base);
    QFETCH(QStringList, mine);
    QFETCH(QStringList, theirs);
    QFETCH(QStringList, expected);
    QCOMPARE(FavoritesMerge::merged(base, mine, theirs), expected);
}

QTEST_APPLESS_MAIN(TestFavoritesMerge)
#include "tst_favoritesmerge.moc"
