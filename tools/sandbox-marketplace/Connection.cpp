#include "Connection.h"

#include "RequestLog.h"
#include "TlsAuthority.h"

#include <QSslSocket>

#include <sys/socket.h>

namespace sandbox {

Connection::Connection(QTcpSocket *socket, SandboxState *state, RequestLog *log,
                       const ServerLimits &limits, QObject *parent,
                       const std::optional<QSslConfiguration> &tls)
    : QObject(parent)
    , m_socket(socket)
    , m_state(state)
    , m_log(log)
    , m_limits(limits)
    , m_tls(tls)
{
    m_socket->setParent(this);
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_limits.idleTimeoutMs);
    m_linger.setSingleShot(true);
    m_linger.setInterval(m_limits.lingerMs);
    connect(&m_idle, &QTimer::timeout, this, &Connection::onIdleTimeout);
    connect(&m_linger, &QTimer::timeout, m_socket, &QTcpSocket::abort);
    connect(&m_trickle, &QTimer::timeout, this, &Connection::onTrickle);
    connect(m_socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &Connection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &Connection::closed);
    connect(m_socket, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) {
                // A client that cannot or will not finish the handshake gets nothing more.
                if (error == QAbstractSocket::SslHandshakeFailedError ||
                    error == QAbstractSocket::SslInternalError)
                    m_socket->abort();
            });
    m_idle.start();
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void Connection::onReadyRead()
{
    const QByteArray data = m_socket->readAll();
    if (m_closing)
        return; // draining after an error answer
    m_buffer += data;
    // While a delayed answer waits nothing is parsed: keep what piles up within the limits.
    if (m_buffer.size() > m_limits.request.maxHeaderBytes + m_limits.request.maxBodyBytes) {
        close(false);
        return;
    }
    processBuffer();
}

void Connection::processBuffer()
{
    while (!m_waiting && !m_closing && !m_buffer.isEmpty()) {
        const ParseResult parsed = parseRequest(m_buffer, m_limits.request);
        if (parsed.status == ParseResult::Status::Error) {
            fail(parsed.errorStatus);
            return;
        }
        if (parsed.status == ParseResult::Status::Incomplete) {
            if (parsed.headerComplete && !m_continueSent &&
                parsed.request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0) {
                m_continueSent = true;
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return;
        }
        m_buffer.remove(0, parsed.consumed);
        m_continueSent = false;
        HttpRequest request = parsed.request;
        if (request.method == "CONNECT" && m_tls && m_tunnelHost.isEmpty()) {
            openTunnel(request);
            return;
        }
        if (!m_tunnelHost.isEmpty()) {
            request.secure = true;
            if (request.host.isEmpty())
                request.host = m_tunnelHost;
        }
        const RoutedAnswer answer = route(request, *m_state);
        if (!answer.control && m_log) {
            m_log->write(request, answer.response.status, m_state->config.contactPassword,
                         m_state->config.logPasswords);
        }
        if (answer.delayMs > 0) {
            m_waiting = true;
            m_idle.stop();
            QTimer::singleShot(answer.delayMs, this, [this, request, answer]() {
                m_waiting = false;
                send(request, answer);
                processBuffer();
            });
            return;
        }
        send(request, answer);
    }
}

void Connection::send(const HttpRequest &request, const RoutedAnswer &answer)
{
    if (m_closing)
        return;
    const HttpResponse &response = answer.response;
    if (response.dropUnanswered) {
        close(false);
        return;
    }
    QByteArray body;
    bool dropped = false;
    if (request.method != "HEAD" && response.status != 204) {
        if (answer.dropAfterBodyBytes >= 0) {
            body = response.body.left(answer.dropAfterBodyBytes);
            dropped = true;
        } else {
            body = response.body;
        }
    }
    const bool closeAfter = dropped || response.closeConnection;
    if (answer.trickleMs > 0 && body.size() > 1) {
        m_socket->write(response.headBytes() + body.left(1));
        startTrickle(body.mid(1), answer.trickleMs, closeAfter);
        return;
    }
    m_socket->write(response.headBytes() + body);
    if (closeAfter)
        close(false);
    else
        m_idle.start();
}

void Connection::startTrickle(const QByteArray &body, qint64 msPerByte, bool closeAfter)
{
    // Like a delayed answer, nothing else is answered on this connection meanwhile.
    m_waiting = true;
    m_idle.stop();
    m_trickleRest = body;
    m_closeAfterTrickle = closeAfter;
    m_trickle.start(static_cast<int>(msPerByte));
}

void Connection::onTrickle()
{
    if (m_closing) {
        m_trickle.stop();
        return;
    }
    m_socket->write(m_trickleRest.left(1));
    m_trickleRest.remove(0, 1);
    if (!m_trickleRest.isEmpty())
        return;
    m_trickle.stop();
    m_waiting = false;
    if (m_closeAfterTrickle) {
        close(false);
        return;
    }
    m_idle.start();
    processBuffer();
}

void Connection::fail(int status)
{
    HttpResponse response = HttpResponse::errorPage(status);
    response.closeConnection = true;
    m_socket->write(response.headBytes() + response.body);
    close(true);
}

void Connection::close(bool linger)
{
    m_closing = true;
    m_buffer.clear();
    m_idle.stop();
    if (!linger) {
        m_socket->disconnectFromHost();
        return;
    }
    // Closing at once while the client still sends would reset the connection and could
    // destroy the error answer before it is read: stop writing, drain for a moment.
    m_lingering = true;
    m_linger.start();
    onBytesWritten();
}

void Connection::onBytesWritten()
{
    if (!m_lingering || m_writeShut || m_socket->bytesToWrite() > 0)
        return;
    m_writeShut = true;
    ::shutdown(static_cast<int>(m_socket->socketDescriptor()), SHUT_WR);
}

void Connection::openTunnel(const HttpRequest &request)
{
    auto *ssl = qobject_cast<QSslSocket *>(m_socket);
    if (!ssl) {
        refuseTunnel(501);
        return;
    }
    // Only port 443 of the hosts our certificate names; anything else would fail the
    // client's name check anyway, so say so plainly instead.
    if (request.target.toLower() != request.host.toLatin1() + ":443") {
        refuseTunnel(403);
        return;
    }
    if (!tlsHosts().contains(request.host)) {
        refuseTunnel(404);
        return;
    }
    // Bytes sent before our answer would be the start of the handshake, already consumed.
    if (!m_buffer.isEmpty()) {
        fail(400);
        return;
    }
    m_tunnelHost = request.host;
    m_socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
    ssl->setSslConfiguration(*m_tls);
    ssl->startServerEncryption();
    m_idle.start();
}

void Connection::refuseTunnel(int status)
{
    HttpResponse response = HttpResponse::errorPage(status);
    response.closeConnection = true;
    m_socket->write(response.headBytes() + response.body);
    close(true);
}

void Connection::onIdleTimeout()
{
    if (m_waiting || m_closing)
        return;
    if (!m_buffer.isEmpty())
        fail(408);
    else
        close(false);
}

} // namespace sandbox
