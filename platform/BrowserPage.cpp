#include "BrowserPage.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
// The same file however it is written: links and ".." lead to one name.
QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
// Holds a window's closing back while one of its pages waits in a dialog, whose answer
// runs on the stack below: the dialog ends first, then the window closes.
class CloseAfterDialog final : public QObject
{
public:
    CloseAfterDialog(QWidget *window, QEventLoop *dialog)
        : m_window(window)
        , m_dialog(dialog)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Close)
            return false;
        event->ignore();
        m_dialog->quit();
        QTimer::singleShot(0, m_window, [window = m_window] {
            if (window)
                window->close();
        });
        return true;
    }

private:
    QPointer<QWidget> m_window;
    QEventLoop *m_dialog;
};

QString dialogHeading(const QUrl &origin)
{
    const QString host = origin.host();
    return host.isEmpty() ? BrowserPage::tr("This page says:")
                          : BrowserPage::tr("The page at %1 says:").arg(host);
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
    runDialog(PageDialogPanel::Kind::Message, securityOrigin, msg, {}, nullptr);
}

bool BrowserPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    return runDialog(PageDialogPanel::Kind::Question, securityOrigin, msg, {}, nullptr);
}

bool BrowserPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                                   const QString &defaultValue, QString *result)
{
    return runDialog(PageDialogPanel::Kind::TextRequest, securityOrigin, msg, defaultValue, result);
}

bool BrowserPage::runDialog(PageDialogPanel::Kind kind, const QUrl &securityOrigin,
                            const QString &message, const QString &defaultText, QString *result)
{
    // A silenced page gets the answer of a dialog nobody answered; so does one shown nowhere.
    QWebEngineView *view = QWebEngineView::forPage(this);
    if (m_quiet || m_dialogOpen || !view || !panel())
        return false;
    ++m_dialogsShown;
    m_panel->ask(kind, dialogHeading(securityOrigin), message, defaultText, m_dialogsShown > 1);

    // The page waits for the answer; the window goes on. A page that goes meanwhile (another
    // address, Stop, a closed window) leaves its dialog unanswered.
    bool accepted = false;
    QEventLoop answer;
    connect(m_panel, &PageDialogPanel::answered, &answer, [&](bool ok) {
        accepted = ok;
        answer.quit();
    });
    connect(this, &QWebEnginePage::loadStarted, &answer, &QEventLoop::quit);
    connect(this, &QWebEnginePage::urlChanged, &answer, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &answer, &QEventLoop::quit);
    CloseAfterDialog closing(view->window(), &answer);
    const QPointer<BrowserPage> self(this);
    m_dialogOpen = true;
    answer.exec();
    if (!self)
        return false;
    m_dialogOpen = false;
    if (m_panel) {
        if (m_panel->quietChosen())
            m_quiet = true;
        if (accepted && result)
            *result = m_panel->text();
        m_panel->hide();
    }
    return accepted;
}

PageDialogPanel *BrowserPage::panel()
{
    if (!m_panel) {
        if (QWebEngineView *view = QWebEngineView::forPage(this)) {
            m_panel = new PageDialogPanel(view);
            connect(m_panel, &PageDialogPanel::answered, m_panel, &QWidget::hide);
        }
    }
    return m_panel;
}

void BrowserPage::showNotice(const QString &message)
{
    if (m_dialogOpen || !panel())
        return;
    m_panel->ask(PageDialogPanel::Kind::Message, tr("Lookwell Pro"), message, {}, false);
}
