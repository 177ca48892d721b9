/*
 * Plays back queued answers in place of network traffic. Execute takes the next answer from the
 * script, and a zero timer then fills the header text, headers and body and emits the state
 * changes; the getters read those fields. m_generation ties each timer to its request, so a later
 * Execute or Cancel silences an answer still on its way.
 */
#include "ScriptedTransfer.h"

#include <QTimer>
#include <QUrl>

void ScriptedTransfer::Execute(const QString &url, const QString &operation, const QByteArray &data,
                               const QString &requestHeaders)
{
    Q_UNUSED(operation)
    Q_UNUSED(data)
    if (!url.isEmpty())
        m_url = url;
    m_requestHeaders.append(requestHeaders);
    const quint64 generation = ++m_generation;
    m_stillExecuting = true;
    m_headerText.clear();
    m_headers.clear();
    m_body.clear();
    m_read = 0;
    // With the script used up, the default Answer has an empty status line, so the request ends as
    // a failed connection.
    const Answer answer = m_script.isEmpty() ? Answer() : m_script.takeFirst();
    QTimer::singleShot(0, this, [this, generation, answer] {
        if (generation != m_generation)
            return;
        m_stillExecuting = false;
        if (answer.statusLine.isEmpty()) {
            m_headerText = QStringLiteral("\r\n");
            Q_EMIT StateChanged(Error);
            return;
        }
        m_headerText = answer.statusLine + QLatin1String("\r\n");
        for (const auto &header : answer.headers)
            m_headerText +=
                header.first + QLatin1String(": ") + header.second + QLatin1String("\r\n");
        m_headers = answer.headers;
        m_body = answer.body;
        Q_EMIT StateChanged(ResponseReceived);
        // A slot on ResponseReceived may have called Cancel or Execute, which makes this answer
        // stale.
        if (generation == m_generation)
            Q_EMIT StateChanged(answer.brokenOff ? Error : ResponseCompleted);
    });
}

QString ScriptedTransfer::GetHeader(const QString &name) const
{
    for (const auto &header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

// A 10-byte body read in fours gives 4, 4, 2 and then 0 bytes; the empty chunk marks the end.
QByteArray ScriptedTransfer::GetChunk(int size, ChunkType type)
{
    Q_UNUSED(type)
    m_chunkSizes.append(size);
    const QByteArray chunk = m_body.mid(m_read, size);
    m_read += chunk.size();
    return chunk;
}

QString ScriptedTransfer::RemoteHost() const
{
    return QUrl(m_url).host();
}

void ScriptedTransfer::Cancel()
{
    ++m_generation;
    m_stillExecuting = false;
    m_body.clear();
    m_read = 0;
}
