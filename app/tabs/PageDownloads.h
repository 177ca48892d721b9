#pragma once

#include <QObject>
#include <QSet>

class DownloadPrompts;
struct MainControls;
class PageDownload;

// Files offered by the pages of the tabs: the user picks where each goes (the Downloads
// folder and the offered name first), the status bar shows how far it is, and a failure is
// told in a message.
class PageDownloads final : public QObject
{
    Q_OBJECT

public:
    PageDownloads(MainControls &controls, DownloadPrompts &prompts, QObject *parent = nullptr);

    static QString defaultSavePath(const QString &suggestedFileName);

private:
    void onDownloadRequested(PageDownload *download);
    void onProgress(const QString &fileName, qint64 received, qint64 total);
    void onFinished(PageDownload *download, const QString &path, bool ok, const QString &error);

    MainControls &m_controls;
    DownloadPrompts &m_prompts;
    QSet<PageDownload *> m_running;
};
