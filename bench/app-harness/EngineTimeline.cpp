#include "EngineTimeline.h"

#include "BenchReport.h"
#include "MainWindow.h"
#include "VersionCheck.h"
#include "WebBrowser.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
QWebEnginePage *pageOf(WebBrowser *browser)
{
    auto *view = browser ? qobject_cast<QWebEngineView *>(browser->widget()) : nullptr;
    return view ? view->page() : nullptr;
}
} // namespace

EngineTimeline::EngineTimeline(MainWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    watchPages();
}

void EngineTimeline::watchPages()
{
    static const char *const names[TabCount] = {"seller", "bidder", "feedback", "left", "home"};
    for (int tab = 0; tab < TabCount; ++tab)
        watch(pageOf(m_window->tabs().browser(tab)), QLatin1String(names[tab]));
    watch(pageOf(m_window->findChild<VersionCheck *>()->newInstallBrowser()),
          QStringLiteral("newinstall"));
}

void EngineTimeline::watch(QWebEnginePage *page, const QString &name)
{
    if (!page || m_watched.contains(page))
        return;
    m_watched.insert(page);
    connect(page, &QWebEnginePage::loadStarted, this, [this, page, name] {
        mark(name + QStringLiteral(" start ") + page->requestedUrl().host());
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this, page, name](bool ok) {
        mark(name + (ok ? QStringLiteral(" end ") : QStringLiteral(" fail ")) + page->url().host());
    });
    // The answer has begun to arrive: the held pages may go now on a machine with cores to
    // spare.
    connect(page, &QWebEnginePage::urlChanged, this,
            [this, name] { mark(name + QStringLiteral(" answer begins")); });
    connect(page, &QWebEnginePage::renderProcessPidChanged, this, [this, name](qint64 pid) {
        mark(name + QStringLiteral(" renderer ") + QString::number(pid));
    });
}

void EngineTimeline::mark(const QString &what)
{
    BenchReport::line(QStringLiteral("trace"),
                      QString::number(BenchReport::msSinceLaunch(), 'f', 1) + QLatin1Char('|') +
                          what);
}
