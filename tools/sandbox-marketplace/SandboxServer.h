#pragma once

#include "Connection.h"

#include <QTcpServer>

namespace sandbox {

// Listens on 127.0.0.1 only and hands every connection to a Connection.
class SandboxServer final : public QObject
{
    Q_OBJECT
public:
    SandboxServer(SandboxState *state, RequestLog *log, const ServerLimits &limits,
                  QObject *parent = nullptr);

    bool listen(quint16 port);
    quint16 port() const;
    QString errorString() const;

private:
    void onNewConnection();

    QTcpServer m_server;
    SandboxState *m_state;
    RequestLog *m_log;
    ServerLimits m_limits;
    int m_open = 0;
};

} // namespace sandbox
