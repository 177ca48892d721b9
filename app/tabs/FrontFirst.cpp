#include "FrontFirst.h"

#include "WebBrowser.h"

#include <algorithm>
#include <utility>

namespace {
// Measured on heavy pages (docs/benchmarks.md, "A core for each page"): on 2 and 3 cores the
// pages started beside the front one cost it 9-51 %, from 4 cores on 2 % at most.
constexpr int coresForPagesBeside = 4;
} // namespace

FrontFirst::Release FrontFirst::releaseFor(int cores)
{
    return cores >= coresForPagesBeside ? Release::WhenFrontHasBegun : Release::WhenFrontIsIn;
}

FrontFirst::FrontFirst(QList<WebBrowser *> browsers, Release release, int graceMs, QObject *parent)
    : QObject(parent)
    , m_browsers(std::move(browsers))
    , m_release(release)
{
    m_grace.setSingleShot(true);
    m_grace.setInterval(graceMs);
    connect(&m_grace, &QTimer::timeout, this, &FrontFirst::startHeld);
}

FrontFirst::Lookup::Lookup(FrontFirst &pages, int frontTab, int lastTab)
    : m_pages(pages)
{
    m_pages.begin(frontTab, lastTab);
}

FrontFirst::Lookup::~Lookup()
{
    m_pages.end();
}

void FrontFirst::begin(int frontTab, int lastTab)
{
    // Pages still held from a lookup before wait for this one's front page instead.
    stopWatching();
    m_front = frontTab;
    m_lastTab = lastTab == frontTab ? -1 : lastTab;
    m_inLookup = true;
    m_frontStarted = false;
}

void FrontFirst::end()
{
    m_inLookup = false;
    if (m_held.isEmpty())
        return;
    WebBrowser *front = m_browsers.value(m_front);
    if (!m_frontStarted || !front) {
        startHeld();
        return;
    }
    // Any end counts, a failed page too: the user sees it, the others may go.
    m_frontWatch = connect(front, &WebBrowser::documentCompleted, this, &FrontFirst::startHeld);
    if (m_release == Release::WhenFrontHasBegun) {
        m_frontBegunWatch =
            connect(front, &WebBrowser::loadCommitted, this, &FrontFirst::startHeld);
    }
    m_grace.start();
}

void FrontFirst::startHeld()
{
    stopWatching();
    if (!isWaiting(m_lastTab) || m_held.size() == 1) {
        startAll();
        return;
    }
    // The others start now; the last tab's page stays held until they are in, or until the
    // grace time has passed once more.
    QList<Held> others;
    for (Held &page : std::exchange(m_held, {}))
        (page.tab == m_lastTab ? m_held : others).append(std::move(page));
    for (const Held &page : others) {
        if (WebBrowser *browser = m_browsers.value(page.tab)) {
            ++m_heldLoading;
            m_heldWatches << connect(browser, &WebBrowser::documentCompleted, this,
                                     &FrontFirst::onHeldPageIn, Qt::SingleShotConnection);
        }
    }
    m_grace.start();
    for (const Held &page : others)
        page.start();
}

void FrontFirst::onHeldPageIn()
{
    if (--m_heldLoading <= 0)
        startAll();
}

void FrontFirst::load(int tab, const QString &address, Start start)
{
    take(tab);
    if (m_inLookup && tab != m_front) {
        m_held.append({tab, address, std::move(start)});
        return;
    }
    if (m_inLookup)
        m_frontStarted = true;
    start();
}

void FrontFirst::bringToFront(int tab)
{
    if (const Start start = take(tab)) {
        start();
        if (m_held.isEmpty())
            Q_EMIT allStarted();
    }
}

void FrontFirst::startAll()
{
    stopWatching();
    // A start may hold nothing new, but it may reach back here; the list is taken first.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &page : held)
        page.start();
    if (!held.isEmpty() && m_held.isEmpty())
        Q_EMIT allStarted();
}

QString FrontFirst::heldAddress(int tab) const
{
    for (const Held &page : m_held) {
        if (page.tab == tab)
            return page.address;
    }
    return {};
}

void FrontFirst::refresh(int tab)
{
    if (isWaiting(tab))
        return;
    if (WebBrowser *browser = m_browsers.value(tab))
        browser->refresh();
}

bool FrontFirst::isWaiting(int tab) const
{
    return std::any_of(m_held.cbegin(), m_held.cend(),
                       [tab](const Held &page) { return page.tab == tab; });
}

void FrontFirst::stopWatching()
{
    m_grace.stop();
    disconnect(m_frontWatch);
    m_frontWatch = {};
    disconnect(m_frontBegunWatch);
    m_frontBegunWatch = {};
    for (const QMetaObject::Connection &watch : std::exchange(m_heldWatches, {}))
        disconnect(watch);
    m_heldLoading = 0;
}

FrontFirst::Start FrontFirst::take(int tab)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held.at(i).tab == tab)
            return m_held.takeAt(i).start;
    }
    return {};
}
