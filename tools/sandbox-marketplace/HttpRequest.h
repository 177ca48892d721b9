#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace sandbox {

using Header = QPair<QByteArray, QByteArray>;
using HeaderList = QList<Header>;

// One parsed request. Raw parts stay as sent; host is normalised for routing.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;  // request target exactly as sent
    QByteArray version; // "HTTP/1.1" or "HTTP/1.0"
    HeaderList headers;
    QByteArray body;

    bool absoluteForm = false;
    QString host;        // lower case, without port; empty when unknown
    QByteArray path;     // still percent-encoded, always starts with "/"
    QByteArray query;    // without the "?"; empty when none
    bool secure = false; // arrived inside a TLS tunnel

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    bool keepAlive() const;
    // The value of the cookie called name as sent (still encoded); null when it is not sent.
    QByteArray cookie(const QByteArray &name) const;
    // The address as the client addressed it: the target of an absolute-form request,
    // otherwise "http://" (inside a tunnel "https://") + Host + target.
    QString url() const;
    QByteArray pathAndQuery() const;
};

} // namespace sandbox
