#include "MemberFactRules.h"

#include "MemberFactTable.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace MemberFactRules {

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

bool tellsWhetherMemberExists(Page page)
{
    return page == Page::FeedbackProfile || page == Page::Profile;
}

QList<PageFact> questions(Page page)
{
    QList<PageFact> asked;
    QStringList names;
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all()) {
        for (const Reading &reading : descriptor.readings) {
            if (reading.page != page || names.contains(reading.question.name))
                continue;
            names.append(reading.question.name);
            asked.append(reading.question);
        }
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
int monthOf(const QString &name)
{
    static const QStringList months = {
        QStringLiteral("january"), QStringLiteral("february"), QStringLiteral("march"),
        QStringLiteral("april"),   QStringLiteral("may"),      QStringLiteral("june"),
        QStringLiteral("july"),    QStringLiteral("august"),   QStringLiteral("september"),
        QStringLiteral("october"), QStringLiteral("november"), QStringLiteral("december")};
    const QString lower = name.toLower();
    for (int month = 0; month < months.size(); ++month) {
        const QString &full = months.at(month);
        // "Apr", "April"; "Sept" too, as some English sites abbreviate it.
        if (lower == full || lower == full.left(3) ||
            (month == 8 && lower == QLatin1String("sept")))
            return month + 1;
    }
    return 0;
}

int yearOf(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() == 4)
        return year;
    // The marketplace opened in 1995: "95" to "99" are the first years, the rest this century.
    return year >= 95 ? 1900 + year : 2000 + year;
}
} // namespace

std::optional<QDate> parseDate(const QString &text)
{
    struct Form
    {
        QRegularExpression pattern;
        int month;
        int day;
        int year;
    };
    static const QList<Form> forms = {
        {QRegularExpression(QStringLiteral("^([A-Za-z]{3,9})-(\\d{1,2})-(\\d{2}|\\d{4})$")), 1, 2,
         3},
        {QRegularExpression(QStringLiteral("^(\\d{1,2})-([A-Za-z]{3,9})-(\\d{2}|\\d{4})$")), 2, 1,
         3},
        {QRegularExpression(QStringLiteral("^([A-Za-z]{3,9})\\.? (\\d{1,2}), ?(\\d{4})$")), 1, 2,
         3},
    };
    const QString simplified = text.simplified();
    for (const Form &form : forms) {
        const QRegularExpressionMatch match = form.pattern.match(simplified);
        if (!match.hasMatch())
            continue;
        const QDate date(yearOf(match.captured(form.year)), monthOf(match.captured(form.month)),
                         match.captured(form.day).toInt());
        if (!date.isValid() || date.year() < 1995)
            return std::nullopt;
        return date;
    }
    return std::nullopt;
}

QVariant dateOrText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (const std::optional<QDate> date = parseDate(trimmed))
        return *date;
    return trimmed;
}

namespace {
QString afterLabel(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : text.mid(colon + 1).trimmed();
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

template <typename T> QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant parsed(Parse parse, const QString &text)
{
    switch (parse) {
    case Parse::Count:
        return orNull(parseCount(text));
    case Parse::Percent:
        return orNull(parsePercent(text));
    case Parse::AfterLabel:
        return textOrNull(afterLabel(text));
    case Parse::DateBeforeIn:
    case Parse::CountryAfterIn: {
        // "Member since: Apr-06-16 in United States": the country follows the last " in ".
        const QString value = afterLabel(text);
        const qsizetype in = value.lastIndexOf(QLatin1String(" in "));
        if (parse == Parse::DateBeforeIn)
            return textOrNull((in < 0 ? value : value.left(in)).trimmed());
        return in < 0 ? QVariant() : textOrNull(value.mid(in + 4).trimmed());
    }
    case Parse::Present:
        return true;
    }
    return {};
}
} // namespace

MemberFacts read(Page page, const PageFacts &answers)
{
    MemberFacts facts;
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all()) {
        for (const Reading &reading : descriptor.readings) {
            if (reading.page != page || !answers.has(reading.question.name))
                continue;
            QVariant value = parsed(reading.parse, answers.value(reading.question.name));
            if (descriptor.kind == MemberFactTable::Kind::Date && !value.isNull())
                value = dateOrText(value.toString());
            facts.set(descriptor.fact, value);
            if (facts.has(descriptor.fact))
                break;
        }
    }
    return facts;
}

} // namespace MemberFactRules
