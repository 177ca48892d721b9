#pragma once

#include "PageDialogPanel.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWebEnginePage>

// The page of a WebEngineBrowser. A page opened from a local file runs no script: such a file
// may be anything the user downloaded. The program's own pages named trusted are the exception.
// The page's dialogs (alert, confirm, prompt) show inside its own view and leave the window
// free; from the second one on, the user may let the page show no more.
class BrowserPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    BrowserPage(QWebEngineProfile *profile, QObject *parent);

    // A local page, by its path, whose scripts may run.
    void trustLocalPage(const QString &path);
    bool mayRunScripts(const QUrl &url) const;

    // Tells the user something of the page without waiting for an answer. A dialog that waits
    // comes first: the notice is left out while one shows.
    void showNotice(const QString &message);

    // True while a dialog of the page waits for its answer.
    bool hasOpenDialog() const { return m_dialogOpen; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

private:
    void applyScriptPolicy(const QUrl &url);
    PageDialogPanel *panel();
    // Shows the dialog and waits for its answer, or for the page to go.
    bool runDialog(PageDialogPanel::Kind kind, const QUrl &securityOrigin, const QString &message,
                   const QString &defaultText, QString *result);

    QSet<QString> m_trustedLocalPages;
    QPointer<PageDialogPanel> m_panel;
    bool m_dialogOpen = false;
    // Of the page on screen: how many dialogs it showed, and whether the user silenced it.
    int m_dialogsShown = 0;
    bool m_quiet = false;
};
