#pragma once

#include "Transfer.h"

#include <QList>
#include <QPair>

// A Transfer that records what its caller asks for and answers as the test scripts it.
// States go out queued, as from the real one; cancel() and execute() drop those not yet delivered.
class FakeTransfer final : public Transfer
{
    Q_OBJECT

public:
    struct ExecuteCall
    {
        QString url;
        QString operation;
        QByteArray data;
        QString requestHeaders;
    };
    using Headers = QList<QPair<QString, QString>>;
    struct Answer
    {
        QString statusLine; // empty: a request that got no answer
        Headers headers;
        QByteArray body;
        State last = ResponseCompleted; // Error: broken off mid-body
        QString errorString;            // with no status line: what errorString() says
    };

    using Transfer::Transfer;

    void setRequestTimeout(int seconds) override;
    int requestTimeout() const override { return m_timeout; }
    void setUrl(const QString &url) override;
    QString url() const override { return m_url; }
    void setUserName(const QString &userName) override;
    QString userName() const override { return m_userName; }
    void setPassword(const QString &password) override;
    QString password() const override { return m_password; }

    using Transfer::execute;
    void execute(const QString &url, const QString &operation, const QByteArray &data,
                 const QString &requestHeaders) override;
    bool isExecuting() const override { return m_stillExecuting; }
    QString header() const override { return m_headerText; }
    QString header(const QString &name) const override;
    QByteArray readChunk(int size, ChunkType type = TextChunk) override;
    QString remoteHost() const override;
    void cancel() override;
    QString errorString() const override { return m_errorString; }

    // Script: the answer to the running request. Headers and body become readable at once;
    // states 8 and then last (12, or 11 for a transfer broken off mid-body) follow queued.
    void respond(const QString &statusLine, const Headers &headers = {},
                 const QByteArray &body = {}, State last = ResponseCompleted);
    // A request that got no usable answer: header text CR LF, errorString as given, state 11
    // queued.
    void fail(const QString &errorString = {});
    // Script ahead: each execute takes the next queued answer and gets it queued, as from the
    // real one. With none queued, execute waits for respond() or fail().
    void queueAnswer(const Answer &answer) { m_queued.append(answer); }
    // Any state, at once.
    void emitState(int state);
    // Overrides the header text that header() returns.
    void setHeaderText(const QString &text) { m_headerText = text; }

    // Record.
    const QList<ExecuteCall> &executeCalls() const { return m_calls; }
    ExecuteCall lastCall() const { return m_calls.isEmpty() ? ExecuteCall() : m_calls.last(); }
    int cancelCount() const { return m_cancelCount; }
    // Chunk sizes that readChunk was asked for, in order.
    const QList<int> &chunkRequests() const { return m_chunkRequests; }

private:
    void postState(int state);

    QString m_url;
    QString m_userName;
    QString m_password;
    int m_timeout = 0;

    QList<Answer> m_queued;
    QList<ExecuteCall> m_calls;
    int m_cancelCount = 0;
    QList<int> m_chunkRequests;

    quint64 m_generation = 0;
    bool m_stillExecuting = false;
    QString m_headerText;
    QString m_errorString;
    Headers m_headers;
    QByteArray m_body;
    qsizetype m_readPos = 0;
};
