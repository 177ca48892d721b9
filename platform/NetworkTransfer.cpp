#include "NetworkTransfer.h"

#include "RedirectRule.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <climits>

namespace {

// What may wait unread in a reply. Pages that callers read only after the response is complete
// fit easily; a large download is held back by the server's connection until the caller reads.
constexpr qint64 ReadBufferSize = 4 * 1024 * 1024;

bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && !QByteArrayLiteral("!#$%&'*+-.^_`|~").contains(c))
            return false;
    }
    return true;
}

// "Name: value" lines, CR LF (or a lone LF) separated; lines that are not headers are skipped.
QList<QPair<QByteArray, QByteArray>> parseHeaderLines(const QString &text)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).toLatin1();
        const QByteArray value = line.mid(colon + 1).trimmed().toLatin1();
        if (!isToken(name))
            continue;
        headers.append({name, value});
    }
    return headers;
}

// Errors that only report the HTTP status of a complete response.
bool isStatusError(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::ContentReSendError)
        return false;
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

} // namespace

NetworkTransfer::NetworkTransfer(QObject *parent)
    : NetworkTransfer(nullptr, parent)
{
}

NetworkTransfer::NetworkTransfer(QNetworkAccessManager *manager, QObject *parent)
    : Transfer(parent)
    , m_manager(manager ? manager : new QNetworkAccessManager(this))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &NetworkTransfer::onTimeout);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &NetworkTransfer::onDeadline);
    connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
            &NetworkTransfer::onAuthenticationRequired);
}

NetworkTransfer::~NetworkTransfer()
{
    dropRequest();
}

void NetworkTransfer::setRequestTimeout(int seconds)
{
    m_timeoutSeconds = qBound(0, seconds, INT_MAX / 1000);
    touchTimer();
}

void NetworkTransfer::setUrl(const QString &url)
{
    m_url = url;
}

void NetworkTransfer::setUserName(const QString &userName)
{
    m_userName = userName;
}

void NetworkTransfer::setPassword(const QString &password)
{
    m_password = password;
}

void NetworkTransfer::execute(const QString &url, const QString &operation, const QByteArray &data,
                              const QString &requestHeaders)
{
    dropRequest();
    m_stillExecuting = true;
    m_headersIn = false;
    m_done = false;
    m_failed = false;
    m_authAnswered = false;
    m_statusLine.clear();
    m_headers.clear();
    m_errorString.clear();
    if (!url.isEmpty())
        m_url = url;
    start(operation, data, requestHeaders);
}

void NetworkTransfer::start(const QString &operation, const QByteArray &data,
                            const QString &requestHeaders)
{
    const QUrl target(m_url, QUrl::TolerantMode);
    const QString scheme = target.scheme().toLower();
    QByteArray verb = operation.trimmed().toUpper().toLatin1();
    if (verb.isEmpty())
        verb = QByteArrayLiteral("GET");
    // Only web addresses: anything else (a local file, say) is not this layer's business.
    if (!target.isValid() || target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !isToken(verb)) {
        finishWithError();
        return;
    }
    m_originalUrl = target;
    m_currentUrl = target;
    m_verb = verb;
    m_data = data;
    m_requestHeaders = parseHeaderLines(requestHeaders);
    m_hops = 0;
    if (requestDeadline() > 0)
        m_deadline.start(qMin(requestDeadline(), INT_MAX / 1000) * 1000);
    send();
}

void NetworkTransfer::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_extraCaCertificates += certificates;
}

