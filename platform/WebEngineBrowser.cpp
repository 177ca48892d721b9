#include "WebEngineBrowser.h"

#include "BrowserPage.h"
#include "DetachedRequestGuard.h"
#include "DownloadGate.h"
#include "LocalPageGuard.h"
#include "PageFactScript.h"
#include "WebEngineDownload.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFindTextResult>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
QPrinter *systemDefaultPrinter()
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        return nullptr;
    return new QPrinter(defaultPrinter, QPrinter::HighResolution);
}

WebEngineBrowser::DefaultPrinterFactory &defaultPrinterFactory()
{
    static WebEngineBrowser::DefaultPrinterFactory factory = systemDefaultPrinter;
    return factory;
}

QUrl toUrl(const QString &address)
{
    // Local paths arrive as plain paths, like the welcome page beside the program.
    if (address.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(address);
    return QUrl(address, QUrl::TolerantMode);
}

// Whether the engine loads a document for url while showing current. It starts nothing for
// an address it cannot use, such as a bare "http://" from an empty address box, and only
// scrolls for another fragment of the page shown.
bool startsDocumentLoad(const QUrl &url, const QUrl &current)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    static const QStringList schemesWithHost = {QStringLiteral("http"), QStringLiteral("https"),
                                                QStringLiteral("ftp"), QStringLiteral("ws"),
                                                QStringLiteral("wss")};
    if (schemesWithHost.contains(url.scheme(), Qt::CaseInsensitive) && url.host().isEmpty())
        return false;
    return !(url.hasFragment() && !current.isEmpty() &&
             url.adjusted(QUrl::RemoveFragment) == current.adjusted(QUrl::RemoveFragment));
}

PageLoad::ProcessEnd processEndOf(QWebEnginePage::RenderProcessTerminationStatus status)
{
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        return PageLoad::ProcessEnd::Exited;
    case QWebEnginePage::AbnormalTerminationStatus:
        return PageLoad::ProcessEnd::Failed;
    case QWebEnginePage::CrashedTerminationStatus:
        return PageLoad::ProcessEnd::Crashed;
    case QWebEnginePage::KilledTerminationStatus:
        return PageLoad::ProcessEnd::Killed;
    }
    return PageLoad::ProcessEnd::Crashed;
}

// How long the end of a stopped load may keep the load asked for after it waiting.
constexpr int StopGraceMs = 1000;
} // namespace

WebEngineBrowser::WebEngineBrowser(QWidget *parentWidget, QWebEngineProfile *profile)
    : WebBrowser(parentWidget)
    , m_view(new QWebEngineView(parentWidget))
    , m_stopWatch(new QTimer(this))
{
    m_stopWatch->setSingleShot(true);
    m_stopWatch->setInterval(StopGraceMs);
    connect(m_stopWatch, &QTimer::timeout, this, &WebEngineBrowser::sendWaiting);
    if (!profile)
        profile = sharedProfile();
    auto *page = new BrowserPage(profile, m_view);
    // Windows open only when the user clicked for them, as in any browser.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // The welcome page comes with updates: a local page reads no other local file and reaches
    // no remote address. The engine's LocalContentCanAccessFileUrls would also stop the
    // page's own pictures, so the guard draws that line instead.
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setUrlRequestInterceptor(new LocalPageGuard(page));
    m_view->setPage(page);
    m_downloadGate = new DownloadGate(m_view, page, this);
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_refusedDownloads = 0; });
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) {
                const QUrl url = request.requestedUrl();
                if (url.isValid() && !url.isEmpty())
                    Q_EMIT newWindowRequested(url.toString());
            });
    // Downloads are the profile's; each browser takes those of its own page.
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            &WebEngineBrowser::onDownloadRequested);

    connect(page, &QWebEnginePage::loadStarted, this, &WebEngineBrowser::onLoadStarted);
    connect(page, &QWebEnginePage::loadingChanged, this, &WebEngineBrowser::onLoadingChanged);
    // The engine moves the address shown when the new page's answer comes, not when it is asked
    // for.
    connect(page, &QWebEnginePage::urlChanged, this, [this] {
        if (m_busy)
            Q_EMIT loadCommitted();
    });
    connect(page, &QWebEnginePage::titleChanged, this, &WebEngineBrowser::onTitleChanged);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            &WebEngineBrowser::onRendererEnded);
    connect(page->action(QWebEnginePage::Back), &QAction::changed, this,
            &WebEngineBrowser::onHistoryActionChanged);
    connect(page->action(QWebEnginePage::Forward), &QAction::changed, this,
            &WebEngineBrowser::onHistoryActionChanged);
    connect(qApp, &QApplication::focusChanged, this, &WebEngineBrowser::onFocusChanged);
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool ok) {
        // The engine's print thread may still close the document after this signal, so the
        // printer lives on until the next job of this view ends.
        m_finishedPrinter.reset(m_printer);
        m_printer = nullptr;
        Q_EMIT printFinished(ok);
    });
}

