#include "BareWindow.h"

#include "BenchReport.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

BareWindow::BareWindow(int viewCount, QWebEngineProfile *profile, QWidget *parent)
    : QTabWidget(parent)
{
    for (int i = 0; i < viewCount; ++i) {
        auto *view = new QWebEngineView(this);
        if (profile)
            view->setPage(new QWebEnginePage(profile, view));
        connect(view, &QWebEngineView::loadFinished, this, &BareWindow::onLoadFinished);
        addTab(view, QString::number(i + 1));
        m_views.append(view);
    }
    resize(800, 600);
}

void BareWindow::loadAll(const QStringList &addresses, const std::function<void()> &done)
{
    m_done = done;
    // One address goes to every view; a list goes to the first views, one each.
    const int count =
        addresses.size() == 1 ? int(m_views.size()) : int(qMin(addresses.size(), m_views.size()));
    m_pending = count;
    m_roundStart = BenchReport::nowMs();
    for (int i = 0; i < count; ++i) {
        const QString &address = addresses.at(i % addresses.size());
        // "-": this view keeps its page.
        if (address == QLatin1String("-")) {
            --m_pending;
            continue;
        }
        m_views.at(i)->load(address.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(address)
                                                                 : QUrl(address));
    }
}

void BareWindow::keepFocusOut()
{
    setFocusPolicy(Qt::NoFocus);
    for (QWebEngineView *view : std::as_const(m_views))
        view->setFocusPolicy(Qt::NoFocus);
}

void BareWindow::onLoadFinished()
{
    if (m_pending > 0)
        BenchReport::line(QStringLiteral("view_done"),
                          QString::number(BenchReport::nowMs() - m_roundStart));
    // A view of this round finished; views outside the round stay idle.
    if (m_pending <= 0 || --m_pending > 0 || !m_done)
        return;
    // The callback may start the next round, which sets a new one.
    const std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    done();
}
