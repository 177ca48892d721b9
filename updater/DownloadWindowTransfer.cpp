// The download itself: one call of DownloadWindow::download, attempt by attempt.
#include "DownloadWindow.h"

#include "DisplayFormat.h"
#include "HttpAnswer.h"
#include "MessageBoxes.h"
#include "PartialFile.h"
#include "PathParts.h"
#include "Transfer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr int ChunkSize = 1024;
// A resumed attempt fetches this much again, in case the last bytes were damaged.
constexpr qint32 ResumeOverlap = 4096;
// How long the transfer loop may run before window events get their turn.
constexpr qint64 EventSliceMs = 15;

// The nearest folder that exists, so the volume can be asked even before the download's own
// folder is created.
QString existingFolderOf(const QString &path)
{
    QFileInfo info(QFileInfo(path).absolutePath());
    while (!info.isDir() && !info.isRoot()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            break;
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

} // namespace

bool DownloadWindow::download(const QString &url, const QString &destination,
                              const QString &userName, const QString &password,
                              const AcceptanceCheck &check, const SizeAllowance &allowance)
{
    // Step 1: a fresh call.
    m_running = true;
    m_closingSelf = false;
    m_cancel = false;
    m_userCancelled = false;
    m_notFound = false;
    m_resume = false;
    m_offset = 0;
    m_total = 0;
    m_allowed = std::numeric_limits<qint32>::max();
    m_startTime = 0;
    m_timeLeft = 0;
    m_destinationName = pathPart(destination, true, false);
    m_sourceName = pathPart(url, true, true);
    m_partial = PartialFile::pathFor(destination);
    // Left over from a run that ended abruptly: this call starts from byte 0 anyway.
    if (QFileInfo::exists(m_partial))
        QFile::remove(m_partial);
    for (QLabel *label : {m_sourceLabel, m_timeLeftLabel, m_destinationLabel, m_rateLabel})
        label->clear();
    m_statusLabel->clear();
    m_progressBar->setRange(0, 0);
    m_progressBar->reset();
    setWindowTitle(tr("Downloading Lookwell Pro Update"));

    Completion completion = Completion::Failed;
    // Step 2: the animation; without it the call goes straight to the completion check.
    const QString animationError = startAnimation();
    if (!animationError.isEmpty()) {
        preFileError(animationError);
        completion = completeAttempt(destination, check);
    } else {
        // Step 3.
        show();
        centreOnScreen();
        completion = allowFetch(allowance) ? Completion::Retry : Completion::Failed;
        bool first = true;
        while (completion == Completion::Retry) {
            if (!first)
                m_resume = true;
            first = false;
            if (requestAnswer(url, destination, userName, password) == Answer::Transfer &&
                readLength(destination) == Answer::Transfer)
                transferBody(destination);
            completion = completeAttempt(destination, check);
        }
    }

    // Steps 16 and 17.
    const bool result = completion == Completion::Done;
    if (!result && QFileInfo::exists(m_partial))
        QFile::remove(m_partial);
    closeAnimation();
    m_transfer->cancel();
    m_closingSelf = true;
    close();
    m_closingSelf = false;
    m_running = false;
    return result;
}

bool DownloadWindow::allowFetch(const SizeAllowance &allowance)
{
    if (!allowance)
        return true;
    m_statusLabel->setText(tr("Getting file information..."));
    letEventsRun();
    const std::optional<qint64> allowed = m_cancel ? std::nullopt : allowance();
    if (!allowed || m_cancel)
        return false;
    m_allowed = std::min(m_allowed, *allowed);
    return true;
}

DownloadWindow::Answer DownloadWindow::requestAnswer(const QString &url, const QString &destination,
                                                     const QString &userName,
                                                     const QString &password)
{
    // Step 4.
    if (m_resume) {
        m_statusLabel->setText(tr("Resuming download..."));
        m_offset = qMax<qint32>(0, m_offset - ResumeOverlap);
    } else {
        m_statusLabel->setText(tr("Getting file information..."));
    }
    // Step 5: the range header goes out on every attempt, from 0 on the first.
    letEventsRun();
    if (m_cancel)
        return Answer::Completion;
    m_transfer->setUrl(url);
    m_transfer->setUserName(userName);
    m_transfer->setPassword(password);
    m_transfer->execute(QString(), QStringLiteral("GET"), QByteArray(),
                        QLatin1String("Range: bytes=") + QString::number(m_offset) +
                            QLatin1String("-\r\n"));
    // Step 6.
    if (!waitWhileExecuting())
        return Answer::Completion;
    // Step 7.
    m_statusLabel->setText(tr("Saving:"));
    m_sourceLabel->setText(
        shortenToFit(m_sourceLabel, tr("%1 from %2").arg(m_sourceName, m_transfer->remoteHost())));
    m_destinationLabel->setText(shortenToFit(m_destinationLabel, destination));
    // Step 8.
    return checkAnswerCode();
}

bool DownloadWindow::waitWhileExecuting()
{
    // Woken by the transfer's states and by a cancel; nothing polls.
    QEventLoop loop;
    m_wait = &loop;
    const QMetaObject::Connection woken =
        connect(m_transfer, &Transfer::stateChanged, &loop, [&loop](int) { loop.quit(); });
    while (!m_cancel && m_transfer->isExecuting())
        loop.exec();
    disconnect(woken);
    m_wait = nullptr;
    return !m_cancel;
}

DownloadWindow::Answer DownloadWindow::checkAnswerCode()
{
    const QString headers = m_transfer->header();
    const QString code = HttpAnswer::statusCode(headers);
    if (code == QLatin1String("200") && m_resume) {
        QFile::remove(m_partial);
        const auto answer = m_boxes->show(
            this, QMessageBox::Warning, tr("Unable to Resume Download"),
            tr("The server is unable to resume this download.\n\nDo you want to continue anyway?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            m_cancel = true;
            return Answer::Completion;
        }
        m_resume = false;
        return Answer::Transfer;
    }
    if (code == QLatin1String("200") || code == QLatin1String("206"))
        return Answer::Transfer;

    if (code == QLatin1String("204")) {
        m_boxes->show(this, QMessageBox::Information, tr("No Content"), tr("Nothing to download!"),
                      QMessageBox::Ok);
    } else if (code == QLatin1String("401")) {
        m_boxes->show(this, QMessageBox::Critical, tr("Unauthorized"), tr("Authorization failed!"),
                      QMessageBox::Ok);
    } else if (code == QLatin1String("404")) {
        m_notFound = true;
        if (!m_collectsMissing)
            m_boxes->show(this, QMessageBox::Critical, tr("File Not Found"),
                          tr("The file, \"%1\" was not found!").arg(m_transfer->url()),
                          QMessageBox::Ok);
    } else if (!m_transfer->errorString().isEmpty()) {
        // Not a lost connection: the server answered, with a redirect that is not followed.
        m_boxes->show(this, QMessageBox::Critical, tr("Error Downloading File"),
                      m_transfer->errorString(), QMessageBox::Ok);
    } else if (headers == QLatin1String("\r\n")) {
        m_boxes->show(
            this, QMessageBox::Warning, tr("Cannot Establish Connection"),
            tr("Cannot establish connection.\n\nCheck your Internet connection and try again."),
            QMessageBox::Ok);
    } else {
        m_boxes->show(this, QMessageBox::Critical, tr("Error Downloading File"),
                      tr("The server returned the following response:\n\n%1")
                          .arg(HttpAnswer::firstLine(headers)),
                      QMessageBox::Ok);
    }
    m_cancel = true;
    return Answer::Completion;
}

DownloadWindow::Answer DownloadWindow::readLength(const QString &destination)
{
    // Step 9: a resumed attempt keeps the first attempt's length and clock.
    if (!m_resume) {
        m_startTime = m_clock() - 1.0;
        const HttpAnswer::Length length =
            HttpAnswer::parseLength(m_transfer->header(QStringLiteral("Content-Length")));
        if (length.kind == HttpAnswer::Length::TooLarge) {
            m_total = 0;
            preFileError(tr("Overflow"));
            return Answer::Completion;
        }
        m_total = length.bytes;
        if (m_total == 0)
            return Answer::Completion;
        // Refused before a byte of it is written.
        if (m_total > m_allowed) {
            m_boxes->show(this, QMessageBox::Critical, tr("Error Downloading File"),
                          tr("The server announced %1 bytes for this file, more than the %2 "
                             "bytes it may have.")
                              .arg(m_total)
                              .arg(m_allowed),
                          QMessageBox::Ok);
            m_cancel = true;
            return Answer::Completion;
        }
    }
    // Step 10: the whole length must fit, on every attempt.
    if (m_freeSpace(existingFolderOf(destination)) < double(m_total)) {
        m_boxes->show(this, QMessageBox::Critical, tr("Insufficient Disk Space"),
                      tr("There is not enough free space on disk for this file.\n\n"
                         "Please free up some disk space and try again."),
                      QMessageBox::Ok);
        return Answer::Completion;
    }
    return Answer::Transfer;
}

bool DownloadWindow::openPartialFile(QFile &file, const QString &destination)
{
    const QString folder = pathPart(destination, false, false);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        fileError(QFileDevice::OpenError, tr("Cannot create the folder %1").arg(folder));
        return false;
    }
    file.setFileName(m_partial);
    // A download from byte 0 starts empty; a resumed one writes over its last bytes.
    const QIODevice::OpenMode mode =
        m_resume ? QIODevice::ReadWrite : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!file.open(mode) || (m_resume && !file.seek(m_offset))) {
        fileError(file.error(), file.errorString());
        return false;
    }
    return true;
}