WebEngineBrowser::~WebEngineBrowser()
{
    // A job still running goes on writing through its printer in the engine's print thread;
    // the printer is left to it rather than pulled away mid-page.
    m_printer = nullptr;
}

QWebEngineProfile *WebEngineBrowser::sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QStringLiteral("LookwellPro"), qApp);
        profile->setUrlRequestInterceptor(new DetachedRequestGuard(profile));
    }
    return profile;
}

QWidget *WebEngineBrowser::widget() const
{
    return m_view;
}

void WebEngineBrowser::navigate(const QString &address)
{
    load(QWebEngineHttpRequest(toUrl(address)));
}

void WebEngineBrowser::navigatePost(const QString &address, const QByteArray &postData)
{
    QWebEngineHttpRequest request(toUrl(address), QWebEngineHttpRequest::Post);
    request.setHeader(QByteArrayLiteral("Content-Type"),
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setPostData(postData);
    load(request);
}

void WebEngineBrowser::load(const QWebEngineHttpRequest &request)
{
    // The user asked for this address, by typing it or by a command of the program's.
    m_asked = request;
    const bool post = request.method() == QWebEngineHttpRequest::Post;
    const bool document = startsDocumentLoad(request.url(), post ? QUrl() : m_view->url());
    const bool loading = m_view->page()->isLoading();
    // Busy from this moment on: the engine reports the start of the load a little later, and
    // nothing at all when it loads no document.
    m_busy = document || loading;
    startReport(request.url());
    if (document && loading) {
        // The engine would replace the load under way without a word, then report that one's
        // end for ours, show ours silently (an error page too) or lose it. So that one is
        // stopped, and ours starts once the engine has reported its end.
        const bool stopping = m_waiting.has_value();
        m_waiting = request;
        if (!stopping) {
            m_stopWatch->start();
            m_view->stop();
        }
        return;
    }
    forgetWaiting();
    send(request);
}

void WebEngineBrowser::send(const QWebEngineHttpRequest &request)
{
    m_downloadGate->allowNext();
    if (request.method() == QWebEngineHttpRequest::Post)
        m_view->load(request);
    else
        m_view->load(request.url());
}

void WebEngineBrowser::sendWaiting()
{
    if (!m_waiting)
        return;
    const QWebEngineHttpRequest request = *m_waiting;
    forgetWaiting();
    send(request);
}

void WebEngineBrowser::forgetWaiting()
{
    m_waiting.reset();
    m_stopWatch->stop();
}

void WebEngineBrowser::goBack()
{
    forgetWaiting();
    m_view->back();
}

void WebEngineBrowser::goForward()
{
    forgetWaiting();
    m_view->forward();
}

void WebEngineBrowser::stop()
{
    // A load the engine had not started yet ends without any word from it.
    m_busy = false;
    forgetWaiting();
    m_view->stop();
}

void WebEngineBrowser::refresh()
{
    // A reload would bring back the page shown, which the one loading was to replace.
    if (m_busy && m_asked) {
        const QWebEngineHttpRequest request = *m_asked;
        load(request);
        return;
    }
    forgetWaiting();
    m_view->reload();
}

void WebEngineBrowser::print(PrintOption option)
{
    if (m_printer) {
        // The engine prints one page of a view at a time.
        Q_EMIT printFinished(false);
        return;
    }

    if (option == PromptUser) {
        auto *printer = new QPrinter(QPrinter::HighResolution);
        QPrintDialog dialog(printer, m_view->window());
        if (dialog.exec() != QDialog::Accepted) {
            delete printer;
            Q_EMIT printFinished(false);
            return;
        }
        startPrint(printer);
        return;
    }

    // No printer installed: nothing to print to without asking.
    if (QPrinter *printer = defaultPrinterFactory()()) {
        startPrint(printer);
        return;
    }
    Q_EMIT printerMissing();
    Q_EMIT printFinished(false);
}

void WebEngineBrowser::setDefaultPrinterFactory(DefaultPrinterFactory factory)
{
    defaultPrinterFactory() = factory ? std::move(factory) : systemDefaultPrinter;
}

void WebEngineBrowser::startPrint(QPrinter *printer)
{
    // The printer must live until the engine reports the end of the job.
    m_printer = printer;
    m_view->print(m_printer);
}

QString WebEngineBrowser::locationUrl() const
{
    return m_view->url().toString();
}

QString WebEngineBrowser::requestedUrl() const
{
    if (m_busy && !m_load.requestedUrl.isEmpty())
        return m_load.requestedUrl;
    return locationUrl();
}

QString WebEngineBrowser::locationName() const
{
    const QUrl url = m_view->url();
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).fileName();
    return m_view->title();
}

