#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class DownloadPrompts;
class PageDownload;
class StatusPanels;
class WebBrowser;

// Files offered by the pages of the tabs: the user picks where each goes (the Downloads
// folder and the offered name first), the status bar shows how far it is, and a failure is
// told in a message. No two downloads of the run, in any window, are saved to one file at
// once: the later one would replace the earlier unasked.
class PageDownloads final : public QObject
{
    Q_OBJECT

public:
    // Takes the files offered by the pages of browsers; tells their progress in status.
    PageDownloads(const QList<WebBrowser *> &browsers, StatusPanels *status,
                  DownloadPrompts &prompts, QObject *parent = nullptr);
    ~PageDownloads() override;

    // The offered name in the Downloads folder, numbered if a download is being saved there.
    static QString defaultSavePath(const QString &suggestedFileName);

private:
    void onDownloadRequested(PageDownload *download);
    void onProgress(const QString &fileName, qint64 received, qint64 total);
    void onFinished(PageDownload *download, const QString &path, bool ok, const QString &error);

    StatusPanels *m_status;
    DownloadPrompts &m_prompts;
    // Each running download with the file it is being saved to, as savingFiles() holds it.
    QHash<PageDownload *, QString> m_running;
};
