#include "MemberFacts.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

bool MemberFacts::isEmpty() const
{
    return !feedbackScore && !positivePercent && !negativesLastMonth && !negativesLast12Months &&
           memberSince.isEmpty() && country.isEmpty() && !itemsForSale && !topRatedSeller;
}

void MemberFacts::fillFrom(const MemberFacts &other)
{
    const auto fill = [](auto &mine, const auto &theirs) {
        if (!mine)
            mine = theirs;
    };
    fill(feedbackScore, other.feedbackScore);
    fill(positivePercent, other.positivePercent);
    fill(negativesLastMonth, other.negativesLastMonth);
    fill(negativesLast12Months, other.negativesLast12Months);
    fill(itemsForSale, other.itemsForSale);
    if (memberSince.isEmpty())
        memberSince = other.memberSince;
    if (country.isEmpty())
        country = other.country;
    topRatedSeller = topRatedSeller || other.topRatedSeller;
}

namespace MemberFactRules {

namespace {
// The ratings table has no class: it is the page's first table, its rows Positive, Neutral,
// Negative in that order and its columns 1, 6 and 12 months, each number in a button.
QString negativesCell(int column)
{
    return QStringLiteral("table > tbody > tr:nth-of-type(3) > td:nth-of-type(%1) > button")
        .arg(column);
}

const QString userDetails = QStringLiteral("section.userDetails");
const QString aboutPairs = QStringLiteral("section.str-about-description__seller-info > span");
} // namespace

const QList<Rule> &rules()
{
    static const QList<Rule> table = {
        {Page::FeedbackProfile, Fact::FeedbackScore,
         PageFact::text(QStringLiteral("score"), userDetails + QStringLiteral(" .userTopLine p")),
         Parse::Count},
        {Page::FeedbackProfile, Fact::PositivePercent,
         PageFact::text(QStringLiteral("positive"),
                        QStringLiteral(".positiveFeedbackText > span:first-child")),
         Parse::Percent},
        {Page::FeedbackProfile, Fact::NegativesLastMonth,
         PageFact::text(QStringLiteral("negatives1"), negativesCell(1)), Parse::Count},
        {Page::FeedbackProfile, Fact::NegativesLast12Months,
         PageFact::text(QStringLiteral("negatives12"), negativesCell(3)), Parse::Count},
        {Page::FeedbackProfile, Fact::MemberSince,
         PageFact::textStartingWith(QStringLiteral("since"), userDetails + QStringLiteral(" li"),
                                    {QStringLiteral("member since")}),
         Parse::MemberSinceAndCountry},
        {Page::FeedbackProfile, Fact::TopRatedSeller,
         PageFact::textStartingWith(
             QStringLiteral("topRated"), userDetails + QStringLiteral(" li"),
             {QStringLiteral("top-rated seller"), QStringLiteral("ebay top-rated seller")}),
         Parse::Present},

        {Page::Profile, Fact::PositivePercent,
         PageFact::text(QStringLiteral("positive"),
                        QStringLiteral(".str-seller-card__feedback-link")),
         Parse::Percent},
        {Page::Profile, Fact::Country,
         PageFact::textStartingWith(QStringLiteral("location"), aboutPairs,
                                    {QStringLiteral("location:")}),
         Parse::AfterLabel},
        {Page::Profile, Fact::MemberSince,
         PageFact::textStartingWith(QStringLiteral("since"), aboutPairs,
                                    {QStringLiteral("member since:")}),
         Parse::AfterLabel},

        {Page::SellerItems, Fact::ItemsForSale,
         PageFact::text(QStringLiteral("count"),
                        QStringLiteral("h1.srp-controls__count-heading > span.BOLD:first-child")),
         Parse::Count},
        // The newer heading's inner form is not known: its first number.
        {Page::SellerItems, Fact::ItemsForSale,
         PageFact::text(QStringLiteral("countNew"), QStringLiteral(".result-count__count-heading")),
         Parse::Count},
    };
    return table;
}

Page pageOf(const QString &url)
{
    const QUrl address(url);
    const QString path = address.path();
    if (path.startsWith(QLatin1String("/fdbk/feedback_profile/")))
        return Page::FeedbackProfile;
    if (path.startsWith(QLatin1String("/usr/")))
        return Page::Profile;
    if (path == QLatin1String("/sch/i.html")) {
        const QUrlQuery query(address);
        if (query.hasQueryItem(QStringLiteral("_ssn")) &&
            query.queryItemValue(QStringLiteral("LH_Complete")) != QLatin1String("1"))
            return Page::SellerItems;
    }
    return Page::None;
}

QString memberOf(const QString &url)
{
    const QUrl address(url);
    const QString path = address.path(QUrl::FullyDecoded);
    switch (pageOf(url)) {
    case Page::FeedbackProfile:
        // The member is the segment after the page's own; a trailing part is not theirs.
        return path.section(QLatin1Char('/'), 3, 3);
    case Page::Profile:
        return path.section(QLatin1Char('/'), 2, 2);
    case Page::SellerItems:
        return QUrlQuery(address).queryItemValue(QStringLiteral("_ssn"), QUrl::FullyDecoded);
    case Page::None:
        break;
    }
    return {};
}

QList<PageFact> questions(Page page)
{
    QList<PageFact> asked;
    for (const Rule &rule : rules()) {
        if (rule.page == page)
            asked.append(rule.question);
    }
    return asked;
}

std::optional<qint64> parseCount(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("-"))
        return 0;
    // The first run of digits and the group separators between them.
    static const QRegularExpression number(
        QStringLiteral("\\d+(?:[.,\\x{00A0}\\x{202F} ]\\d{3})*(?!\\d)"));
    const QRegularExpressionMatch match = number.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured();
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> parsePercent(const QString &text)
{
    static const QRegularExpression percent(
        QStringLiteral("(\\d{1,3}(?:[.,]\\d+)?)[\\s\\x{00A0}\\x{202F}]*%"));
    const QRegularExpressionMatch match = percent.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value =
        match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || value > 100)
        return std::nullopt;
    return value;
}

