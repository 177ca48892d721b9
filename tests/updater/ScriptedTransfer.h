/*
 * Holds a queue of answers and the state of the request now playing, and lets a test inspect what
 * was asked. Call script() once per expected request before the code under test calls Execute;
 * answers are used first in, first out. Settings such as the timeout and the login are stored and
 * returned, and have no effect on the playback.
 */
#pragma once

#include "Transfer.h"

#include <QList>
#include <QPair>

// A Transfer that plays a scripted answer to each request, queued like the real one, and
// records the requests it got.
class ScriptedTransfer final : public Transfer
{
    Q_OBJECT

public:
    struct Answer
    {
        QString statusLine; // empty: no connection (header text CR LF, state 11)
        QList<QPair<QString, QString>> headers;
        QByteArray body;
        bool brokenOff = false; // the body ends early with state 11
    };

    using Transfer::Transfer;

    void setRequestTimeout(int seconds) override { m_timeout = seconds; }
    int RequestTimeout() const override { return m_timeout; }
    void setURL(const QString &url) override { m_url = url; }
    QString URL() const override { return m_url; }
    void setUserName(const QString &userName) override { m_userName = userName; }
    QString UserName() const override { return m_userName; }
    void setPassword(const QString &password) override { m_password = password; }
    QString Password() const override { return m_password; }

    using Transfer::Execute;
    // The using line above keeps the base class's other Execute overloads callable, which this
    // override would otherwise hide.
    void Execute(const QString &url, const QString &operation, const QByteArray &data,
                 const QString &requestHeaders) override;
    bool StillExecuting() const override { return m_stillExecuting; }
    QString GetHeader() const override { return m_headerText; }
    QString GetHeader(const QString &name) const override;
    QByteArray GetChunk(int size, ChunkType type = TextChunk) override;
    QString RemoteHost() const override;
    void Cancel() override;

    void script(const Answer &answer) { m_script.append(answer); }
    const QStringList &requestHeaders() const { return m_requestHeaders; }
    const QList<int> &chunkSizes() const { return m_chunkSizes; }

private:
    QList<Answer> m_script;
    QStringList m_requestHeaders;
    QList<int> m_chunkSizes;
    QString m_url;
    QString m_userName;
    QString m_password;
    int m_timeout = 0;
    // Raised by each Execute and Cancel; a queued answer whose number no longer matches is
    // dropped.
    quint64 m_generation = 0;
    bool m_stillExecuting = false;
    QString m_headerText;
    QList<QPair<QString, QString>> m_headers;
    QByteArray m_body;
    // Offset in m_body of the next byte GetChunk returns.
    qsizetype m_read = 0;
};
