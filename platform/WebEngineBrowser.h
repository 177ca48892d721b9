#pragma once

#include "WebBrowser.h"

#include <functional>
#include <memory>
#include <optional>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>

class QPrinter;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;
class DownloadGate;
class WebEngineDownload;

// A WebBrowser over QWebEngineView. All browsers of the program share one profile, so the
// pages of one site share a renderer and the user's cookies.
class WebEngineBrowser final : public WebBrowser
{
    Q_OBJECT

public:
    explicit WebEngineBrowser(QWidget *parentWidget, QWebEngineProfile *profile = nullptr);
    ~WebEngineBrowser() override;

    static QWebEngineProfile *sharedProfile();

    // Where printing without a dialog goes; by default the system's default printer, none
    // when no printer is installed. Tests print to PDF files through it.
    using DefaultPrinterFactory = std::function<QPrinter *()>;
    static void setDefaultPrinterFactory(DefaultPrinterFactory factory);

    // A local page, by its path, whose scripts may run: the program's own. Scripts of every
    // other local page stay off.
    void trustLocalPage(const QString &path);

    QWidget *widget() const override;
    void navigate(const QString &address) override;
    void navigatePost(const QString &address, const QByteArray &postData) override;
    void goBack() override;
    void goForward() override;
    void stop() override;
    void refresh() override;
    void print(PrintOption option) override;
    QString locationUrl() const override;
    QString requestedUrl() const override;
    QString locationName() const override;
    QString pageTitle() const override;
    bool busy() const override;
    void findText(const QString &text, bool backward) override;
    void copySelection() override;
    bool hasFocus() const override;
    void readFacts(const QList<PageFact> &facts, QObject *receiver, FactsReader done) override;

private:
    void load(const QWebEngineHttpRequest &request);
    void onLoadStarted();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void endReport();
    void send(const QWebEngineHttpRequest &request);
    void sendWaiting();
    void forgetWaiting();
    void onTitleChanged();
    void startReport(const QUrl &url);
    void onHistoryActionChanged();
    void onDownloadRequested(QWebEngineDownloadRequest *request);
    void onFocusChanged(QWidget *old, QWidget *now);
    bool ownsWidget(const QWidget *widget) const;
    void startPrint(QPrinter *printer);

    QWebEngineView *m_view;
    bool m_busy = false;
    // The load in progress, then the one that ended last.
    PageLoad m_load;
    bool m_loadEnded = false;
    // The page's process ended since the last load began: that end was reported.
    bool m_processEnded = false;
    bool m_navigated = false;
    // Counts the loads begun, so that facts read from a page are not taken for its successor's.
    quint64 m_loadsBegun = 0;
    // The load of ours in progress, to be asked for again by a refresh; none when the page
    // itself started the load, or once it has ended.
    std::optional<QWebEngineHttpRequest> m_asked;
    // A load asked for while the engine was loading: it waits until the engine has reported
    // the end of the one stopped for it.
    std::optional<QWebEngineHttpRequest> m_waiting;
    QTimer *m_stopWatch;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    QPrinter *m_printer = nullptr;
    std::unique_ptr<QPrinter> m_finishedPrinter;
    // Downloads of this page that have not ended, by the engine's id, and those that have.
    QHash<quint32, QPointer<WebEngineDownload>> m_downloads;
    QSet<quint32> m_endedDownloads;
    DownloadGate *m_downloadGate;
    // Files the page on screen tried to save on its own.
    int m_refusedDownloads = 0;
};