namespace {
QString afterLabel(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : text.mid(colon + 1).trimmed();
}

std::optional<qint64> *countOf(MemberFacts &facts, Fact fact)
{
    switch (fact) {
    case Fact::FeedbackScore:
        return &facts.feedbackScore;
    case Fact::NegativesLastMonth:
        return &facts.negativesLastMonth;
    case Fact::NegativesLast12Months:
        return &facts.negativesLast12Months;
    case Fact::ItemsForSale:
        return &facts.itemsForSale;
    default:
        return nullptr;
    }
}

QString *textOf(MemberFacts &facts, Fact fact)
{
    switch (fact) {
    case Fact::MemberSince:
        return &facts.memberSince;
    case Fact::Country:
        return &facts.country;
    default:
        return nullptr;
    }
}

void setIfUnread(QString *field, const QString &value)
{
    if (field && field->isEmpty())
        *field = value;
}

// What an earlier rule read stays.
void apply(MemberFacts &facts, const Rule &rule, const QString &text)
{
    switch (rule.parse) {
    case Parse::Count:
        if (std::optional<qint64> *field = countOf(facts, rule.fact); field && !*field)
            *field = parseCount(text);
        return;
    case Parse::Percent:
        if (!facts.positivePercent)
            facts.positivePercent = parsePercent(text);
        return;
    case Parse::AfterLabel:
        setIfUnread(textOf(facts, rule.fact), afterLabel(text));
        return;
    case Parse::MemberSinceAndCountry: {
        // "Member since: Apr-06-16 in United States": the country follows the last " in ".
        const QString value = afterLabel(text);
        const qsizetype in = value.lastIndexOf(QLatin1String(" in "));
        setIfUnread(&facts.memberSince, (in < 0 ? value : value.left(in)).trimmed());
        if (in >= 0)
            setIfUnread(&facts.country, value.mid(in + 4).trimmed());
        return;
    }
    case Parse::Present:
        facts.topRatedSeller = true;
        return;
    }
}
} // namespace

MemberFacts read(Page page, const PageFacts &answers)
{
    MemberFacts facts;
    for (const Rule &rule : rules()) {
        if (rule.page == page && answers.has(rule.question.name))
            apply(facts, rule, answers.value(rule.question.name));
    }
    return facts;
}

} // namespace MemberFactRules
