#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace sandbox {

// Bytes to text: UTF-8 when the bytes are valid UTF-8, otherwise Latin-1, so text typed
// in a single-byte code page still reads sensibly.
QString textOf(const QByteArray &bytes);
// Percent-decodes and converts with textOf. A "+" stays a "+" unless plusIsSpace.
QString decodeComponent(const QByteArray &raw, bool plusIsSpace = false);

// "a=1&b&c=3" as ordered name/value pairs; a bare name has an empty value.
class FormData final
{
public:
    static FormData parse(const QByteArray &raw, bool plusIsSpace = false);

    bool contains(const QString &name) const;
    QString value(const QString &name) const; // first value, empty when missing
    const QList<QPair<QString, QString>> &items() const { return m_items; }

private:
    QList<QPair<QString, QString>> m_items;
};

} // namespace sandbox
