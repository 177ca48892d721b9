#include "MemberFactRules.h"
#include "MemberFactTable.h"

#include <QTest>

#include <limits>

using namespace MemberFactRules;

Q_DECLARE_METATYPE(MemberFactRules::Page)
Q_DECLARE_METATYPE(MemberFact)

class TestMemberFacts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsWhateverTheSeparators_data();
    void countsWhateverTheSeparators();
    void percentWithEitherDecimalSign_data();
    void percentWithEitherDecimalSign();
    void datesInEachSitesForm_data();
    void datesInEachSitesForm();
    void pageKindFromTheAddress_data();
    void pageKindFromTheAddress();
    void memberFromTheAddress_data();
    void memberFromTheAddress();
    void factsFromAPagesAnswers_data();
    void factsFromAPagesAnswers();
    void twoPagesOfOneMemberFillEachOther();
    void everyPageAsksEachNameOnce();
    void everyFactHasOneDescriptor();
    void onlySaneValuesAreFacts_data();
    void onlySaneValuesAreFacts();
};

void TestMemberFacts::countsWhateverTheSeparators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected"); // -1: not read

    QTest::newRow("plain") << "1545" << qint64(1545);
    QTest::newRow("comma groups") << "2,569" << qint64(2569);
    QTest::newRow("dot groups, German") << "23.560" << qint64(23560);
    QTest::newRow("no-break space, Spanish") << QStringLiteral("2\u00a0329") << qint64(2329);
    QTest::newRow("narrow no-break space, French") << QStringLiteral("2\u202f329") << qint64(2329);
    QTest::newRow("spaces around") << "  12 " << qint64(12);
    QTest::newRow("dash is none") << " - " << qint64(0);
    QTest::newRow("heading with plus") << "10,000+ results for lego" << qint64(10000);
    QTest::newRow("zero") << "0 results" << qint64(0);
    QTest::newRow("no number") << "results" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
}

void TestMemberFacts::countsWhateverTheSeparators()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    const std::optional<qint64> count = parseCount(text);
    QCOMPARE(count.value_or(-1), expected);
}

void TestMemberFacts::percentWithEitherDecimalSign_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected"); // -1: not read

    QTest::newRow("feedback profile") << "Positive Feedback (last 12 months): 99.5%" << 99.5;
    QTest::newRow("seller card") << "99.8% positive feedback" << 99.8;
    QTest::newRow("decimal comma and space") << QStringLiteral("97,7\u00a0%") << 97.7;
    QTest::newRow("whole") << "100% Positive feedback (4)" << 100.0;
    QTest::newRow("more than all") << "250%" << -1.0;
    QTest::newRow("no sign") << "99.5 positive" << -1.0;
}

void TestMemberFacts::percentWithEitherDecimalSign()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(parsePercent(text).value_or(-1.0), expected);
}

void TestMemberFacts::datesInEachSitesForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // null: not read

    QTest::newRow("month first, .com") << "Apr-06-16" << QDate(2016, 4, 6);
    QTest::newRow("day first, .co.uk") << "18-Jul-04" << QDate(2004, 7, 18);
    QTest::newRow("the profile's long form") << "Jan 12, 2009" << QDate(2009, 1, 12);
    QTest::newRow("one-digit day, any case") << "jan 2, 2009" << QDate(2009, 1, 2);
    QTest::newRow("full month name") << "September 3, 2001" << QDate(2001, 9, 3);
    QTest::newRow("Sept") << "Sept-03-01" << QDate(2001, 9, 3);
    QTest::newRow("four-digit year, short form") << "18-Jul-2004" << QDate(2004, 7, 18);
    QTest::newRow("first years of the marketplace") << "Sep-04-95" << QDate(1995, 9, 4);
    QTest::newRow("last year of the century") << "31-Dec-99" << QDate(1999, 12, 31);
    QTest::newRow("year 2000") << "Jan-01-00" << QDate(2000, 1, 1);
    QTest::newRow("spaces and a no-break space")
        << QStringLiteral("  Jan\u00a012,  2009 ") << QDate(2009, 1, 12);
    QTest::newRow("no month name: ambiguous") << "06-04-16" << QDate();
    QTest::newRow("slashes: ambiguous") << "06/04/2016" << QDate();
    QTest::newRow("ISO form is no site's") << "2016-04-06" << QDate();
    QTest::newRow("German month") << "18-Mär-04" << QDate();
    QTest::newRow("French month") << "18-juil.-04" << QDate();
    QTest::newRow("unknown word") << "Foo-06-16" << QDate();
    QTest::newRow("no such day") << "Feb-30-16" << QDate();
    QTest::newRow("before the marketplace") << "Jan 12, 1990" << QDate();
    QTest::newRow("a date with more after it") << "Apr-06-16 in United States" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestMemberFacts::datesInEachSitesForm()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const std::optional<QDate> date = parseDate(text);
    QCOMPARE(date.value_or(QDate()), expected);
    // Kept as a date where it reads as one, else as written.
    const QVariant kept = dateOrText(text);
    if (expected.isValid())
        QCOMPARE(kept, QVariant(expected));
    else if (text.trimmed().isEmpty())
        QVERIFY(kept.isNull());
    else
        QCOMPARE(kept, QVariant(text.trimmed()));
}

