#include "FormData.h"

#include <QStringDecoder>

namespace sandbox {

QString textOf(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QString decodeComponent(const QByteArray &raw, bool plusIsSpace)
{
    QByteArray bytes = raw;
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return textOf(QByteArray::fromPercentEncoding(bytes));
}

FormData FormData::parse(const QByteArray &raw, bool plusIsSpace)
{
    FormData form;
    const auto pairs = raw.split('&');
    for (const auto &pair : pairs) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        const QByteArray name = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        form.m_items.append(
            {decodeComponent(name, plusIsSpace), decodeComponent(value, plusIsSpace)});
    }
    return form;
}

bool FormData::contains(const QString &name) const
{
    for (const auto &item : m_items) {
        if (item.first == name)
            return true;
    }
    return false;
}

QString FormData::value(const QString &name) const
{
    for (const auto &item : m_items) {
        if (item.first == name)
            return item.second;
    }
    return {};
}

} // namespace sandbox
