#include "CsvText.h"

namespace CsvText {

namespace {
QString field(QString text)
{
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QByteArray row(const QStringList &fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString &text : fields)
        written.append(field(text));
    return written.join(QLatin1Char(',')).toUtf8() + "\r\n";
}
} // namespace

QByteArray table(const QStringList &header, const QList<QStringList> &rows)
{
    QByteArray csv = row(header);
    for (const QStringList &fields : rows)
        csv += row(fields);
    return csv;
}

} // namespace CsvText