void TestMemberFacts::pageKindFromTheAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<Page>("page");

    QTest::newRow("feedback received")
        << "https://www.ebay.com/fdbk/feedback_profile/bob?filter=feedback_page:All&limit=25"
        << Page::FeedbackProfile;
    QTest::newRow("feedback left, other site")
        << "https://www.ebay.de/fdbk/feedback_profile/bob?filter=feedback_page:LEFT_FOR_OTHERS"
        << Page::FeedbackProfile;
    QTest::newRow("profile") << "https://www.ebay.co.uk/usr/bob" << Page::Profile;
    QTest::newRow("current listings")
        << "https://www.ebay.com/sch/i.html?_ssn=bob&_sop=10&_ipg=60&rt=nc" << Page::SellerItems;
    QTest::newRow("ended listings")
        << "https://www.ebay.com/sch/i.html?_ssn=bob&LH_Complete=1&rt=nc" << Page::None;
    QTest::newRow("a search") << "https://www.ebay.com/sch/i.html?_nkw=lego" << Page::None;
    QTest::newRow("classic page") << "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewFeedback&userid=bob"
                                  << Page::None;
    QTest::newRow("garbage") << "not an address" << Page::None;
}

void TestMemberFacts::pageKindFromTheAddress()
{
    QFETCH(QString, url);
    QFETCH(Page, page);
    QCOMPARE(pageOf(url), page);
}

void TestMemberFacts::memberFromTheAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("member");

    QTest::newRow("feedback profile")
        << "https://www.ebay.com/fdbk/feedback_profile/bob.smith?filter=feedback_page:All"
        << "bob.smith";
    QTest::newRow("profile") << "https://www.ebay.co.uk/usr/bob-1"
                             << "bob-1";
    QTest::newRow("profile, trailing part") << "https://www.ebay.com/usr/bob/"
                                            << "bob";
    QTest::newRow("escaped") << "https://www.ebay.com/usr/bob%2A1"
                             << "bob*1";
    QTest::newRow("listings") << "https://www.ebay.com/sch/i.html?_ssn=carol_2&_ipg=60"
                              << "carol_2";
    QTest::newRow("ended listings") << "https://www.ebay.com/sch/i.html?_ssn=bob&LH_Complete=1"
                                    << "";
    QTest::newRow("classic page") << "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewFeedback&userid=bob"
                                  << "";
}

void TestMemberFacts::memberFromTheAddress()
{
    QFETCH(QString, url);
    QFETCH(QString, member);
    QCOMPARE(memberOf(url), member);
}

namespace {
// "fact=value" per fact read, for a readable difference.
QStringList described(const MemberFacts &facts)
{
    QStringList lines;
    for (MemberFact fact : facts.facts())
        lines << QStringLiteral("%1=%2").arg(QString::fromLatin1(MemberFactTable::of(fact).column),
                                             facts.value(fact).toString());
    return lines;
}

PageFacts answers(std::initializer_list<std::pair<const char *, const char *>> values)
{
    PageFacts facts;
    for (const auto &[name, value] : values)
        facts.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return facts;
}
} // namespace

