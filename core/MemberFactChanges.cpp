#include "MemberFactChanges.h"

#include <QCoreApplication>
#include <QLocale>

namespace MemberFactChanges {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("MemberFactChanges", text);
}

QString percent(double value)
{
    return QLocale().toString(value, 'f', 1) + QLatin1Char('%');
}

QString number(qint64 value)
{
    return QLocale().toString(value);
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

QList<Change> since(const MemberFacts &before, const QDateTime &lookedUpBefore,
                    const MemberFacts &now, const QDateTime &lookedUpNow)
{
    using MemberFactRules::Fact;
    QList<Change> changes;
    if (before.feedbackScore && now.feedbackScore && *before.feedbackScore != *now.feedbackScore) {
        const qint64 delta = *now.feedbackScore - *before.feedbackScore;
        const QString day = whenText(lookedUpBefore, lookedUpNow);
        changes.append({Fact::FeedbackScore,
                        tr("%1%2 since %3")
                            .arg(delta > 0 ? QStringLiteral("+") : QStringLiteral("\u2212"))
                            .arg(number(qAbs(delta)))
                            .arg(day),
                        delta < 0});
    }
    if (before.positivePercent && now.positivePercent &&
        qRound(*before.positivePercent * 10) != qRound(*now.positivePercent * 10)) {
        changes.append({Fact::PositivePercent,
                        tr("positive %1 \u2192 %2")
                            .arg(percent(*before.positivePercent), percent(*now.positivePercent)),
                        *now.positivePercent < *before.positivePercent});
    }
    const auto negatives = [&](Fact fact, const std::optional<qint64> &was,
                               const std::optional<qint64> &is, const char *label) {
        if (was && is && *was != *is) {
            changes.append({fact, tr(label).arg(number(*was), number(*is)), *is > *was});
        }
    };
    negatives(Fact::NegativesLast12Months, before.negativesLast12Months, now.negativesLast12Months,
              QT_TRANSLATE_NOOP("MemberFactChanges", "negatives %1 \u2192 %2"));
    negatives(Fact::NegativesLastMonth, before.negativesLastMonth, now.negativesLastMonth,
              QT_TRANSLATE_NOOP("MemberFactChanges", "negatives this month %1 \u2192 %2"));
    if (before.itemsForSale && now.itemsForSale && *before.itemsForSale != *now.itemsForSale) {
        changes.append({Fact::ItemsForSale,
                        tr("items for sale %1 \u2192 %2")
                            .arg(number(*before.itemsForSale), number(*now.itemsForSale)),
                        false});
    }
    return changes;
}

} // namespace MemberFactChanges
