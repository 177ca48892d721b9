#pragma once

#include "HttpRequest.h"

namespace sandbox {

struct HttpResponse
{
    int status = 200;
    HeaderList headers; // everything except Content-Length and Connection
    QByteArray body;
    bool closeConnection = false;
    // Close the connection without a byte of answer (logged with status 0).
    bool dropUnanswered = false;

    QByteArray header(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);

    // Status line and headers, with Content-Length (none for 204) and Connection: close
    // when the connection ends after this answer.
    QByteArray headBytes() const;

    static QByteArray reasonPhrase(int status);
    static HttpResponse html(int status, const QString &document);
    static HttpResponse errorPage(int status);
    // 302 (or another 3xx status) to location, with a link for clients that do not follow it.
    static HttpResponse redirect(const QString &location, int status = 302);
};

} // namespace sandbox
