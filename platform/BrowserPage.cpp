#include "BrowserPage.h"

#include <algorithm>
#include <QCoreApplication>
#include <QFileInfo>
#include <QWebEngineSettings>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/types.h>
#endif

namespace {
// The same file however it is written: links and ".." lead to one name.
QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
// A page that shows more dialogs than this within a second does nothing but show them (an
// endless loop of alerts): nobody could read them, and each costs the engine a round trip.
constexpr int FloodDialogs = 20;
constexpr int FloodWindowMs = 1000;
// Dialogs beyond these wait for no one: the page has its answer already.
constexpr int MaxWaitingDialogs = 10;

QString dialogHeading(PageDialogPanel::Kind kind, const QUrl &origin)
{
    const QString host = origin.host();
    if (kind == PageDialogPanel::Kind::Message)
        return host.isEmpty() ? BrowserPage::tr("This page says:")
                              : BrowserPage::tr("The page at %1 says:").arg(host);
    return host.isEmpty() ? BrowserPage::tr("This page asked:")
                          : BrowserPage::tr("The page at %1 asked:").arg(host);
}

// The engine's own question before a page that asked for it is left.
bool isLeaveQuestion(const QString &message)
{
    return message == QCoreApplication::translate("QWebEnginePage",
                                                  "Are you sure you want to leave this page? "
                                                  "Changes that you made may not be saved.");
}
} // namespace

BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // A navigation that never commits (a download, a refused address) leaves the page it left
    // on screen: its scripts go on as before.
    connect(this, &QWebEnginePage::urlChanged, this, &BrowserPage::applyScriptPolicy);
    connect(this, &QWebEnginePage::loadFinished, this, [this] { applyScriptPolicy(url()); });
    // A new page starts with a clean slate of dialogs, once it is there: the page it replaces
    // may go on asking until then.
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        m_dialogsShown = 0;
        m_quiet = false;
    });
    // The dialogs of a page that has gone are of no more use, nor are answers for it.
    connect(this, &QWebEnginePage::urlChanged, this, &BrowserPage::forgetDialogs);
    connect(this, &QWebEnginePage::renderProcessTerminated, this, &BrowserPage::forgetDialogs);
    connect(this, &QWebEnginePage::loadStarted, this, [this] { m_stoppedForMessages = false; });
}

void BrowserPage::trustLocalPage(const QString &path)
{
    m_trustedLocalPages.insert(fileKey(path));
    applyScriptPolicy(url());
}

bool BrowserPage::mayRunScripts(const QUrl &url) const
{
    if (!url.isLocalFile())
        return true;
    return m_trustedLocalPages.contains(fileKey(url.toLocalFile()));
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Set before the new document is made, so that not one of its scripts runs.
    if (isMainFrame)
        applyScriptPolicy(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void BrowserPage::applyScriptPolicy(const QUrl &url)
{
    const bool scripts = mayRunScripts(url);
    if (settings()->testAttribute(QWebEngineSettings::JavascriptEnabled) != scripts)
        settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
}

void BrowserPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    answer(PageDialogPanel::Kind::Message, securityOrigin, msg, {}, nullptr);
}

bool BrowserPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // Whoever leaves a page, by a link, a lookup or the program, has decided to.
    if (isLeaveQuestion(msg))
        return true;
    return answer(PageDialogPanel::Kind::Question, securityOrigin, msg, {}, nullptr);
}

bool BrowserPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                                   const QString &defaultValue, QString *result)
{
    return answer(PageDialogPanel::Kind::TextRequest, securityOrigin, msg, defaultValue, result);
}

QString BrowserPage::answerKey(const Dialog &dialog)
{
    // The heading names the site that asked.
    return QString::number(static_cast<int>(dialog.kind)) + QLatin1Char('\n') + dialog.heading +
           QLatin1Char('\n') + dialog.message;
}

