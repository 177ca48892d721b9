#pragma once

#include <QSet>
#include <QString>
#include <QWebEnginePage>

// The page of a WebEngineBrowser. A page opened from a local file runs no script: such a file
// may be anything the user downloaded. The program's own pages named trusted are the exception.
class BrowserPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    BrowserPage(QWebEngineProfile *profile, QObject *parent);

    // A local page, by its path, whose scripts may run.
    void trustLocalPage(const QString &path);
    bool mayRunScripts(const QUrl &url) const;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    void applyScriptPolicy(const QUrl &url);

    QSet<QString> m_trustedLocalPages;
};
