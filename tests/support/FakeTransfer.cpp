#include "FakeTransfer.h"

#include <QMetaObject>
#include <QUrl>

void FakeTransfer::setRequestTimeout(int seconds)
{
    m_timeout = seconds;
}

void FakeTransfer::setUrl(const QString &url)
{
    m_url = url;
}

void FakeTransfer::setUserName(const QString &userName)
{
    m_userName = userName;
}

void FakeTransfer::setPassword(const QString &password)
{
    m_password = password;
}

void FakeTransfer::execute(const QString &url, const QString &operation, const QByteArray &data,
                           const QString &requestHeaders)
{
    ++m_generation;
    if (!url.isEmpty())
        m_url = url;
    m_calls.append({url, operation, data, requestHeaders});
    m_stillExecuting = true;
    m_headerText.clear();
    m_errorString.clear();
    m_headers.clear();
    m_body.clear();
    m_readPos = 0;
    if (m_queued.isEmpty())
        return;
    const Answer answer = m_queued.takeFirst();
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, answer] {
            if (generation != m_generation)
                return;
            if (answer.statusLine.isEmpty())
                fail(answer.errorString);
            else
                respond(answer.statusLine, answer.headers, answer.body, answer.last);
        },
        Qt::QueuedConnection);
}

QString FakeTransfer::header(const QString &name) const
{
    for (const auto &header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

QByteArray FakeTransfer::readChunk(int size, ChunkType type)
{
    Q_UNUSED(type)
    m_chunkRequests.append(size);
    if (size <= 0)
        return {};
    const QByteArray chunk = m_body.mid(m_readPos, size);
    m_readPos += chunk.size();
    return chunk;
}

QString FakeTransfer::remoteHost() const
{
    return QUrl(m_url).host();
}

void FakeTransfer::cancel()
{
    ++m_cancelCount;
    ++m_generation;
    m_stillExecuting = false;
    m_body.clear();
    m_readPos = 0;
}

void FakeTransfer::respond(const QString &statusLine, const Headers &headers,
                           const QByteArray &body, State last)
{
    // Same shape as the real one: every line ends with CR LF.
    QString text = statusLine + QLatin1String("\r\n");
    for (const auto &header : headers)
        text += header.first + QLatin1String(": ") + header.second + QLatin1String("\r\n");
    m_headerText = text;
    m_headers = headers;
    m_body = body;
    m_readPos = 0;
    m_stillExecuting = false;
    postState(ResponseReceived);
    postState(last);
}

void FakeTransfer::fail(const QString &errorString)
{
    m_headerText = QStringLiteral("\r\n");
    m_errorString = errorString;
    m_headers.clear();
    m_body.clear();
    m_readPos = 0;
    m_stillExecuting = false;
    postState(Error);
}

void FakeTransfer::emitState(int state)
{
    Q_EMIT stateChanged(state);
}

void FakeTransfer::postState(int state)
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
