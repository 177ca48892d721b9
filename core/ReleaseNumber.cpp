#include "ReleaseNumber.h"

#include <QList>

namespace {
constexpr qsizetype releaseParts = 3;
// Nine digits always fit the int a QVersionNumber holds.
constexpr qsizetype maxDigits = 9;
} // namespace

std::optional<QVersionNumber> ReleaseNumber::parse(QStringView text)
{
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() != releaseParts)
        return std::nullopt;
    QList<int> numbers;
    for (const QStringView part : parts) {
        if (part.isEmpty() || part.size() > maxDigits || (part.size() > 1 && part.front() == u'0'))
            return std::nullopt;
        // ASCII digits only: QChar::isDigit would take the digits of every script.
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        numbers.append(part.toInt());
    }
    return QVersionNumber(numbers);
}
