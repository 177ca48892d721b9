#pragma once

#include "Transfer.h"

#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

class QAuthenticator;
class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

// Transfer over QNetworkAccessManager.
//
// States arrive queued on the owner's thread: 8 once the response headers are in, then 12 when
// the response is complete, or 11 when the request fails without a complete response (no
// connection, timeout, connection lost mid-body). An HTTP error status is a response, not 11.
// cancel() and a new execute() silence the old request: none of its states arrive afterwards.
// requestTimeout counts seconds without progress (no answer yet, or no new body bytes); it
// pauses while a full buffer waits for the caller to read. requestDeadline counts from
// execute() and pauses for nothing. An answer past answerLimit ends the request with 11 as soon
// as its bytes arrive, whether the caller reads or not.
//
// Redirects that RedirectRule allows are followed with the same request headers (a Range
// included), and only the final answer reaches the caller. Any other redirect ends the request
// with 11, and errorString() names the address it pointed to.
//
// header() ends every line with CR LF; after a request that failed before any usable response
// it is exactly CR LF, the text callers take for "no connection".
class NetworkTransfer final : public Transfer
{
    Q_OBJECT

public:
    explicit NetworkTransfer(QObject *parent = nullptr);
    // Uses manager for its requests; the manager must outlive this object.
    explicit NetworkTransfer(QNetworkAccessManager *manager, QObject *parent = nullptr);
    ~NetworkTransfer() override;

    // Authorities trusted for this transfer's HTTPS answers besides the system's own; for a
    // test server's authority, never read from the environment.
    void addCaCertificates(const QList<QSslCertificate> &certificates);

    void setRequestTimeout(int seconds) override;
    int requestTimeout() const override { return m_timeoutSeconds; }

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
    QString header() const override;
    QString header(const QString &name) const override;
    QByteArray readChunk(int size, ChunkType type = TextChunk) override;
    QString remoteHost() const override;
    void cancel() override;
    QString errorString() const override { return m_errorString; }

private:
    void start(const QString &operation, const QByteArray &data, const QString &requestHeaders);
    void send();
    void followRedirect(int statusCode);
    void releaseReply();
    void dropRequest();
    void onMetaDataChanged();
    void onFinished();
    void onTimeout();
    void onDeadline();
    void onReadyRead();
    // True when the answer has gone past the limit, which then ended the request.
    bool endIfTooLong();
    void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    void captureHeaders();
    void finishWithError();
    void postState(int state);
    void touchTimer();
    void wakeWaiters();

    QNetworkAccessManager *m_manager = nullptr;
    QList<QSslCertificate> m_extraCaCertificates;
    QNetworkReply *m_reply = nullptr;
    QTimer m_timer;
    QTimer m_deadline;
    // Nested readChunk calls each wait in their own loop; all of them end with the request.
    QList<QEventLoop *> m_waiters;
    // Body bytes that arrived but were unread when the request was aborted by its timeout, its
    // deadline or the answer limit.
    QByteArray m_tail;

    QString m_url;
    QString m_userName;
    QString m_password;
    int m_timeoutSeconds = 0;
    // Body bytes of the current answer handed to the caller so far.
    qint64 m_bodyRead = 0;

    // Tells the requests apart, so that queued states of an old request are dropped.
    quint64 m_generation = 0;
    bool m_stillExecuting = false;
    bool m_headersIn = false;
    bool m_done = false;
    bool m_failed = false;
    bool m_authAnswered = false;
    QByteArray m_statusLine;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QString m_errorString;

    // What goes out again when a redirect is followed.
    QUrl m_originalUrl;
    QUrl m_currentUrl;
    QByteArray m_verb;
    QByteArray m_data;
    QList<QPair<QByteArray, QByteArray>> m_requestHeaders;
    int m_hops = 0;
};