QString WebEngineBrowser::pageTitle() const
{
    // A page without a title of its own is titled by its address.
    const QString title = m_view->title();
    const QUrl url = m_view->url();
    for (const QString &address : {url.toString(), url.toDisplayString(), url.path(),
                                   url.fileName(), url.toString(QUrl::RemoveScheme)}) {
        if (title == address)
            return {};
    }
    return title;
}

void WebEngineBrowser::trustLocalPage(const QString &path)
{
    static_cast<BrowserPage *>(m_view->page())->trustLocalPage(path);
}

bool WebEngineBrowser::busy() const
{
    return m_busy;
}

void WebEngineBrowser::onLoadStarted()
{
    m_busy = true;
}

void WebEngineBrowser::onRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status,
                                       int exitCode)
{
    // A load under way still reports its failure afterwards, without a reason (or as -2): the
    // end of the page's process is the one word of it.
    forgetWaiting();
    const auto *page = static_cast<const BrowserPage *>(m_view->page());
    m_load.processEnd =
        page->stoppedForMessages() ? PageLoad::ProcessEnd::ForMessages : processEndOf(status);
    m_load.exitCode = exitCode;
    m_load.ok = false;
    if (m_load.requestedUrl.isEmpty())
        m_load.requestedUrl = locationUrl();
    m_processEnded = true;
    endReport();
}

void WebEngineBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (m_waiting) {
        // Word of the load stopped for the one waiting: its end lets that one go.
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            sendWaiting();
        return;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        m_processEnded = false;
        ++m_loadsBegun;
        // A load of ours knows its address already; one the page started (a link, a reload)
        // gets it from the engine.
        if (!m_navigated) {
            m_load = PageLoad();
            m_load.requestedUrl = info.url().toString();
            m_asked.reset();
        }
        m_navigated = false;
        m_loadEnded = false;
        return;
    }

    // The end of the page's process was told already.
    if (m_processEnded)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        m_load.netError = PageLoad::abortedError;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_load.ok = true;
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // 4xx and 5xx arrive as a failure with the status as its code; the page shown is the
        // server's own.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            m_load.httpStatus = info.errorCode();
        else
            m_load.netError = info.errorCode() != 0 ? info.errorCode() : -2;
        m_load.errorText = info.errorString();
        break;
    }
    if (m_load.requestedUrl.isEmpty())
        m_load.requestedUrl = info.url().toString();
    endReport();
}

void WebEngineBrowser::endReport()
{
    m_busy = false;
    m_asked.reset();
    m_load.finalUrl = m_view->url().toString();
    m_load.title = m_view->title();
    m_navigated = false;
    m_loadEnded = true;
    const QString address = locationUrl();
    Q_EMIT navigationCompleted(address);
    Q_EMIT documentCompleted(address);
    Q_EMIT pageLoaded(m_load);
}

void WebEngineBrowser::startReport(const QUrl &url)
{
    m_processEnded = false;
    ++m_loadsBegun;
    m_load = PageLoad();
    m_load.requestedUrl = url.toString();
    m_navigated = true;
    m_loadEnded = false;
}

