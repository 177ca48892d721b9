#include "Faults.h"

#include <QJsonObject>

namespace sandbox {

namespace {

QString normalisedMatch(const QString &match)
{
    const int schemeEnd = match.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return match;
    int pathStart = match.indexOf(QLatin1Char('/'), schemeEnd + 3);
    if (pathStart < 0)
        pathStart = static_cast<int>(match.size());
    QString authority = match.mid(schemeEnd + 3, pathStart - schemeEnd - 3).toLower();
    const int colon = authority.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && !authority.endsWith(QLatin1Char(']')))
        authority.truncate(colon);
    return match.left(schemeEnd + 3).toLower() + authority + match.mid(pathStart);
}

} // namespace

bool FaultRule::matches(const HttpRequest &request) const
{
    if (match.startsWith(QLatin1Char('/')))
        return QString::fromLatin1(request.pathAndQuery()).startsWith(match);
    const QString address =
        (request.secure ? QStringLiteral("https://") : QStringLiteral("http://")) + request.host +
        QString::fromLatin1(request.pathAndQuery());
    return address.startsWith(match);
}

QString faultKindName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::Status:
        return QStringLiteral("status");
    case FaultKind::Drop:
        return QStringLiteral("drop");
    case FaultKind::NoResume:
        return QStringLiteral("no-resume");
    case FaultKind::Delay:
        return QStringLiteral("delay");
    case FaultKind::Trickle:
        return QStringLiteral("trickle");
    }
    return {};
}

std::optional<FaultKind> faultKindFromName(const QString &name)
{
    for (FaultKind k : {FaultKind::Status, FaultKind::Drop, FaultKind::NoResume, FaultKind::Delay,
                        FaultKind::Trickle}) {
        if (name == faultKindName(k))
            return k;
    }
    return std::nullopt;
}

std::optional<FaultRule> makeFault(FaultKind kind, const QString &match, qint64 value, int times,
                                   QString *error)
{
    auto fail = [error](const QString &message) -> std::optional<FaultRule> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const bool isPath = match.startsWith(QLatin1Char('/'));
    const bool isUrl = match.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                       match.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (!isPath && !isUrl)
        return fail(QStringLiteral("match must start with \"/\" or \"http://\": ") + match);
    switch (kind) {
    case FaultKind::Status:
        if (value < 200 || value > 599)
            return fail(QStringLiteral("status code must be 200 to 599"));
        break;
    case FaultKind::Drop:
        if (value < 0)
            return fail(QStringLiteral("byte count must not be negative"));
        break;
    case FaultKind::Delay:
        if (value < 0 || value > 600000)
            return fail(QStringLiteral("delay must be 0 to 600000 ms"));
        break;
    case FaultKind::Trickle:
        if (value < 1 || value > 60000)
            return fail(QStringLiteral("pace must be 1 to 60000 ms per byte"));
        break;
    case FaultKind::NoResume:
        break;
    }
    if (times == 0 || times < -1)
        return fail(QStringLiteral("times must be positive"));
    FaultRule rule;
    rule.kind = kind;
    rule.match = isUrl ? normalisedMatch(match) : match;
    rule.value = value;
    rule.remaining = times;
    return rule;
}

std::optional<FaultRule> parseFaultOption(FaultKind kind, const QString &optionText, QString *error)
{
    if (kind == FaultKind::NoResume)
        return makeFault(kind, optionText, 0, -1, error);
    const int eq = optionText.indexOf(QLatin1Char('='));
    bool ok = false;
    const qint64 value = eq > 0 ? optionText.left(eq).toLongLong(&ok) : 0;
    if (!ok) {
        if (error)
            *error = QStringLiteral("expected VALUE=MATCH: ") + optionText;
        return std::nullopt;
    }
    return makeFault(kind, optionText.mid(eq + 1), value, -1, error);
}

void FaultSet::add(const FaultRule &rule)
{
    m_rules.append(rule);
}

void FaultSet::clear()
{
    m_rules.clear();
}

std::optional<FaultRule> FaultSet::take(FaultKind kind, const HttpRequest &request)
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        FaultRule &rule = m_rules[i];
        if (rule.kind != kind || !rule.matches(request))
            continue;
        const FaultRule fired = rule;
        if (rule.remaining > 0 && --rule.remaining == 0)
            m_rules.removeAt(i);
        return fired;
    }
    return std::nullopt;
}

QJsonArray FaultSet::toJson() const
{
    QJsonArray out;
    for (const FaultRule &rule : m_rules) {
        out.append(QJsonObject{{QStringLiteral("kind"), faultKindName(rule.kind)},
                               {QStringLiteral("match"), rule.match},
                               {QStringLiteral("value"), rule.value},
                               {QStringLiteral("times"), rule.remaining}});
    }
    return out;
}

} // namespace sandbox
