#include "PageDownloads.h"

#include "DownloadFileName.h"
#include "DownloadPrompts.h"
#include "PageDownload.h"
#include "StatusPanels.h"
#include "WebBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

// The files that downloads of every window of the run are being saved to. A file that is
// still being downloaded does not exist yet, so the save dialog does not ask to replace it.
QSet<QString> &savingFiles()
{
    static QSet<QString> files;
    return files;
}

// One key for one file, however the path to its folder is written.
QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

bool isBeingSaved(const QString &path)
{
    return savingFiles().contains(fileKey(path));
}

// path numbered as "name (1).ext", "name (2).ext" ... until neither a file nor a download has
// that name.
QString freeSavePath(const QString &path)
{
    const QFileInfo info(path);
    for (int number = 1;; ++number) {
        const QFileInfo candidate(info.dir().filePath(numberedFileName(info.fileName(), number)));
        if (!candidate.exists() && !candidate.isSymLink() && !isBeingSaved(candidate.filePath()))
            return candidate.filePath();
    }
}

} // namespace

PageDownloads::PageDownloads(const QList<WebBrowser *> &browsers, StatusPanels *status,
                             DownloadPrompts &prompts, QObject *parent)
    : QObject(parent)
    , m_status(status)
    , m_prompts(prompts)
{
    for (WebBrowser *browser : browsers)
        connect(browser, &WebBrowser::downloadRequested, this, &PageDownloads::onDownloadRequested);
}

PageDownloads::~PageDownloads()
{
    // The downloads of this window end with its browsers.
    for (const QString &file : std::as_const(m_running))
        savingFiles().remove(file);
}

QString PageDownloads::defaultSavePath(const QString &suggestedFileName)
{
    // The dialog opens in the Downloads folder only if it exists; made here as browsers do.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    const QString path = QDir(folder).filePath(safeDownloadFileName(suggestedFileName));
    return isBeingSaved(path) ? freeSavePath(path) : path;
}

void PageDownloads::onDownloadRequested(PageDownload *download)
{
    QString path = m_prompts.chooseSavePath(defaultSavePath(download->suggestedFileName()));
    while (!path.isEmpty() && isBeingSaved(path)) {
        m_prompts.showNotice(
            tr("%1 is already being downloaded.\n\nChoose another name for this file.")
                .arg(QDir::toNativeSeparators(path)));
        path = m_prompts.chooseSavePath(freeSavePath(path));
    }
    if (path.isEmpty()) {
        download->cancel();
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    connect(
        download, &PageDownload::progressChanged, this,
        [this, fileName](qint64 received, qint64 total) { onProgress(fileName, received, total); });
    connect(download, &PageDownload::finished, this,
            [this, download, path](bool ok, const QString &error) {
                onFinished(download, path, ok, error);
            });
    m_running.insert(download, fileKey(path));
    savingFiles().insert(fileKey(path));
    onProgress(fileName, 0, -1);
    download->saveTo(path);
}

void PageDownloads::onProgress(const QString &fileName, qint64 received, qint64 total)
{
    m_status->showDownloadProgress(fileName, received, total);
}

void PageDownloads::onFinished(PageDownload *download, const QString &path, bool ok,
                               const QString &error)
{
    savingFiles().remove(m_running.take(download));
    if (m_running.isEmpty()) {
        if (ok)
            m_status->showDownloadSaved(QFileInfo(path).fileName());
        else
            m_status->hideDownloadProgress();
    }
    if (ok || error.isEmpty())
        return;
    m_prompts.showFailure(tr("The file %1 could not be downloaded.\n\n%2")
                              .arg(QDir::toNativeSeparators(path), error));
}
