#pragma once

#include "RequestParser.h"
#include "Router.h"

#include <QObject>
#include <QSslConfiguration>
#include <QTimer>

#include <optional>

class QTcpSocket;

namespace sandbox {

class RequestLog;

struct ServerLimits
{
    RequestLimits request;
    int idleTimeoutMs = 30000; // a request must be complete this long after the last answer
    int lingerMs = 2000;       // reading and discarding after an error answer
    int maxConnections = 128;
};

// One client connection: HTTP/1.1 keep-alive, one answer at a time, in order. With a TLS
// configuration (and a QSslSocket) a CONNECT to one of the HTTPS hosts turns the connection
// into a tunnel: TLS as the server, then the same requests inside it.
class Connection final : public QObject
{
    Q_OBJECT
public:
    Connection(QTcpSocket *socket, SandboxState *state, RequestLog *log, const ServerLimits &limits,
               QObject *parent = nullptr,
               const std::optional<QSslConfiguration> &tls = std::nullopt);

Q_SIGNALS:
    void closed();

private:
    void onReadyRead();
    void processBuffer();
    void send(const HttpRequest &request, const RoutedAnswer &answer);
    void fail(int status);
    void close(bool linger);
    void onBytesWritten();
    void onIdleTimeout();
    void startTrickle(const QByteArray &body, qint64 msPerByte, bool closeAfter);
    void onTrickle();
    void openTunnel(const HttpRequest &request);
    void refuseTunnel(int status);

    QTcpSocket *m_socket;
    SandboxState *m_state;
    RequestLog *m_log;
    ServerLimits m_limits;
    QByteArray m_buffer;
    QTimer m_idle;
    QTimer m_linger;
    QTimer m_trickle;
    QByteArray m_trickleRest; // body bytes a trickled answer has still to send
    bool m_closeAfterTrickle = false;
    bool m_waiting = false; // a delayed or trickled answer is pending
    bool m_closing = false;
    bool m_lingering = false;
    bool m_writeShut = false;
    bool m_continueSent = false;
    std::optional<QSslConfiguration> m_tls;
    QString m_tunnelHost; // non-empty once the connection is a TLS tunnel
};

} // namespace sandbox
