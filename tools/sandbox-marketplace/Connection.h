#pragma once

#include "RequestParser.h"
#include "Router.h"

#include <QObject>
#include <QTimer>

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

// One client connection: HTTP/1.1 keep-alive, one answer at a time, in order.
class Connection final : public QObject
{
    Q_OBJECT
public:
    Connection(QTcpSocket *socket, SandboxState *state, RequestLog *log, const ServerLimits &limits,
               QObject *parent = nullptr);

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

    QTcpSocket *m_socket;
    SandboxState *m_state;
    RequestLog *m_log;
    ServerLimits m_limits;
    QByteArray m_buffer;
    QTimer m_idle;
    QTimer m_linger;
    bool m_waiting = false; // a delayed answer is pending
    bool m_closing = false;
    bool m_lingering = false;
    bool m_writeShut = false;
    bool m_continueSent = false;
};

} // namespace sandbox
