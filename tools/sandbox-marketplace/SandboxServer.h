#pragma once

#include "Connection.h"

#include <QTcpServer>

namespace sandbox {

// Hands out QSslSocket connections when TLS tunnels are on, so a connection can turn into
// one after a CONNECT.
class Listener final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;
    bool tls = false;

protected:
    void incomingConnection(qintptr descriptor) override;
};

// Listens on 127.0.0.1 only and hands every connection to a Connection.
class SandboxServer final : public QObject
{
    Q_OBJECT
public:
    SandboxServer(SandboxState *state, RequestLog *log, const ServerLimits &limits,
                  QObject *parent = nullptr);

    // Turns CONNECT tunnels on (before listen()); without it CONNECT gets 501.
    void setTls(const QSslConfiguration &serverConfiguration);
    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const;

private:
    void onNewConnection();

    Listener m_server;
    std::optional<QSslConfiguration> m_tls;
    SandboxState *m_state;
    RequestLog *m_log;
    ServerLimits m_limits;
    int m_open = 0;
};

} // namespace sandbox
