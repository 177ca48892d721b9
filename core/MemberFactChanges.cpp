#include "MemberFactChanges.h"

#include "MemberFactTable.h"

#include <QLocale>

namespace MemberFactChanges {

namespace {
using MemberFactTable::Descriptor;
using MemberFactTable::Kind;
using MemberFactTable::Worse;

// Shares count as changed only where the card's one decimal shows it.
double comparable(Kind kind, const QVariant &value)
{
    const double number = value.toDouble();
    return kind == Kind::Percent ? qRound(number * 10) : number;
}

// Only for a value that changed.
Direction directionOf(Worse worse, double before, double now)
{
    switch (worse) {
    case Worse::Never:
        break;
    case Worse::WhenHigher:
        return now > before ? Direction::Worse : Direction::Better;
    case Worse::WhenLower:
        return now < before ? Direction::Worse : Direction::Better;
    }
    return Direction::Neither;
}
} // namespace

QString whenText(const QDateTime &lookedUpBefore, const QDateTime &lookedUpNow)
{
    const QDateTime before = lookedUpBefore.toLocalTime();
    if (lookedUpNow.isValid() && lookedUpNow.toLocalTime().date() == before.date()) {
        // Hours and minutes in the user's form; some locales' short form has seconds too.
        QString form = QLocale().timeFormat(QLocale::ShortFormat);
        form.remove(QLatin1String(":ss"));
        return QLocale().toString(before.time(), form);
    }
    return QLocale().toString(before.date(), QStringLiteral("d MMM"));
}

QString namedText(const Change &change)
{
    const QString name =
        MemberFactTable::translated(MemberFactTable::of(change.fact).historyHeading);
    switch (change.direction) {
    case Direction::Better:
        return name + QStringLiteral(" \u25B2 ") + change.text;
    case Direction::Worse:
        return name + QStringLiteral(" \u25BC ") + change.text;
    case Direction::Neither:
        break;
    }
    return name + QLatin1Char(' ') + change.text;
}

QList<Change> since(const MemberFacts &before, const QDateTime &lookedUpBefore,
                    const MemberFacts &now, const QDateTime &lookedUpNow)
{
    QList<Change> changes;
    for (const Descriptor &descriptor : MemberFactTable::all()) {
        const MemberFact fact = descriptor.fact;
        if (descriptor.change == MemberFactTable::Change::None || !before.has(fact) ||
            !now.has(fact))
            continue;
        const double was = comparable(descriptor.kind, before.value(fact));
        const double is = comparable(descriptor.kind, now.value(fact));
        if (was == is)
            continue;
        const Direction direction = directionOf(descriptor.worse, was, is);
        if (descriptor.change == MemberFactTable::Change::Since) {
            const qint64 delta = *now.count(fact) - *before.count(fact);
            const QString text =
                MemberFactTable::translated(QT_TRANSLATE_NOOP("MemberFactTable", "%1%2 since %3"))
                    .arg(delta > 0 ? QStringLiteral("+") : QStringLiteral("\u2212"))
                    .arg(QLocale().toString(qAbs(delta)))
                    .arg(whenText(lookedUpBefore, lookedUpNow));
            changes.append({fact, text, direction});
            continue;
        }
        changes.append({fact,
                        MemberFactTable::translated(descriptor.changeText)
                            .arg(MemberFactTable::valueText(descriptor.kind, before.value(fact))),
                        direction});
    }
    return changes;
}

} // namespace MemberFactChanges
