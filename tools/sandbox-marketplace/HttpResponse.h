#pragma once

#include "HttpRequest.h"

namespace sandbox {

struct HttpResponse
{
    int status = 200;
    HeaderList headers; // everything except Content-Length and Connection
    QByteArray body;
    bool closeConnection = false;

    QByteArray header(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);

    // Status line and headers, with Content-Length (none for 204) and Connection: close
    // when the connection ends after this answer.
    QByteArray headBytes() const;

    static QByteArray reasonPhrase(int status);
    static HttpResponse html(int status, const QString &document);
    static HttpResponse errorPage(int status);
};

} // namespace sandbox