void TestMemberFacts::factsFromAPagesAnswers_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<PageFacts>("answers");
    QTest::addColumn<MemberFacts>("expected");

    const MemberFacts full = {{MemberFact::FeedbackScore, 2512},
                              {MemberFact::PositivePercent, 99.5},
                              {MemberFact::NegativesLastMonth, 0},
                              {MemberFact::NegativesLast12Months, 3},
                              {MemberFact::MemberSince, QDate(2016, 4, 6)},
                              {MemberFact::Country, QStringLiteral("United States")},
                              {MemberFact::TopRatedSeller, true}};
    QTest::newRow("feedback profile, everything")
        << Page::FeedbackProfile
        << answers({{"score", "2,512"},
                    {"positive", "Positive Feedback (last 12 months): 99.5%"},
                    {"negatives1", "-"},
                    {"negatives12", "3"},
                    {"since", "Member since: Apr-06-16 in United States"},
                    {"topRated", "Top-rated seller: One of eBay's most reputable sellers."}})
        << full;

    const MemberFacts partial = {{MemberFact::FeedbackScore, 7},
                                 {MemberFact::MemberSince, QDate(2004, 7, 18)}};
    QTest::newRow("feedback profile, what is there and no country")
        << Page::FeedbackProfile
        << answers(
               {{"score", "7"}, {"positive", "no share yet"}, {"since", "Member since: 18-Jul-04"}})
        << partial;

    const MemberFacts country = {{MemberFact::MemberSince, QDate(2011, 3, 12)},
                                 {MemberFact::Country, QStringLiteral("Isle of Man")}};
    QTest::newRow("country with \"in\" in it: the last \" in \" splits")
        << Page::FeedbackProfile << answers({{"since", "Member since: 12-Mar-11 in Isle of Man"}})
        << country;

    const MemberFacts unknownForm = {{MemberFact::MemberSince, QStringLiteral("06/04/16")},
                                     {MemberFact::Country, QStringLiteral("Canada")}};
    QTest::newRow("a date of no known form is kept as written")
        << Page::FeedbackProfile << answers({{"since", "Member since: 06/04/16 in Canada"}})
        << unknownForm;

    const MemberFacts profile = {{MemberFact::PositivePercent, 99.8},
                                 {MemberFact::Country, QStringLiteral("Spain")},
                                 {MemberFact::MemberSince, QDate(2009, 1, 12)}};
    QTest::newRow("profile") << Page::Profile
                             << answers({{"positive", "99.8% positive feedback"},
                                         {"location", "Location: Spain"},
                                         {"since", "Member since: Jan 12, 2009"}})
                             << profile;

    const MemberFacts items = {{MemberFact::ItemsForSale, 1234}};
    QTest::newRow("items, heading's number")
        << Page::SellerItems << answers({{"count", "1,234"}, {"countNew", "99 results"}}) << items;
    QTest::newRow("items, newer heading only")
        << Page::SellerItems << answers({{"countNew", "1,234 results"}}) << items;

    QTest::newRow("answers of another page kind read nothing")
        << Page::SellerItems << answers({{"score", "2,512"}, {"positive", "99.5%"}})
        << MemberFacts();
    QTest::newRow("no page kind") << Page::None << answers({{"score", "2,512"}}) << MemberFacts();
    QTest::newRow("nothing answered") << Page::FeedbackProfile << PageFacts() << MemberFacts();
}

void TestMemberFacts::factsFromAPagesAnswers()
{
    QFETCH(Page, page);
    QFETCH(PageFacts, answers);
    QFETCH(MemberFacts, expected);
    const MemberFacts facts = read(page, answers);
    QCOMPARE(described(facts), described(expected));
    QCOMPARE(facts, expected);
    QCOMPARE(facts.isEmpty(), expected.isEmpty());
}

void TestMemberFacts::twoPagesOfOneMemberFillEachOther()
{
    MemberFacts facts = read(
        Page::FeedbackProfile,
        answers({{"score", "40"}, {"positive", "98.0%"}, {"since", "Member since: Apr-06-16"}}));
    facts.fillFrom(read(Page::Profile, answers({{"positive", "97.0% positive feedback"},
                                                {"location", "Location: Canada"}})));
    facts.fillFrom(read(Page::SellerItems, answers({{"count", "12"}})));
    QCOMPARE(facts.count(MemberFact::FeedbackScore), std::optional<qint64>(40));
    // What the first page read stays.
    QCOMPARE(facts.percent(MemberFact::PositivePercent), std::optional<double>(98.0));
    QCOMPARE(facts.value(MemberFact::MemberSince), QVariant(QDate(2016, 4, 6)));
    QCOMPARE(facts.text(MemberFact::Country), QStringLiteral("Canada"));
    QCOMPARE(facts.count(MemberFact::ItemsForSale), std::optional<qint64>(12));
    QVERIFY(!facts.has(MemberFact::TopRatedSeller));
}

void TestMemberFacts::everyPageAsksEachNameOnce()
{
    // The page answers by name: two questions of one name would read one answer twice.
    for (Page page : {Page::FeedbackProfile, Page::Profile, Page::SellerItems}) {
        QStringList names;
        for (const PageFact &question : questions(page)) {
            QVERIFY2(!names.contains(question.name), qPrintable(question.name));
            names << question.name;
        }
        QVERIFY(!names.isEmpty());
    }
    QVERIFY(questions(Page::None).isEmpty());
}

