#pragma once

#include "PageDialogPanel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

// The page of a WebEngineBrowser. A page opened from a local file runs no script: such a file
// may be anything the user downloaded. The program's own pages named trusted are the exception.
//
// The page's dialogs (alert, confirm, prompt) are answered at once and shown afterwards inside
// its own view: while the engine waits in one for an answer, it serves no other page, so a page
// that waited for its user would hold every tab. A question is answered Cancel; the user's OK
// answers the same question the next time the page asks it. From the second dialog on the user
// may let the page show no more, and a page that does nothing but show dialogs is stopped.
class BrowserPage final : public QWebEnginePage
{
    Q_OBJECT

public:
    BrowserPage(QWebEngineProfile *profile, QObject *parent);

    // A local page, by its path, whose scripts may run.
    void trustLocalPage(const QString &path);
    bool mayRunScripts(const QUrl &url) const;

    // Tells the user something of the page. The page's own dialogs come first: the notice
    // waits until they have been seen, and a newer notice replaces it.
    void showNotice(const QString &message);

    // The program ended the page's process because the page kept showing dialogs; false again
    // once another load begins.
    bool stoppedForMessages() const { return m_stoppedForMessages; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

private:
    struct Dialog
    {
        PageDialogPanel::Kind kind;
        QString heading;
        QString message;
        QString text;
        // The page's own, not a notice of the program's.
        bool fromPage = true;
    };

    void applyScriptPolicy(const QUrl &url);
    PageDialogPanel *panel();
    // Answers a dialog of the page at once and puts it in line to be shown.
    bool answer(PageDialogPanel::Kind kind, const QUrl &securityOrigin, const QString &message,
                const QString &defaultText, QString *result);
    // A page that shows dialogs faster than anyone reads them does nothing else.
    bool floods();
    void stopForMessages();
    void showNext();
    void onAnswered(bool accepted);
    void forgetDialogs();
    static QString answerKey(const Dialog &dialog);

    QSet<QString> m_trustedLocalPages;
    QPointer<PageDialogPanel> m_panel;
    // Waiting to be shown, the one on screen first; the notice waits behind them.
    QList<Dialog> m_dialogs;
    bool m_onScreen = false;
    QString m_notice;
    // Of the page on screen: how many dialogs it showed, whether the user silenced it, and the
    // answers the user gave for its next asking of a question.
    int m_dialogsShown = 0;
    bool m_quiet = false;
    QHash<QString, QString> m_answers;
    QElapsedTimer m_burstStart;
    int m_burstDialogs = 0;
    bool m_stoppedForMessages = false;
};
