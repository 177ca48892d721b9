#include "CannedPageServer.h"

#include <QTcpSocket>

CannedPageServer::CannedPageServer(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &CannedPageServer::onNewConnection);
}

bool CannedPageServer::start()
{
    return listen(QHostAddress::LocalHost);
}

QString CannedPageServer::address(const QByteArray &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()) + QString::fromUtf8(path);
}

void CannedPageServer::setAnswer(const QByteArray &path, const Answer &answer)
{
    m_answers.insert(path, answer);
}

void CannedPageServer::onNewConnection()
{
    while (QTcpSocket *socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // The engine sends its GET in one piece, headers and all.
            if (socket->property("answered").toBool() ||
                !socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                return;
            socket->setProperty("answered", true);
            answer(socket);
        });
    }
}

void CannedPageServer::answer(QTcpSocket *socket)
{
    const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
    socket->readAll();
    const QByteArray path = requestLine.value(1);
    Answer page;
    if (m_answers.contains(path)) {
        page = m_answers.value(path);
    } else {
        page.status = 404;
        page.body = "<html><head><title>Not Found</title></head><body>Not Found</body></html>";
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(page.status) + " Canned\r\n";
    bool typed = false;
    for (const auto &header : page.headers) {
        reply += header.first + ": " + header.second + "\r\n";
        typed = typed || header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!typed)
        reply += "Content-Type: text/html; charset=utf-8\r\n";
    reply += "Content-Length: " + QByteArray::number(page.body.size()) +
             "\r\nConnection: close\r\n\r\n" + page.body;
    socket->write(reply);
    socket->disconnectFromHost();
}