void TestMemberFacts::everyFactHasOneDescriptor()
{
    // The table is indexed by fact: each in its row, each row read somewhere, kept under a name
    // of its own, shown with a card text, and a number within its range.
    QStringList columns;
    QStringList cardNames;
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all()) {
        QCOMPARE(&MemberFactTable::of(descriptor.fact), &descriptor);
        QVERIFY(!descriptor.readings.isEmpty());
        QVERIFY(descriptor.cardText);
        QVERIFY(!columns.contains(QString::fromLatin1(descriptor.column)));
        QVERIFY(!cardNames.contains(QString::fromLatin1(descriptor.cardName)));
        columns << QString::fromLatin1(descriptor.column);
        cardNames << QString::fromLatin1(descriptor.cardName);
        for (const Reading &reading : descriptor.readings)
            QVERIFY(reading.page != Page::None);
        // A number without its range would never be read back from the history.
        if (descriptor.kind == MemberFactTable::Kind::Count ||
            descriptor.kind == MemberFactTable::Kind::Percent)
            QVERIFY2(descriptor.range.lowest < descriptor.range.highest, descriptor.column);
    }
    // Two readings of one name ask one question: they must ask the same.
    for (const MemberFactTable::Descriptor &a : MemberFactTable::all()) {
        for (const Reading &first : a.readings) {
            for (const MemberFactTable::Descriptor &b : MemberFactTable::all()) {
                for (const Reading &second : b.readings) {
                    if (first.page == second.page && first.question.name == second.question.name)
                        QCOMPARE(first.question.selector, second.question.selector);
                }
            }
        }
    }
}

void TestMemberFacts::onlySaneValuesAreFacts_data()
{
    QTest::addColumn<MemberFact>("fact");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("sane"); // null: not read

    const double infinity = std::numeric_limits<double>::infinity();
    const auto score = MemberFact::FeedbackScore;
    const auto share = MemberFact::PositivePercent;
    QTest::newRow("a score") << score << QVariant(qint64(2512)) << QVariant(qint64(2512));
    QTest::newRow("a score below zero") << score << QVariant(-12) << QVariant(qint64(-12));
    QTest::newRow("the lowest score there is")
        << score << QVariant(std::numeric_limits<qint64>::min() + 376) << QVariant();
    QTest::newRow("a score beyond any member's") << score << QVariant(qint64(1e12)) << QVariant();
    QTest::newRow("a whole score as a real") << score << QVariant(40.0) << QVariant(qint64(40));
    QTest::newRow("a score with a fraction") << score << QVariant(40.5) << QVariant();
    QTest::newRow("a score as text") << score << QVariant(QStringLiteral("40")) << QVariant();
    QTest::newRow("a share") << share << QVariant(99.5) << QVariant(99.5);
    QTest::newRow("no share") << share << QVariant(0) << QVariant(0.0);
    QTest::newRow("every rating positive") << share << QVariant(100) << QVariant(100.0);
    QTest::newRow("a share above 100") << share << QVariant(100.1) << QVariant();
    QTest::newRow("a share below 0") << share << QVariant(-0.1) << QVariant();
    QTest::newRow("a share of minus infinity") << share << QVariant(-infinity) << QVariant();
    QTest::newRow("a share of infinity") << share << QVariant(infinity) << QVariant();
    QTest::newRow("a share that is no number")
        << share << QVariant(std::numeric_limits<double>::quiet_NaN()) << QVariant();
    QTest::newRow("a share as text") << share << QVariant(QStringLiteral("inf")) << QVariant();
    QTest::newRow("negatives below zero")
        << MemberFact::NegativesLast12Months << QVariant(-1) << QVariant();
    QTest::newRow("negatives of a month")
        << MemberFact::NegativesLastMonth << QVariant(2) << QVariant(qint64(2));
    QTest::newRow("items beyond any seller's")
        << MemberFact::ItemsForSale << QVariant(qint64(4e12)) << QVariant();
    QTest::newRow("a country") << MemberFact::Country << QVariant(QStringLiteral("Canada"))
                               << QVariant(QStringLiteral("Canada"));
    QTest::newRow("an empty country") << MemberFact::Country << QVariant(QString()) << QVariant();
    QTest::newRow("a country as bytes")
        << MemberFact::Country << QVariant(QByteArray("\x00\xff", 2)) << QVariant();
}

void TestMemberFacts::onlySaneValuesAreFacts()
{
    QFETCH(MemberFact, fact);
    QFETCH(QVariant, value);
    QFETCH(QVariant, sane);
    QCOMPARE(MemberFactTable::saneValue(MemberFactTable::of(fact), value), sane);
}

QTEST_APPLESS_MAIN(TestMemberFacts)
#include "tst_memberfacts.moc"