void NetworkTransfer::send()
{
    QNetworkRequest request(m_currentUrl);
    // Redirects are decided here, by RedirectRule, not by the manager.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    bool hasContentType = false;
    for (const auto &header : std::as_const(m_requestHeaders)) {
        request.setRawHeader(header.first, header.second);
        if (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            hasContentType = true;
    }
    if (!m_extraCaCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_extraCaCertificates);
        request.setSslConfiguration(ssl);
    }
    // Bodies arrive byte for byte as the server stores them, so ranges and lengths add up.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));

    if (m_verb == "GET") {
        m_reply = m_manager->get(request);
    } else if (m_verb == "POST") {
        if (!hasContentType)
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/x-www-form-urlencoded"));
        m_reply = m_manager->post(request, m_data);
    } else if (m_verb == "HEAD") {
        m_reply = m_manager->head(request);
    } else {
        m_reply = m_manager->sendCustomRequest(request, m_verb, m_data);
    }

    m_reply->setReadBufferSize(ReadBufferSize);
    m_bodyRead = 0;
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &NetworkTransfer::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &NetworkTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &NetworkTransfer::touchTimer);
    connect(m_reply, &QNetworkReply::uploadProgress, this, &NetworkTransfer::touchTimer);
    connect(m_reply, &QNetworkReply::finished, this, &NetworkTransfer::onFinished);
    touchTimer();
}

void NetworkTransfer::followRedirect(int statusCode)
{
    const QByteArray location = m_reply->rawHeader(QByteArrayLiteral("Location"));
    const RedirectRule::Decision decision =
        RedirectRule::decide(m_originalUrl, m_currentUrl, location, m_hops);
    releaseReply();
    if (!decision.follow) {
        const QString address = decision.target.isValid() ? decision.target.toDisplayString()
                                                          : QString::fromLatin1(location.trimmed());
        m_errorString =
            address.isEmpty()
                ? tr("The server sent the request on without saying where to.")
                : tr("The server sent the request on to %1, which Lookwell Pro does not follow.")
                      .arg(address);
        finishWithError();
        wakeWaiters();
        return;
    }
    ++m_hops;
    m_currentUrl = decision.target;
    m_authAnswered = false;
    // As browsers do: after a 303, and after a 301 or 302 to a form post, fetch the new address.
    const bool toGet =
        m_verb != "HEAD" &&
        (statusCode == 303 || (m_verb == "POST" && (statusCode == 301 || statusCode == 302)));
    if (toGet) {
        m_verb = QByteArrayLiteral("GET");
        m_data.clear();
        m_requestHeaders.removeIf([](const QPair<QByteArray, QByteArray> &header) {
            return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        });
    }
    send();
    // A readChunk waiting on the old reply waits on this one now.
    wakeWaiters();
}

QString NetworkTransfer::header() const
{
    if (!m_headersIn)
        return m_failed ? QStringLiteral("\r\n") : QString();
    QByteArray text = m_statusLine + "\r\n";
    for (const auto &header : m_headers)
        text += header.first + ": " + header.second + "\r\n";
    return QString::fromLatin1(text);
}

