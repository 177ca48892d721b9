#include "RequestFixture.h"

#include "RequestParser.h"

#include <QTest>
#include <QUrl>

namespace fixture {

sandbox::HttpRequest fromRaw(const QByteArray &raw)
{
    const sandbox::ParseResult result = sandbox::parseRequest(raw);
    if (result.status != sandbox::ParseResult::Status::Complete)
        qFatal("fixture request does not parse: %s", raw.constData());
    return result.request;
}

static QByteArray requestHead(const QByteArray &method, const QString &url,
                              const sandbox::HeaderList &headers)
{
    const QByteArray target = url.toLatin1();
    QByteArray raw =
        method + ' ' + target + " HTTP/1.1\r\nHost: " + QUrl(url).host().toLatin1() + "\r\n";
    for (const auto &h : headers)
        raw += h.first + ": " + h.second + "\r\n";
    return raw;
}

sandbox::HttpRequest proxyGet(const QString &url, const sandbox::HeaderList &headers)
{
    return fromRaw(requestHead("GET", url, headers) + "\r\n");
}

sandbox::HttpRequest proxyPost(const QString &url, const QByteArray &body)
{
    return fromRaw(requestHead("POST", url, {}) +
                   "Content-Type: application/x-www-form-urlencoded\r\n"
                   "Content-Length: " +
                   QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

sandbox::HttpRequest tunnelled(const QString &url, const sandbox::HeaderList &headers,
                               const QByteArray &body)
{
    const QUrl parsed(url, QUrl::StrictMode);
    QByteArray target = parsed.path(QUrl::FullyEncoded).toLatin1();
    if (parsed.hasQuery())
        target += '?' + parsed.query(QUrl::FullyEncoded).toLatin1();
    QByteArray raw = (body.isEmpty() ? "GET " : "POST ") + target +
                     " HTTP/1.1\r\nHost: " + parsed.host().toLatin1() + "\r\n";
    for (const auto &h : headers)
        raw += h.first + ": " + h.second + "\r\n";
    if (!body.isEmpty())
        raw += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n";
    sandbox::HttpRequest request = fromRaw(raw + "\r\n" + body);
    request.secure = true;
    return request;
}

} // namespace fixture
