#include "FormEncoding.h"

#include <QList>

#include <array>

namespace {

// Unicode code points of the bytes 0x80 to 0x9F in windows-1252. The five bytes the code page
// leaves free stand for the control characters of the same number, as on Windows.
constexpr std::array<char32_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a code point in the code page, or -1 when it has none.
int ansiCode(char32_t codePoint)
{
    for (std::size_t i = 0; i < highControls.size(); ++i) {
        if (highControls[i] == codePoint)
            return 0x80 + static_cast<int>(i);
    }
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    return -1;
}

void appendCode(QString &out, int code)
{
    const bool letterOrDigit = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
                               (code >= '0' && code <= '9');
    if (letterOrDigit) {
        out += QLatin1Char(static_cast<char>(code));
        return;
    }
    static const char hex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(hex[(code >> 4) & 0xF]);
    out += QLatin1Char(hex[code & 0xF]);
}

} // namespace

QString encodeFormText(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3);
    const QList<uint> codePoints = text.toUcs4();
    for (const uint codePoint : codePoints) {
        const int code = ansiCode(codePoint);
        if (code >= 0) {
            appendCode(out, code);
            continue;
        }
        const QString reference =
            QLatin1String("&#") + QString::number(codePoint) + QLatin1Char(';');
        for (const QChar c : reference)
            appendCode(out, c.unicode());
    }
    return out;
}
