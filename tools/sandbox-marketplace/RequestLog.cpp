#include "RequestLog.h"

#include "FormData.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace sandbox {

namespace {

const char redacted[] = "REDACTED";

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    Q_UNUSED(decoded);
    return !utf8.hasError();
}

// reqpass: the contact form; pass: the sign-in form of today's pages.
QByteArray redactPasswords(const QByteArray &body, const QString &testPassword)
{
    if (!body.contains("pass="))
        return body;
    QList<QByteArray> parts = body.split('&');
    for (QByteArray &part : parts) {
        for (const QByteArray &field : {QByteArray("reqpass="), QByteArray("pass=")}) {
            if (part.startsWith(field) &&
                decodeComponent(part.mid(field.size()), true) != testPassword)
                part = field + redacted;
        }
    }
    return parts.join('&');
}

} // namespace

bool RequestLog::open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    return true;
}

void RequestLog::write(const HttpRequest &request, int status, const QString &testPassword,
                       bool logPasswords)
{
    if (!m_file.isOpen())
        return;
    QJsonObject e = entry(request, status, testPassword, logPasswords);
    e.insert(QStringLiteral("seq"), ++m_sequence);
    m_file.write(QJsonDocument(e).toJson(QJsonDocument::Compact) + '\n');
    m_file.flush();
}

QJsonObject RequestLog::entry(const HttpRequest &request, int status, const QString &testPassword,
                              bool logPasswords)
{
    QJsonObject headers;
    for (const auto &h : request.headers) {
        const QString name = QString::fromLatin1(h.first);
        QString value = textOf(h.second);
        if (!logPasswords && (h.first.compare("Authorization", Qt::CaseInsensitive) == 0 ||
                              h.first.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0))
            value = QLatin1String(redacted);
        if (headers.contains(name))
            value = headers.value(name).toString() + QStringLiteral(", ") + value;
        headers.insert(name, value);
    }
    const QByteArray body =
        logPasswords ? request.body : redactPasswords(request.body, testPassword);
    QJsonObject e{{QStringLiteral("method"), QString::fromLatin1(request.method)},
                  {QStringLiteral("url"), request.url()},
                  {QStringLiteral("headers"), headers},
                  {QStringLiteral("status"), status}};
    if (isUtf8(body)) {
        e.insert(QStringLiteral("body"), QString::fromUtf8(body));
    } else {
        e.insert(QStringLiteral("body"), QString::fromLatin1(body.toBase64()));
        e.insert(QStringLiteral("bodyEncoding"), QStringLiteral("base64"));
    }
    return e;
}

} // namespace sandbox
