#include "HttpRequest.h"

namespace sandbox {

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray HttpRequest::cookie(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &part : h.second.split(';')) {
            const QByteArray pair = part.trimmed();
            const qsizetype equals = pair.indexOf('=');
            if (equals > 0 && pair.left(equals).trimmed() == name) {
                const QByteArray value = pair.mid(equals + 1).trimmed();
                return value.isNull() ? QByteArray("") : value;
            }
        }
    }
    return {};
}

static bool connectionHas(const HttpRequest &r, const QByteArray &token)
{
    // Proxy clients still send the old Proxy-Connection header; treat both alike.
    for (const auto &h : r.headers) {
        if (h.first.compare("Connection", Qt::CaseInsensitive) != 0 &&
            h.first.compare("Proxy-Connection", Qt::CaseInsensitive) != 0)
            continue;
        const auto parts = h.second.split(',');
        for (const auto &p : parts) {
            if (p.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool HttpRequest::keepAlive() const
{
    if (connectionHas(*this, "close"))
        return false;
    if (version == "HTTP/1.0")
        return connectionHas(*this, "keep-alive");
    return true;
}

QString HttpRequest::url() const
{
    if (absoluteForm)
        return QString::fromLatin1(target);
    if (secure) {
        const QByteArray hostHeader = header("Host");
        return QStringLiteral("https://") +
               (hostHeader.isEmpty() ? host : QString::fromLatin1(hostHeader)) +
               QString::fromLatin1(target);
    }
    return QStringLiteral("http://") + QString::fromLatin1(header("Host")) +
           QString::fromLatin1(target);
}

QByteArray HttpRequest::pathAndQuery() const
{
    return query.isEmpty() ? path : path + '?' + query;
}

} // namespace sandbox
