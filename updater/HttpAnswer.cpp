#include "HttpAnswer.h"

#include <cmath>
#include <limits>

QString HttpAnswer::statusCode(const QString &headerText)
{
    return headerText.mid(9, 3);
}

QString HttpAnswer::firstLine(const QString &headerText)
{
    const qsizetype cr = headerText.indexOf(QLatin1Char('\r'));
    if (cr < 0)
        return QStringLiteral("<nothing>");
    return headerText.left(cr + 1);
}

HttpAnswer::Length HttpAnswer::parseLength(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    double value = 0;
    bool anyDigit = false;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        anyDigit = true;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
            value += scale * (text.at(i).unicode() - '0');
            scale /= 10;
            anyDigit = true;
        }
    }
    Length length;
    if (!anyDigit)
        return length;
    value = std::nearbyint(negative ? -value : value);
    if (value > double(std::numeric_limits<qint32>::max())) {
        length.kind = Length::TooLarge;
    } else if (value >= 1) {
        length.kind = Length::Usable;
        length.bytes = qint32(value);
    }
    return length;
}