QString NetworkTransfer::header(const QString &name) const
{
    const QByteArray wanted = name.toLatin1();
    for (const auto &header : m_headers) {
        if (header.first.compare(wanted, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(header.second);
    }
    return {};
}

QByteArray NetworkTransfer::readChunk(int size, ChunkType type)
{
    Q_UNUSED(type) // text callers decode the bytes themselves
    if (size <= 0)
        return {};
    const QPointer<NetworkTransfer> self(this);
    const quint64 generation = m_generation;
    for (;;) {
        if (!m_tail.isEmpty()) {
            const QByteArray chunk = m_tail.left(size);
            m_tail.remove(0, chunk.size());
            return chunk;
        }
        if (!m_reply || !m_reply->isOpen())
            return {};
        if (m_reply->bytesAvailable() > 0) {
            const QByteArray chunk = m_reply->read(size);
            m_bodyRead += chunk.size();
            touchTimer();
            return chunk;
        }
        if (m_done || m_reply->isFinished())
            return {};

        QEventLoop loop;
        connect(m_reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
        connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        m_waiters.append(&loop);
        loop.exec();
        // The window may have destroyed us or started another request meanwhile.
        if (!self)
            return {};
        m_waiters.removeOne(&loop);
        if (generation != m_generation)
            return {};
    }
}

QString NetworkTransfer::remoteHost() const
{
    return QUrl(m_url, QUrl::TolerantMode).host();
}

void NetworkTransfer::cancel()
{
    dropRequest();
    m_stillExecuting = false;
    m_done = true;
}

void NetworkTransfer::releaseReply()
{
    m_timer.stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void NetworkTransfer::dropRequest()
{
    ++m_generation;
    m_deadline.stop();
    releaseReply();
    m_tail.clear();
    wakeWaiters();
}

void NetworkTransfer::onMetaDataChanged()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_headersIn || !status.isValid())
        return;
    if (RedirectRule::isRedirect(status.toInt()))
        followRedirect(status.toInt());
    else
        captureHeaders();
}

void NetworkTransfer::onFinished()
{
    m_timer.stop();
    if (m_done)
        return;
    const QNetworkReply::NetworkError error = m_reply->error();
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool hasStatus = status.isValid();
    if (hasStatus && !m_headersIn && RedirectRule::isRedirect(status.toInt())) {
        followRedirect(status.toInt());
        return;
    }
    if (hasStatus && (error == QNetworkReply::NoError || isStatusError(error))) {
        if (!m_headersIn)
            captureHeaders();
        if (endIfTooLong())
            return;
        m_deadline.stop();
        m_done = true;
        postState(ResponseCompleted);
    } else {
        // Certificate errors are never ignored; the user hears why nothing went out.
        if (error == QNetworkReply::SslHandshakeFailedError)
            m_errorString =
                tr("A secure connection to %1 could not be made.").arg(m_currentUrl.host());
        finishWithError();
    }
    wakeWaiters();
}

void NetworkTransfer::onTimeout()
{
    if (!m_reply || m_done)
        return;
    // What arrived stays readable, as after a connection lost mid-body.
    m_tail = m_reply->readAll();
    releaseReply();
    finishWithError();
    wakeWaiters();
}

void NetworkTransfer::onDeadline()
{
    if (!m_reply || m_done || endIfTooLong())
        return;
    m_tail = m_reply->readAll();
    releaseReply();
    m_errorString = tr("The answer from %1 did not arrive in full within %2 seconds.")
                        .arg(m_currentUrl.host())
                        .arg(requestDeadline());
    finishWithError();
    wakeWaiters();
}

void NetworkTransfer::onReadyRead()
{
    if (!endIfTooLong())
        touchTimer();
}

bool NetworkTransfer::endIfTooLong()
{
    const qint64 limit = answerLimit();
    if (limit <= 0 || !m_reply || !m_headersIn || m_bodyRead + m_reply->bytesAvailable() <= limit)
        return false;
    // What fits stays readable, as after a broken connection; the rest is never kept.
    m_tail = m_reply->read(qMax<qint64>(0, limit - m_bodyRead));
    releaseReply();
    m_errorString = tr("The answer from %1 was longer than the %2 bytes expected.")
                        .arg(m_currentUrl.host())
                        .arg(limit);
    finishWithError();
    wakeWaiters();
    return true;
}

void NetworkTransfer::onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    // One answer per request: wrong credentials end with the server's 401, not with a loop.
    if (reply != m_reply || m_authAnswered || (m_userName.isEmpty() && m_password.isEmpty()))
        return;
    m_authAnswered = true;
    authenticator->setUser(m_userName);
    authenticator->setPassword(m_password);
}

void NetworkTransfer::captureHeaders()
{
    const int code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray reason =
        m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    m_statusLine = "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason;
    m_headers = m_reply->rawHeaderPairs();
    m_headersIn = true;
    m_stillExecuting = false;
    postState(ResponseReceived);
}

void NetworkTransfer::finishWithError()
{
    m_deadline.stop();
    m_done = true;
    m_failed = true;
    m_stillExecuting = false;
    postState(Error);
}

void NetworkTransfer::postState(int state)
{
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, state] {
            if (generation == m_generation)
                Q_EMIT stateChanged(state);
        },
        Qt::QueuedConnection);
}

void NetworkTransfer::touchTimer()
{
    if (m_timeoutSeconds <= 0 || !m_reply || m_done) {
        m_timer.stop();
        return;
    }
    // A full buffer waits for the caller to read, not for the server.
    if (m_reply->bytesAvailable() >= ReadBufferSize) {
        m_timer.stop();
        return;
    }
    m_timer.start(m_timeoutSeconds * 1000);
}

void NetworkTransfer::wakeWaiters()
{
    for (QEventLoop *loop : std::as_const(m_waiters))
        loop->quit();
}
