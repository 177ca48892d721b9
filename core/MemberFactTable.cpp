#include "MemberFactTable.h"

#include "CsvText.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace MemberFactTable {

namespace {
using MemberFactRules::Page;
using MemberFactRules::Parse;
using MemberFactRules::Reading;

// The ratings table has no class: it is the page's first table, its rows Positive, Neutral,
// Negative in that order and its columns 1, 6 and 12 months, each number in a button.
QString negativesCell(int column)
{
    return QStringLiteral("table > tbody > tr:nth-of-type(3) > td:nth-of-type(%1) > button")
        .arg(column);
}

const QString userDetails = QStringLiteral("section.userDetails");
const QString aboutPairs = QStringLiteral("section.str-about-description__seller-info > span");

// The feedback profile's "Member since: <date> in <country>" line.
PageFact sinceLine()
{
    return PageFact::textStartingWith(QStringLiteral("since"), userDetails + QStringLiteral(" li"),
                                      {QStringLiteral("member since")});
}

// The profile's About part: "Member since: <date>", "Location: <country>".
PageFact aboutPair(const char *name, const char *label)
{
    return PageFact::textStartingWith(QString::fromLatin1(name), aboutPairs,
                                      {QString::fromLatin1(label)});
}

QList<Descriptor> table()
{
    return {
        {MemberFact::FeedbackScore,
         Kind::Count,
         {-1e6, 1e9},
         {{Page::FeedbackProfile,
           PageFact::text(QStringLiteral("score"), userDetails + QStringLiteral(" .userTopLine p")),
           Parse::Count}},
         "score",
         "cardScore",
         QT_TRANSLATE_NOOP("MemberFactTable", "Feedback score %1"),
         nullptr,
         nullptr,
         QT_TRANSLATE_NOOP("MemberFactTable", "Feedback score"),
         QT_TRANSLATE_NOOP("MemberFactTable", "The member's feedback score"),
         Change::Since,
         nullptr,
         Worse::WhenLower,
         false},
        {MemberFact::PositivePercent,
         Kind::Percent,
         {0, 100},
         {{Page::FeedbackProfile,
           PageFact::text(QStringLiteral("positive"),
                          QStringLiteral(".positiveFeedbackText > span:first-child")),
           Parse::Percent},
          {Page::Profile,
           PageFact::text(QStringLiteral("positive"),
                          QStringLiteral(".str-seller-card__feedback-link")),
           Parse::Percent}},
         "positive",
         "cardPositive",
         QT_TRANSLATE_NOOP("MemberFactTable", "%1% positive"),
         nullptr,
         nullptr,
         QT_TRANSLATE_NOOP("MemberFactTable", "Positive"),
         QT_TRANSLATE_NOOP("MemberFactTable",
                           "Positive share of the ratings in the last 12 months"),
         Change::FromTo,
         QT_TRANSLATE_NOOP("MemberFactTable", "from %1%"),
         Worse::WhenLower,
         false},
        {MemberFact::NegativesLast12Months,
         Kind::Count,
         {0, 1e9},
         {{Page::FeedbackProfile, PageFact::text(QStringLiteral("negatives12"), negativesCell(3)),
           Parse::Count}},
         "negatives_12m",
         "cardNegatives",
         QT_TRANSLATE_NOOP("MemberFactTable", "%1 negatives in the last 12 months"),
         QT_TRANSLATE_NOOP("MemberFactTable", "1 negative in the last 12 months"),
         nullptr,
         QT_TRANSLATE_NOOP("MemberFactTable", "Negatives (last 12 months)"),
         QT_TRANSLATE_NOOP("MemberFactTable", "Negative ratings in the last 12 months"),
         Change::FromTo,
         QT_TRANSLATE_NOOP("MemberFactTable", "from %1"),
         Worse::WhenHigher,
         false},
        {MemberFact::NegativesLastMonth,
         Kind::Count,
         {0, 1e9},
         {{Page::FeedbackProfile, PageFact::text(QStringLiteral("negatives1"), negativesCell(1)),
           Parse::Count}},
         "negatives_1m",
         "cardNegativesLastMonth",
         QT_TRANSLATE_NOOP("MemberFactTable", "%1 negatives in the last month"),
         QT_TRANSLATE_NOOP("MemberFactTable", "1 negative in the last month"),
         nullptr,
         QT_TRANSLATE_NOOP("MemberFactTable", "Negatives (last month)"),
         QT_TRANSLATE_NOOP("MemberFactTable", "Negative ratings in the last month"),
         Change::FromTo,
         QT_TRANSLATE_NOOP("MemberFactTable", "from %1"),
         Worse::WhenHigher,
         true},
        {MemberFact::MemberSince,
         Kind::Date,
         {},
         {{Page::FeedbackProfile, sinceLine(), Parse::DateBeforeIn},
          {Page::Profile, aboutPair("since", "member since:"), Parse::AfterLabel}},
         "member_since",
         "cardMemberSince",
         QT_TRANSLATE_NOOP("MemberFactTable", "Member since %1"),
         nullptr,
         nullptr,
         QT_TRANSLATE_NOOP("MemberFactTable", "Member since"),
         QT_TRANSLATE_NOOP("MemberFactTable", "When the member joined the marketplace"),
         Change::None,
         nullptr,
         Worse::Never,
         false},
        {MemberFact::Country,
         Kind::Text,
         {},
         {{Page::FeedbackProfile, sinceLine(), Parse::CountryAfterIn},
          {Page::Profile, aboutPair("location", "location:"), Parse::AfterLabel}},
         "country",
         "cardCountry",
         "%1",
         nullptr,
         QT_TRANSLATE_NOOP("MemberFactTable", "Country: %1"),
         QT_TRANSLATE_NOOP("MemberFactTable", "Country"),
         QT_TRANSLATE_NOOP("MemberFactTable", "Where the member is"),
         Change::None,
         nullptr,
         Worse::Never,
         false},
        {MemberFact::ItemsForSale,
         Kind::Count,
         {0, 1e9},
         {{Page::SellerItems,
           PageFact::text(QStringLiteral("count"),
                          QStringLiteral("h1.srp-controls__count-heading > span.BOLD:first-child")),
           Parse::Count},
          // The newer heading's inner form is not known: its first number.
          {Page::SellerItems,
           PageFact::text(QStringLiteral("countNew"),
                          QStringLiteral(".result-count__count-heading")),
           Parse::Count}},
         "items",
         "cardItemsForSale",
         QT_TRANSLATE_NOOP("MemberFactTable", "%1 items for sale"),
         QT_TRANSLATE_NOOP("MemberFactTable", "1 item for sale"),
         nullptr,
         QT_TRANSLATE_NOOP("MemberFactTable", "Items for sale"),
         QT_TRANSLATE_NOOP("MemberFactTable", "The member's current listings"),
         Change::FromTo,
         QT_TRANSLATE_NOOP("MemberFactTable", "from %1"),
         Worse::Never,
         false},
        {MemberFact::TopRatedSeller,
         Kind::Flag,
         {},
         {{Page::FeedbackProfile,
           PageFact::textStartingWith(
               QStringLiteral("topRated"), userDetails + QStringLiteral(" li"),
               {QStringLiteral("top-rated seller"), QStringLiteral("ebay top-rated seller")}),
           Parse::Present}},
         "top_rated",
         "cardTopRated",
         QT_TRANSLATE_NOOP("MemberFactTable", "Top-rated seller"),
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         Change::None,
         nullptr,
         Worse::Never,
         false},
    };
}
} // namespace

