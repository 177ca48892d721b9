#include "SandboxServer.h"

#include <QSslSocket>

namespace sandbox {

void Listener::incomingConnection(qintptr descriptor)
{
    if (!tls) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    addPendingConnection(socket);
}

SandboxServer::SandboxServer(SandboxState *state, RequestLog *log, const ServerLimits &limits,
                             QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_log(log)
    , m_limits(limits)
{
    connect(&m_server, &QTcpServer::newConnection, this, &SandboxServer::onNewConnection);
}

void SandboxServer::setTls(const QSslConfiguration &serverConfiguration)
{
    m_tls = serverConfiguration;
    m_server.tls = true;
}

bool SandboxServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 SandboxServer::port() const
{
    return m_server.serverPort();
}

QString SandboxServer::errorString() const
{
    return m_server.errorString();
}

void SandboxServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_open >= m_limits.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        auto *connection = new Connection(socket, m_state, m_log, m_limits, this, m_tls);
        connect(connection, &Connection::closed, this, [this, connection]() {
            --m_open;
            connection->deleteLater();
        });
    }
}

} // namespace sandbox