void WebEngineBrowser::onTitleChanged()
{
    // The title of a page often arrives just after the engine has reported the load.
    if (!m_loadEnded || m_view->page()->isLoading() || m_view->title() == m_load.title)
        return;
    m_load.title = m_view->title();
    Q_EMIT pageLoaded(m_load);
}

void WebEngineBrowser::onDownloadRequested(QWebEngineDownloadRequest *request)
{
    if (request->page() != m_view->page() || request->isSavePageDownload())
        return;
    // The engine asks again, under the same id, each time it resumes an interrupted download:
    // a running one goes on, and one that has ended (the user was told) stays ended.
    const quint32 id = request->id();
    if (m_endedDownloads.contains(id)) {
        request->cancel();
        return;
    }
    if (WebEngineDownload *running = m_downloads.value(id)) {
        running->resumeWith(request);
        return;
    }
    if (!m_downloadGate->take()) {
        request->cancel();
        ++m_refusedDownloads;
        static_cast<BrowserPage *>(m_view->page())
            ->showNotice(m_refusedDownloads == 1
                             ? tr("This page tried to save a file without a click in it. "
                                  "Nothing was saved.")
                             : tr("This page tried to save %1 files without a click in it. "
                                  "Nothing was saved.")
                                   .arg(m_refusedDownloads));
        return;
    }
    auto *download = new WebEngineDownload(request, this);
    m_downloads.insert(id, download);
    connect(download, &PageDownload::finished, this, [this, id, download] {
        m_downloads.remove(id);
        m_endedDownloads.insert(id);
        download->deleteLater();
    });
    Q_EMIT downloadRequested(download);
    // Nobody took it: the engine drops the request.
    if (!download->isDecided())
        download->cancel();
}

void WebEngineBrowser::onHistoryActionChanged()
{
    const bool canGoBack = m_view->page()->action(QWebEnginePage::Back)->isEnabled();
    const bool canGoForward = m_view->page()->action(QWebEnginePage::Forward)->isEnabled();
    if (canGoBack != m_canGoBack) {
        m_canGoBack = canGoBack;
        Q_EMIT commandStateChanged(NavigateBackCommand, canGoBack);
    }
    if (canGoForward != m_canGoForward) {
        m_canGoForward = canGoForward;
        Q_EMIT commandStateChanged(NavigateForwardCommand, canGoForward);
    }
}

void WebEngineBrowser::findText(const QString &text, bool backward)
{
    const QWebEnginePage::FindFlags flags =
        backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags();
    // The answer may come after this browser is gone.
    const QPointer<WebEngineBrowser> self(this);
    m_view->findText(text, flags, [self, text](const QWebEngineFindTextResult &result) {
        if (self)
            Q_EMIT self->findTextFinished(text, result.activeMatch(), result.numberOfMatches());
    });
}

void WebEngineBrowser::copySelection()
{
    m_view->triggerPageAction(QWebEnginePage::Copy);
}

bool WebEngineBrowser::hasFocus() const
{
    return ownsWidget(QApplication::focusWidget());
}

void WebEngineBrowser::readFacts(const QList<PageFact> &facts, QObject *receiver, FactsReader done)
{
    const QPointer<WebEngineBrowser> self(this);
    const QPointer<QObject> context(receiver);
    const quint64 page = m_loadsBegun;
    m_view->page()->runJavaScript(
        PageFactScript::source(facts), QWebEngineScript::ApplicationWorld,
        [self, context, page, facts, done = std::move(done)](const QVariant &answer) {
            if (self && context && self->m_loadsBegun == page)
                done(PageFacts::fromAnswer(answer, facts));
        });
}

bool WebEngineBrowser::ownsWidget(const QWidget *widget) const
{
    return widget && (widget == m_view || m_view->isAncestorOf(widget));
}

void WebEngineBrowser::onFocusChanged(QWidget *old, QWidget *now)
{
    const bool had = ownsWidget(old);
    const bool has = ownsWidget(now);
    if (has && !had)
        Q_EMIT focusGained();
    else if (had && !has)
        Q_EMIT focusLost();
}
