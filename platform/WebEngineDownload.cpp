#include "WebEngineDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QWebEngineDownloadRequest>

#include <filesystem>
#include <system_error>

namespace {

// The most a file system takes for one name, less the ".download" that the engine adds to the
// part file's name for a file of its own.
constexpr qsizetype maxPartNameBytes = 255 - qsizetype(sizeof(".download") - 1);

// The longest start of text within maxBytes of UTF-8, never half a surrogate pair.
QString startWithinBytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = end + 1 < text.size() && text.at(end).isHighSurrogate() &&
                          text.at(end + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        bytes += QStringView(text).mid(end, length).toUtf8().size();
        if (bytes > maxBytes)
            break;
        end += length;
    }
    return text.left(end);
}

} // namespace

WebEngineDownload::WebEngineDownload(QWebEngineDownloadRequest *request, QObject *parent)
    : PageDownload(parent)
{
    attach(request);
}

WebEngineDownload::~WebEngineDownload()
{
    // The engine went away mid-download (the program ends): no half file stays behind.
    if (m_decided && !m_finished) {
        if (m_request)
            m_request->cancel();
        if (!m_partPath.isEmpty())
            QFile::remove(m_partPath);
    }
}

void WebEngineDownload::attach(QWebEngineDownloadRequest *request)
{
    if (m_request)
        disconnect(m_request, nullptr, this, nullptr);
    m_request = request;
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, [this] {
        if (m_finished)
            return;
        const qint64 total = m_request->totalBytes();
        Q_EMIT progressChanged(m_request->receivedBytes(), total > 0 ? total : -1);
    });
    connect(request, &QWebEngineDownloadRequest::stateChanged, this,
            &WebEngineDownload::onStateChanged);
}

QString WebEngineDownload::address() const
{
    return m_request ? m_request->url().toString() : QString();
}

QString WebEngineDownload::suggestedFileName() const
{
    return m_request ? m_request->suggestedFileName() : QString();
}

void WebEngineDownload::saveTo(const QString &path)
{
    if (m_decided || !m_request)
        return;
    m_decided = true;
    m_target = path;
    QString error;
    m_partPath = createPartFile(path, &error);
    if (m_partPath.isEmpty()) {
        m_request->cancel();
        finish(false, tr("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    m_request->setDownloadDirectory(QFileInfo(m_partPath).absolutePath());
    m_request->setDownloadFileName(QFileInfo(m_partPath).fileName());
    m_request->accept();
}

QString WebEngineDownload::createPartFile(const QString &target, QString *error)
{
    // A name of our own in the target's folder, so the final rename stays on one volume.
    // Created as any new file is (the user's umask), not private as a temporary file would be:
    // the saved file is the user's document.
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix = QLatin1Char('.') +
                               QString::number(QRandomGenerator::global()->generate(), 36) +
                               QStringLiteral(".part");
        // The longest names a file system takes leave no room for a suffix: the part file
        // takes what fits of the name, which it loses at the end anyway.
        const QString name =
            startWithinBytes(info.fileName(), maxPartNameBytes - suffix.toUtf8().size()) + suffix;
        QFile part(info.absoluteDir().filePath(name));
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return QFileInfo(part).absoluteFilePath();
        *error = part.errorString();
        // Only a name already taken is worth another try.
        if (!part.exists())
            break;
    }
    return {};
}

void WebEngineDownload::resumeWith(QWebEngineDownloadRequest *request)
{
    attach(request);
    request->setDownloadDirectory(QFileInfo(m_partPath).absolutePath());
    request->setDownloadFileName(QFileInfo(m_partPath).fileName());
    request->accept();
}

void WebEngineDownload::cancel()
{
    if (!m_request || m_finished)
        return;
    const bool started = m_decided;
    m_decided = true;
    m_request->cancel();
    // The engine may already have reported the cancel, and so ended it.
    if (!started && !m_finished)
        finish(false, QString());
}

void WebEngineDownload::onStateChanged()
{
    if (!m_request || !m_decided || m_finished)
        return;
    switch (m_request->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        moveIntoPlace();
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        if (!m_partPath.isEmpty())
            QFile::remove(m_partPath);
        finish(false, QString());
        return;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        QFile::remove(m_partPath);
        finish(false, interruptionText());
        return;
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        return;
    }
}

void WebEngineDownload::moveIntoPlace()
{
    // One rename that replaces whatever is at the target: the old file stays until the new
    // one is complete, and a link there is replaced itself, never written through to the file
    // it names (QFile::rename copies into an existing path when it cannot rename onto it).
    const QFileInfo target(m_target);
    const bool replaces = target.exists() || target.isSymLink();
    std::error_code error;
    std::filesystem::rename(QFile(m_partPath).filesystemFileName(),
                            QFile(m_target).filesystemFileName(), error);
    if (error) {
        QFile::remove(m_partPath);
        const QString text =
            replaces ? tr("%1 could not be replaced.") : tr("%1 could not be written.");
        finish(false, text.arg(QDir::toNativeSeparators(m_target)));
        return;
    }
    finish(true, QString());
}

QString WebEngineDownload::interruptionText() const
{
    // The engine knows reasons that its Qt names do not (a body shorter than announced), and
    // words them as if the user had cancelled.
    const QMetaEnum reasons =
        QMetaEnum::fromType<QWebEngineDownloadRequest::DownloadInterruptReason>();
    const int reason = m_request->interruptReason();
    if (reason != QWebEngineDownloadRequest::UserCanceled && reasons.valueToKey(reason))
        return m_request->interruptReasonString();
    return tr("The download broke off before the whole file had arrived.");
}

void WebEngineDownload::finish(bool ok, const QString &error)
{
    m_finished = true;
    Q_EMIT finished(ok, error);
}
