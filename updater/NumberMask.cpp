#include "NumberMask.h"

#include <QLocale>

#include <cmath>

namespace {

QLocale plainLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

struct Mask
{
    int requiredIntegerDigits = 0;
    int decimals = 0;
    bool percent = false;
};

Mask parseMask(const QString &mask)
{
    Mask parsed;
    bool afterPoint = false;
    for (const QChar c : mask) {
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char('%')) {
            parsed.percent = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint)
                ++parsed.decimals;
            else if (c == QLatin1Char('0'))
                ++parsed.requiredIntegerDigits;
        }
    }
    return parsed;
}

} // namespace

QString formatNumber(double value, const QString &mask)
{
    const Mask parsed = parseMask(mask);
    if (parsed.percent)
        value *= 100.0;
    if (!std::isfinite(value))
        return plainLocale().toString(value);

    const double scale = std::pow(10.0, parsed.decimals);
    // std::round takes halves away from zero.
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    const bool negative = rounded < 0;

    const QLocale locale = plainLocale();
    QString digits = locale.toString(std::fabs(rounded), 'f', parsed.decimals);
    const QString point = locale.decimalPoint();
    qsizetype integerLength = parsed.decimals > 0 ? digits.indexOf(point) : digits.size();
    if (integerLength < 0)
        integerLength = digits.size();
    const QString zero = locale.zeroDigit();
    // "#" positions drop a lone zero integer part; "0" positions pad with zeros.
    if (integerLength == zero.size() && digits.startsWith(zero) &&
        parsed.requiredIntegerDigits == 0) {
        digits.remove(0, zero.size());
    } else {
        for (qsizetype have = integerLength / qMax<qsizetype>(1, zero.size());
             have < parsed.requiredIntegerDigits; ++have)
            digits.prepend(zero);
    }
    if (negative)
        digits.prepend(locale.negativeSign());
    if (parsed.percent)
        digits += locale.percent();
    return digits;
}

QString formatGeneral(double value)
{
    return plainLocale().toString(value, 'g', 15);
}
