#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Tables as comma-separated values that spreadsheets read: UTF-8, a header row, CRLF between
// rows, and a field quoted (its quotes doubled) when it holds a comma, a quote or a line break.
namespace CsvText {

QByteArray table(const QStringList &header, const QList<QStringList> &rows);

} // namespace CsvText
