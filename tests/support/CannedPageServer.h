#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QTcpServer>

// A loopback HTTP server that answers each path with the page a test gave it, status and
// headers included; any other path gets 404. One request per connection.
class CannedPageServer final : public QTcpServer
{
    Q_OBJECT

public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    explicit CannedPageServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1; false when no port could be had.
    bool start();
    // "http://127.0.0.1:PORT" + path.
    QString address(const QByteArray &path) const;
    // path is the request target, query included.
    void setAnswer(const QByteArray &path, const Answer &answer);

private:
    void onNewConnection();
    void answer(QTcpSocket *socket);

    QHash<QByteArray, Answer> m_answers;
};
