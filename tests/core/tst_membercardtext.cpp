/*
 * Checks the items a member card shows, and the merged facts, when several pages state the same
 * fact differently. Helpers build the facts of each page, tabs lists them with their page kind and
 * source number, and MemberCardText::items picks one value per fact and keeps the source it came
 * from. described turns each item into one line of text, so a row compares value, order, source
 * and change at once.
 */
#include "MemberCardText.h"

#include <QLocale>
#include <QTest>

using MemberCardText::FactSource;
using MemberFactChanges::Change;
using MemberFactRules::Page;
using Fact = MemberFact;

// Test columns hold their values by meta type, which addColumn and QFETCH need for these lists.
Q_DECLARE_METATYPE(QList<FactSource>)
Q_DECLARE_METATYPE(QList<Change>)

// What the card says of the facts the tabs read, and where each came from.
class TestMemberCardText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void itemsOfTheTabsFacts_data();
    void itemsOfTheTabsFacts();
    void mergedTakesFirstHandFacts();
};

void TestMemberCardText::initTestCase()
{
    // The expected texts have American forms, such as 2,512 and 4/6/16; without this they would
    // depend on the machine's locale. Qt Test calls initTestCase before the first test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

namespace {
MemberFacts feedbackProfile(qint64 score, double positive, qint64 negatives12, qint64 negatives1)
{
    return {{Fact::FeedbackScore, score},
            {Fact::PositivePercent, positive},
            {Fact::NegativesLast12Months, negatives12},
            {Fact::NegativesLastMonth, negatives1},
            {Fact::MemberSince, QDate(2016, 4, 6)}};
}

MemberFacts profile()
{
    return {{Fact::PositivePercent, 99.8},
            {Fact::MemberSince, QStringLiteral("Spring 2016")},
            {Fact::Country, QStringLiteral("United States")}};
}

MemberFacts listings(qint64 items)
{
    return {{Fact::ItemsForSale, items}};
}

// The four lookup tabs' pages of today's marketplace, each its tab's index as its source.
QList<FactSource> tabs(const MemberFacts &seller, const MemberFacts &bidder,
                       const MemberFacts &feedback, const MemberFacts &feedbackLeft = {})
{
    return {{Page::SellerItems, 0, seller},
            {Page::Profile, 1, bidder},
            {Page::FeedbackProfile, 2, feedback},
            {Page::FeedbackProfile, 3, feedbackLeft}};
}

// "source|text|change|better or worse" per item.
QString directionText(MemberFactChanges::Direction direction)
{
    // Neither gives an empty string: described then ends the line with a bare bar, and the check
    // for a spoken direction is skipped.
    switch (direction) {
    case MemberFactChanges::Direction::Better:
        return QStringLiteral("better");
    case MemberFactChanges::Direction::Worse:
        return QStringLiteral("worse");
    case MemberFactChanges::Direction::Neither:
        break;
    }
    return {};
}

QStringList described(const QList<MemberCardText::Item> &items)
{
    QStringList lines;
    // The source goes in first on its own; the three strings then go in together, so a percent
    // sign with a digit inside one of them is not taken for a place marker.
    for (const MemberCardText::Item &item : items)
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(item.source)
                     .arg(item.text, item.change, directionText(item.direction));
    return lines;
}
} // namespace

void TestMemberCardText::itemsOfTheTabsFacts_data()
{
    QTest::addColumn<QList<FactSource>>("facts");
    QTest::addColumn<QList<Change>>("changes");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing read") << QList<FactSource>{} << QList<Change>{} << QStringList{};
    // Two pages give the percentage and the date, and the feedback profile wins: 99.5, not 99.8.
    // Only profile() has the country, so that comes from source 1. The last month has 0 negatives
    // and no change, so it gets no line.
    QTest::newRow("every page, first lookup")
        << tabs(listings(1234), profile(), feedbackProfile(2512, 99.5, 3, 0)) << QList<Change>{}
        << QStringList{"2|Feedback score 2,512||",
                       "2|99.5% positive||",
                       "2|3 negatives in the last 12 months||",
                       "2|Member since 4/6/16||",
                       "1|United States||",
                       "0|1,234 items for sale||"};
    QTest::newRow("profile alone, a date not read shown as written")
        << tabs({}, profile(), {}) << QList<Change>{}
        << QStringList{"1|99.8% positive||", "1|Member since Spring 2016||", "1|United States||"};
    // With the feedback tab empty, the other page of the same kind supplies the facts, so the
    // source is 3. A count of 1 takes the singular, and 100 still shows one decimal.
    QTest::newRow("feedback left tab stands in")
        << tabs({}, {}, {}, feedbackProfile(7, 100, 1, 1)) << QList<Change>{}
        << QStringList{"3|Feedback score 7||", "3|100.0% positive||",
                       "3|1 negative in the last 12 months||", "3|1 negative in the last month||",
                       "3|Member since 4/6/16||"};
    using MemberFactChanges::Direction;
    // The 0 negatives in the last month are shown here because the count came down from 1; without
    // a change there is no such line, as in the first lookup above.
    QTest::newRow("changes beside their facts")
        << tabs(listings(1), {}, feedbackProfile(2515, 99.1, 2, 0))
        << QList<Change>{{Fact::FeedbackScore, "+3 since 12 Dec", Direction::Better},
                         {Fact::NegativesLast12Months, "from 1", Direction::Worse},
                         {Fact::NegativesLastMonth, "from 1", Direction::Better},
                         {Fact::ItemsForSale, "from 2", Direction::Neither}}
        << QStringList{"2|Feedback score 2,515|+3 since 12 Dec|better",
                       "2|99.1% positive||",
                       "2|2 negatives in the last 12 months|from 1|worse",
                       "2|0 negatives in the last month|from 1|better",
                       "2|Member since 4/6/16||",
                       "0|1 item for sale|from 2|"};
}

void TestMemberCardText::itemsOfTheTabsFacts()
{
    QFETCH(QList<FactSource>, facts);
    QFETCH(QList<Change>, changes);
    QFETCH(QStringList, expected);
    const QList<MemberCardText::Item> items = MemberCardText::items(facts, changes);
    QCOMPARE(described(items), expected);
    // A screen reader hears the change and whether it is better or worse, not a colour.
    for (const MemberCardText::Item &item : items) {
        QVERIFY(item.spoken.contains(item.text));
        // An empty string is contained in any string, so this only asks something of items that
        // have a change.
        QVERIFY(item.spoken.contains(item.change));
        const QString direction = directionText(item.direction);
        if (!direction.isEmpty())
            QVERIFY2(item.spoken.contains(direction + QLatin1String(": ")),
                     qPrintable(item.spoken));
    }
}

void TestMemberCardText::mergedTakesFirstHandFacts()
{
    MemberFacts topRated = listings(5);
    topRated.set(Fact::TopRatedSeller, true);
    // No page has all the facts: the item count and the top-rated flag come from the seller's
    // page, the country from profile(). Where profile() and the feedback page both have a fact,
    // the feedback page must win.
    const MemberFacts all =
        MemberCardText::merged(tabs(topRated, profile(), feedbackProfile(10, 99.5, 0, 0)));
    QCOMPARE(all.percent(Fact::PositivePercent), std::optional<double>(99.5));
    // Comparing as QVariant checks the type too: the text "Spring 2016" from profile() would not
    // pass for a date.
    QCOMPARE(all.value(Fact::MemberSince), QVariant(QDate(2016, 4, 6)));
    QCOMPARE(all.text(Fact::Country), QStringLiteral("United States"));
    QCOMPARE(all.count(Fact::ItemsForSale), std::optional<qint64>(5));
    QVERIFY(all.flag(Fact::TopRatedSeller));

    // Pages of one kind give in the order they are listed, whatever their sources.
    const QList<FactSource> twoFeedbackPages = {
        {Page::FeedbackProfile, 7, feedbackProfile(10, 99.5, 0, 0)},
        {Page::FeedbackProfile, 2, feedbackProfile(11, 99.0, 0, 0)}};
    QCOMPARE(MemberCardText::items(twoFeedbackPages, {}).first().source, 7);
}

QTEST_APPLESS_MAIN(TestMemberCardText)
#include "tst_membercardtext.moc"
