#include "HttpResponse.h"

#include "Html.h"

namespace sandbox {

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

void HttpResponse::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append(Header(name, value));
}

QByteArray HttpResponse::headBytes() const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Server: sandbox-marketplace\r\n";
    for (const auto &h : headers)
        out += h.first + ": " + h.second + "\r\n";
    if (status != 204)
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (closeConnection)
        out += "Connection: close\r\n";
    out += "\r\n";
    return out;
}

QByteArray HttpResponse::reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

HttpResponse HttpResponse::html(int status, const QString &document)
{
    HttpResponse r;
    r.status = status;
    r.headers.append(Header("Content-Type", "text/html; charset=utf-8"));
    r.body = document.toUtf8();
    return r;
}

HttpResponse HttpResponse::errorPage(int status)
{
    const QString phrase = QString::fromLatin1(reasonPhrase(status));
    const QString title = QString::number(status) + QLatin1Char(' ') + phrase;
    HttpResponse r =
        html(status, Html::document(title, QStringLiteral("<h1>") + Html::escape(title) +
                                               QStringLiteral("</h1>\n")));
    if (status == 204)
        r.body.clear();
    return r;
}

HttpResponse HttpResponse::redirect(const QString &location, int status)
{
    HttpResponse r =
        html(status, Html::document(QStringLiteral("Moved"),
                                    QStringLiteral("<p><a href=\"") + Html::escape(location) +
                                        QStringLiteral("\">Continue</a></p>\n")));
    r.setHeader("Location", location.toUtf8());
    return r;
}

} // namespace sandbox