const QList<Descriptor> &all()
{
    static const QList<Descriptor> descriptors = table();
    return descriptors;
}

const Descriptor &of(MemberFact fact)
{
    for (const Descriptor &descriptor : all()) {
        if (descriptor.fact == fact)
            return descriptor;
    }
    // Every fact has its row; a missing one is a fault of the table, found by its test.
    Q_UNREACHABLE();
}

QString translated(const char *text)
{
    return QCoreApplication::translate("MemberFactTable", text);
}

namespace {
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}
} // namespace

QVariant saneValue(const Descriptor &descriptor, const QVariant &value)
{
    switch (descriptor.kind) {
    case Kind::Count:
    case Kind::Percent: {
        if (!isNumber(value))
            return {};
        const double number = value.toDouble();
        // False for NaN as well.
        if (!(number >= descriptor.range.lowest && number <= descriptor.range.highest))
            return {};
        if (descriptor.kind == Kind::Percent)
            return number;
        if (value.typeId() == QMetaType::Double && number != std::trunc(number))
            return {};
        return static_cast<qint64>(number);
    }
    case Kind::Text:
        return value.typeId() == QMetaType::QString && !value.toString().isEmpty() ? value
                                                                                   : QVariant();
    case Kind::Date: {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
            return {};
        // Kept as yyyy-MM-dd; rows of older releases hold the site's text, read by the pages'
        // own rule.
        const QString text = value.toString();
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? QVariant(date) : MemberFactRules::dateOrText(text);
    }
    case Kind::Flag:
        return value.typeId() == QMetaType::Bool ? value : QVariant();
    }
    return {};
}

QString plainText(const Descriptor &descriptor, const MemberFacts &facts)
{
    if (!facts.has(descriptor.fact))
        return {};
    switch (descriptor.kind) {
    case Kind::Count:
        return QString::number(*facts.count(descriptor.fact));
    case Kind::Percent:
        return QString::number(*facts.percent(descriptor.fact), 'f', 1);
    case Kind::Flag:
        return facts.flag(descriptor.fact) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Date:
    case Kind::Text:
        break;
    }
    // A date's text is its ISO form, which sorts as it reads.
    return facts.text(descriptor.fact);
}

QByteArray lookupsCsv(const QList<std::pair<QDateTime, MemberFacts>> &lookups)
{
    QStringList header{translated(QT_TRANSLATE_NOOP("MemberFactTable", "Looked up"))};
    for (const Descriptor &descriptor : all()) {
        if (descriptor.historyHeading)
            header.append(translated(descriptor.historyHeading));
    }
    QList<QStringList> rows;
    for (const auto &[when, facts] : lookups) {
        QStringList row{when.toUTC().toString(Qt::ISODate)};
        for (const Descriptor &descriptor : all()) {
            if (descriptor.historyHeading)
                row.append(plainText(descriptor, facts));
        }
        rows.append(row);
    }
    return CsvText::table(header, rows);
}

QString valueText(Kind kind, const QVariant &value)
{
    const QLocale locale;
    switch (kind) {
    case Kind::Count:
        return locale.toString(value.toLongLong());
    case Kind::Percent:
        return locale.toString(value.toDouble(), 'f', 1);
    case Kind::Text:
        return value.toString();
    case Kind::Date:
        return value.typeId() == QMetaType::QDate
                   ? locale.toString(value.toDate(), QLocale::ShortFormat)
                   : value.toString();
    case Kind::Flag:
        break;
    }
    return {};
}

} // namespace MemberFactTable
