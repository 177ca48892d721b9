#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// An HTTP client driven by events, in the words its callers use: set the request up, execute,
// then follow stateChanged and read the answer with header and readChunk.
class Transfer : public QObject
{
    Q_OBJECT

public:
    // The states that callers act on; others are never reported.
    enum State
    {
        ResponseReceived = 8,
        Error = 11,
        ResponseCompleted = 12,
    };

    enum ChunkType
    {
        TextChunk = 0,
        ByteChunk = 1,
    };

    using QObject::QObject;
    ~Transfer() override;

    // Seconds a request may go without progress before it reports Error; 0 means no limit.
    virtual void setRequestTimeout(int seconds) = 0;
    virtual int requestTimeout() const = 0;
    // Seconds a whole request may take, redirects and body included, however steadily the
    // answer trickles in; 0 means no limit. Applies to requests started afterwards.
    void setRequestDeadline(int seconds);
    int requestDeadline() const { return m_deadlineSeconds; }
    // The most body bytes one answer may bring. A longer answer ends in Error: its first
    // bytes up to the limit stay readable, nothing after them. 0 means no limit.
    void setAnswerLimit(qint64 bytes);
    qint64 answerLimit() const { return m_answerLimit; }

    virtual void setUrl(const QString &url) = 0;
    virtual QString url() const = 0;
    virtual void setUserName(const QString &userName) = 0;
    virtual QString userName() const = 0;
    virtual void setPassword(const QString &password) = 0;
    virtual QString password() const = 0;

    // Starts a request and returns at once; its progress arrives through stateChanged.
    // A non-empty url also becomes URL(); an empty one requests URL(). operation is "GET" or
    // "POST"; requestHeaders holds extra header lines ("Name: value", CR LF separated).
    virtual void execute(const QString &url, const QString &operation, const QByteArray &data,
                         const QString &requestHeaders) = 0;
    // GET of an address.
    void execute(const QString &url);

    // True from execute until the response headers of that request are available.
    virtual bool isExecuting() const = 0;
    // All response headers, the status line first ("HTTP/1.1 206 Partial Content"), CR LF
    // separated; the status code stands at characters 10 to 12.
    virtual QString header() const = 0;
    // One header's value, empty when missing.
    virtual QString header(const QString &name) const = 0;
    // The next part of the body: at most size characters (text) or bytes. Waits for data
    // while the body is still arriving; empty at the end of the body.
    virtual QByteArray readChunk(int size, ChunkType type = TextChunk) = 0;
    virtual QString remoteHost() const = 0;
    virtual void cancel() = 0;
    // Why the last request ended in Error, as a sentence for the user, when there is more to
    // say than that no answer came (a redirect that is not followed, a secure connection that
    // failed, an answer too long or too slow); empty otherwise.
    virtual QString errorString() const;

Q_SIGNALS:
    void stateChanged(int state);

private:
    int m_deadlineSeconds = 0;
    qint64 m_answerLimit = 0;
};
