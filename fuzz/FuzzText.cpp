#include "FuzzText.h"

#include <cstdio>
#include <cstdlib>

QByteArray fuzz::bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                   static_cast<qsizetype>(size));
}

QList<QString> fuzz::texts(const std::uint8_t *data, std::size_t size)
{
    const QByteArray raw = bytes(data, size);
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i)
        units[i] = QChar(static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    return {QString::fromUtf8(raw), units};
}

void fuzz::require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}