void DownloadWindow::transferBody(const QString &destination)
{
    // Step 11.
    m_progressBar->setRange(0, m_total);
    m_progressBar->setValue(0);
    letEventsRun();
    if (!m_resume)
        m_offset = 0;

    // Step 12.
    QFile file;
    if (!openPartialFile(file, destination))
        return;

    // Step 13.
    for (;;) {
        const QByteArray chunk = m_transfer->readChunk(ChunkSize, Transfer::ByteChunk);
        if (qint64(m_offset) + chunk.size() > qint64(m_total)) {
            m_cancel = true;
            m_boxes->show(this, QMessageBox::Critical, tr("Error Downloading File"),
                          tr("The server sent more than the %1 bytes it announced for this file.")
                              .arg(m_total),
                          QMessageBox::Ok);
            break;
        }
        if (!chunk.isEmpty() && file.write(chunk) != chunk.size()) {
            fileError(file.error(), file.errorString());
            break;
        }
        if (m_cancel)
            break;
        m_offset += qint32(chunk.size());
        showProgress();
        if (chunk.isEmpty())
            break;
        if (m_sinceEvents.hasExpired(EventSliceMs))
            letEventsRun();
    }

    // Step 14: on disk before it may take the destination's place.
    if (!m_cancel) {
        if (!file.flush()) {
            fileError(file.error(), file.errorString());
        } else {
#ifdef Q_OS_UNIX
            if (::fsync(file.handle()) != 0)
                fileError(QFileDevice::WriteError, tr("The data could not be written to disk"));
#endif
        }
    }
    file.close();
}

