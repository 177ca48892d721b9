#pragma once

#include "PageDownload.h"

#include <QPointer>

class QWebEngineDownloadRequest;

// A PageDownload over the engine's download requests. The engine writes to a part file beside
// the chosen path, which takes the chosen name only once the download is complete: a failed
// or cancelled download leaves nothing behind, and a file it would replace stays as it was.
class WebEngineDownload final : public PageDownload
{
    Q_OBJECT

public:
    WebEngineDownload(QWebEngineDownloadRequest *request, QObject *parent);
    ~WebEngineDownload() override;

    QString address() const override;
    QString suggestedFileName() const override;
    void saveTo(const QString &path) override;
    void cancel() override;

    bool isDecided() const { return m_decided; }
    // The engine resumes an interrupted download with a request of its own, which goes on
    // into the same part file without asking again.
    void resumeWith(QWebEngineDownloadRequest *request);

private:
    // An empty name, with *error set, if no part file can be made beside target.
    static QString createPartFile(const QString &target, QString *error);
    void attach(QWebEngineDownloadRequest *request);
    void onStateChanged();
    void moveIntoPlace();
    QString interruptionText() const;
    void finish(bool ok, const QString &error);

    QPointer<QWebEngineDownloadRequest> m_request;
    QString m_target;
    QString m_partPath;
    bool m_decided = false;
    bool m_finished = false;
};
