#include "DisplayFormat.h"

#include "NumberMask.h"

#include <QFontMetrics>
#include <QLabel>

#include <cmath>

namespace {

constexpr double KiB = 1024.0;
constexpr double MiB = KiB * KiB;
constexpr double GiB = MiB * KiB;

QString maskOr(const QString &mask, const char *fallback)
{
    return mask.isEmpty() ? QString::fromLatin1(fallback) : mask;
}

} // namespace

QString formatBytes(double value, const QString &mask)
{
    if (!(value >= 0))
        return {};
    if (value < KiB)
        return formatGeneral(value) + QLatin1String(" bytes");
    if (value < MiB)
        return formatNumber(value / KiB, maskOr(mask, "###0")) + QLatin1String(" KB");
    if (value < GiB)
        return formatNumber(value / MiB, maskOr(mask, "###0.0")) + QLatin1String(" MB");
    return formatNumber(value / GiB, maskOr(mask, "###0.0")) + QLatin1String(" GB");
}

QString formatSeconds(float seconds)
{
    if (!std::isfinite(seconds))
        return {};
    const QString zeroMask = QStringLiteral("0");
    const QString minutesMask = QStringLiteral("#0");
    if (seconds >= 0.0f && seconds < 60.0f)
        return formatNumber(seconds, zeroMask) + QLatin1String(" sec");
    // nearbyint rounds halves to the even neighbour; fmod keeps the sign like the seconds.
    if (seconds >= 60.0f && seconds < 3600.0f) {
        const float minutes = std::trunc(seconds / 60.0f);
        const double rest = std::fmod(std::nearbyint(double(seconds)), 60.0);
        return formatNumber(minutes, minutesMask) + QLatin1String(" min ") +
               formatNumber(rest, zeroMask) + QLatin1String(" sec");
    }
    const float hours = std::floor(seconds / 3600.0f);
    const double rest = std::fmod(std::nearbyint(double(seconds / 60.0f)), 60.0);
    return formatNumber(hours, minutesMask) + QLatin1String(" hr ") + formatNumber(rest, zeroMask) +
           QLatin1String(" min");
}

QString shortenToFit(int availableWidth, const QString &text,
                     const std::function<int(const QString &)> &measure)
{
    QString result = text;
    qsizetype keep = text.size() / 2 - 2;
    while (measure(result) > availableWidth && keep > 3) {
        result = text.left(keep) + QLatin1String("...") + text.right(keep);
        --keep;
    }
    return result;
}

QString shortenToFit(const QLabel *label, const QString &text)
{
    const QFontMetrics metrics(label->font());
    return shortenToFit(label->width(), text,
                        [&metrics](const QString &t) { return metrics.horizontalAdvance(t); });
}