bool BrowserPage::answer(PageDialogPanel::Kind kind, const QUrl &securityOrigin,
                         const QString &message, const QString &defaultText, QString *result)
{
    if (m_stoppedForMessages)
        return false;
    if (floods()) {
        stopForMessages();
        return false;
    }
    const Dialog dialog{kind, dialogHeading(kind, securityOrigin), message, defaultText, true};
    // The user said OK to this question when it was last asked.
    const auto given = m_answers.constFind(answerKey(dialog));
    if (given != m_answers.cend()) {
        if (result)
            *result = given.value();
        m_answers.erase(given);
        return true;
    }
    // A silenced page gets the answer of a dialog nobody answered; so does one shown nowhere.
    if (m_quiet || !QWebEngineView::forPage(this) || !panel())
        return false;
    // The same dialog again, while it still waits to be seen, is seen once.
    const bool waiting = std::any_of(m_dialogs.cbegin(), m_dialogs.cend(), [&](const Dialog &d) {
        return d.fromPage && d.kind == dialog.kind && d.message == dialog.message &&
               d.heading == dialog.heading;
    });
    if (!waiting && m_dialogs.size() < MaxWaitingDialogs) {
        m_dialogs.append(dialog);
        if (!m_onScreen)
            showNext();
    }
    return false;
}

bool BrowserPage::floods()
{
    if (!m_burstStart.isValid() || m_burstStart.elapsed() > FloodWindowMs) {
        m_burstStart.start();
        m_burstDialogs = 0;
    }
    return ++m_burstDialogs > FloodDialogs;
}

void BrowserPage::stopForMessages()
{
    // Neither Stop nor another page of the same site ends a script that never returns, and
    // the engine has no call that does: its process is ended, as a browser ends a page that
    // hangs. Each page has a process of its own.
    const qint64 pid = renderProcessPid();
    if (pid <= 0)
        return;
    m_stoppedForMessages = true;
    forgetDialogs();
#ifdef Q_OS_UNIX
    ::kill(static_cast<pid_t>(pid), SIGKILL);
#endif
}

void BrowserPage::showNext()
{
    if (!panel())
        return;
    if (m_dialogs.isEmpty() && !m_notice.isEmpty()) {
        m_dialogs.append({PageDialogPanel::Kind::Message, tr("Lookwell Pro"), m_notice, {}, false});
        m_notice.clear();
    }
    if (m_dialogs.isEmpty()) {
        m_onScreen = false;
        m_panel->hide();
        return;
    }
    const Dialog &next = m_dialogs.constFirst();
    if (next.fromPage)
        ++m_dialogsShown;
    m_onScreen = true;
    m_panel->ask(next.kind, next.heading, next.message, next.text,
                 next.fromPage && m_dialogsShown > 1);
}

void BrowserPage::onAnswered(bool accepted)
{
    if (m_dialogs.isEmpty())
        return;
    const Dialog shown = m_dialogs.takeFirst();
    if (shown.fromPage && accepted && shown.kind != PageDialogPanel::Kind::Message)
        m_answers.insert(answerKey(shown), m_panel->text());
    if (m_panel->quietChosen()) {
        m_quiet = true;
        m_dialogs.erase(std::remove_if(m_dialogs.begin(), m_dialogs.end(),
                                       [](const Dialog &dialog) { return dialog.fromPage; }),
                        m_dialogs.end());
    }
    showNext();
}

void BrowserPage::forgetDialogs()
{
    m_dialogs.clear();
    m_answers.clear();
    m_notice.clear();
    if (m_onScreen) {
        m_onScreen = false;
        m_panel->hide();
    }
}

PageDialogPanel *BrowserPage::panel()
{
    if (!m_panel) {
        if (QWebEngineView *view = QWebEngineView::forPage(this)) {
            m_panel = new PageDialogPanel(view);
            connect(m_panel, &PageDialogPanel::answered, this, &BrowserPage::onAnswered);
        }
    }
    return m_panel;
}

void BrowserPage::showNotice(const QString &message)
{
    if (!panel())
        return;
    m_notice = message;
    // A notice on screen gives way to the newer one at once; the page's dialogs come first.
    if (m_onScreen && !m_dialogs.constFirst().fromPage) {
        m_dialogs.removeFirst();
        m_onScreen = false;
    }
    if (!m_onScreen)
        showNext();
}