DownloadWindow::Completion DownloadWindow::completeAttempt(const QString &destination,
                                                           const AcceptanceCheck &check)
{
    // Step 15.
    if (m_total != 0 && m_offset == m_total && !m_cancel) {
        if (check && !check(m_partial))
            return Completion::Failed;
        int number = 0;
        QString description;
        if (!PartialFile::replace(m_partial, destination, &number, &description)) {
            fileError(number, description);
            return Completion::Failed;
        }
        m_statusLabel->setText(tr("Download completed!"));
        return Completion::Done;
    }
    if (!QFileInfo::exists(m_partial)) {
        m_cancel = true;
        return Completion::Failed;
    }
    if (m_cancel)
        return Completion::Failed;
    const auto answer = m_boxes->show(
        this, QMessageBox::Warning, tr("Download Incomplete"),
        tr("The connection with the server was reset.\n\nClick \"Retry\" to resume downloading "
           "the file.\n(Approximate time remaining: %1)\n\nClick \"Cancel\" to cancel "
           "downloading the file.")
            .arg(formatSeconds(m_timeLeft)),
        QMessageBox::Retry | QMessageBox::Cancel);
    return answer == QMessageBox::Retry ? Completion::Retry : Completion::Failed;
}

void DownloadWindow::fileError(int number, const QString &description)
{
    m_boxes->show(this, QMessageBox::Critical, tr("Error Downloading File"),
                  tr("Cannot write file to disk.\n\nError %1: %2").arg(number).arg(description),
                  QMessageBox::Ok);
    m_cancel = true;
}

void DownloadWindow::preFileError(const QString &description)
{
    m_boxes->show(this, QMessageBox::Critical, tr("Error Downloading File"),
                  tr("Error: %1 occurred.").arg(description), QMessageBox::Ok);
}
