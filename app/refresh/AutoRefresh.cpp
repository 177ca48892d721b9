/*
 * Runs a repeating timer that counts ticks and, when enough have passed for the chosen period,
 * reloads the Seller, Bidder and Home tabs. A click in either menu goes through applyChoice() to
 * setPeriod(), which restarts or stops the timer. Page outcomes from the lookup tabs feed a
 * back-off per site, and a tick that falls due while one of their sites waits reloads nothing.
 * Label, status bar and menu marks are redrawn from the same members, so these must be set before
 * showState() or showInMenus() is called.
 */
#include "AutoRefresh.h"

#include "LookupTab.h"
#include "MainMenuActions.h"
#include "RefreshWarning.h"
#include "SettingsStore.h"
#include "StatusPanels.h"
#include "TabList.h"
#include "WebBrowser.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <utility>

namespace {
// A period is interval times ticks: the 15-minute row is 60000 ms × 15 = 900000 ms. The row number
// also indexes both menus' item arrays, so all three must keep the same order.
struct Period
{
    const char *buttonCaption;
    int intervalMs;
    qint16 ticksPerRefresh;
};

// In menu order; the first row is Off.
const Period periods[] = {
    {QT_TRANSLATE_NOOP("AutoRefresh", "Refresh  "), 0, 0},
    {QT_TRANSLATE_NOOP("AutoRefresh", "10 Secs. "), 10000, 1},
    {QT_TRANSLATE_NOOP("AutoRefresh", "30 Secs. "), 30000, 1},
    {QT_TRANSLATE_NOOP("AutoRefresh", "1 Min.   "), 60000, 1},
    {QT_TRANSLATE_NOOP("AutoRefresh", "5 Min.  "), 60000, 5},
    {QT_TRANSLATE_NOOP("AutoRefresh", "15 Min. "), 60000, 15},
    {QT_TRANSLATE_NOOP("AutoRefresh", "30 Min. "), 60000, 30},
    {QT_TRANSLATE_NOOP("AutoRefresh", "Hourly  "), 60000, 60},
};
} // namespace

// Menus and settings are held by reference and must outlive this object.
AutoRefresh::AutoRefresh(QAction *refreshButton, const MainMenuActions &menus,
                         QLabel *refreshStateLabel, StatusPanels *statusPanels,
                         SettingsStore &settings, QWidget *window,
                         const QList<LookupTab *> &lookupTabs, RefreshTab refreshTab,
                         QObject *parent)
    : QObject(parent)
    , m_refreshButton(refreshButton)
    , m_menus(menus)
    , m_refreshStateLabel(refreshStateLabel)
    , m_refreshTimer(new QTimer(this))
    , m_statusPanels(statusPanels)
    , m_settings(settings)
    , m_window(window)
    , m_lookupTabs(lookupTabs)
    , m_refreshTab(std::move(refreshTab))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_backoff([this] { return m_clock(); })
{
    for (const LookupTab *tab : m_lookupTabs) {
        connect(tab, &LookupTab::outcomeChanged, this, [this, tab] {
            const PageReading &reading = tab->reading();
            if (reading.target.siteKey.isEmpty())
                return;
            // Recorded before the state is shown, so the label tells of a new wait at once and not
            // at the next tick.
            m_backoff.onPageEnded(reading.target.siteKey, reading.verdict.outcome);
            showState();
        });
    }
    const MainMenuActions &m = m_menus;
    for (int row = 0; row < static_cast<int>(std::size(periods)); ++row) {
        const auto slot = static_cast<size_t>(row);
        connect(m.optionsRefreshItems[slot], &QAction::triggered, this,
                [this, row] { onOptionsItemClicked(row); });
        connect(m.autoRefreshItems[slot], &QAction::triggered, this,
                [this, row] { onPopupItemClicked(row); });
    }
    showInMenus();
    m_refreshTimer->setObjectName(QStringLiteral("timRefresh"));
    // Only a starting value: setPeriod() puts in the chosen row's interval before it starts the
    // timer.
    m_refreshTimer->setInterval(5000);
    connect(m_refreshTimer, &QTimer::timeout, this, &AutoRefresh::onRefreshTick);
    connect(m_refreshStateLabel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                m_menus.autoRefreshMenu->popup(m_refreshStateLabel->mapToGlobal(pos));
            });
}

void AutoRefresh::onOptionsItemClicked(int row)
{
    // Qt moved the mark before telling of the click; the period in force decides.
    showInMenus();
    if (row != m_row)
        applyChoice(row);
}

// Unlike the Options menu, the pop-up accepts Off as a first choice: row equals m_row (both 0),
// but nothing is marked yet, so the choice is applied.
void AutoRefresh::onPopupItemClicked(int row)
{
    showInMenus();
    if (!m_popupMarked || row != m_row)
        applyChoice(row);
}

void AutoRefresh::showInMenus()
{
    const MainMenuActions &m = m_menus;
    // setChecked() does not emit triggered(), so setting the marks here cannot call the click
    // handlers again.
    for (size_t i = 0; i < m.optionsRefreshItems.size(); ++i) {
        const bool current = static_cast<int>(i) == m_row;
        m.optionsRefreshItems[i]->setChecked(current);
        m.autoRefreshItems[i]->setChecked(current && m_popupMarked);
    }
}

void AutoRefresh::applyChoice(int row)
{
    const Period &period = periods[row];
    m_refreshButton->setText(tr(period.buttonCaption));
    // Off keeps the former count, which no tick reads while the timer is stopped; a count of 0
    // would make every tick due.
    if (row != 0)
        m_ticksPerRefresh = period.ticksPerRefresh;
    setPeriod(row);
}

void AutoRefresh::readWarningChoice()
{
    m_warningOff = m_settings.read(QStringLiteral("Main"), QStringLiteral("RefreshWarning")) ==
                   QLatin1String("Y");
}

void AutoRefresh::setPeriod(int row)
{
    // The dialog blocks here until it is closed, and its result is not looked at: the period is
    // set however the user leaves it. The first choice brings it up even when that is Off.
    if (!m_warningOff && !m_warned) {
        RefreshWarning warning(m_settings, m_window);
        warning.exec();
        m_warned = true;
    }
    m_refreshTimer->stop();
    m_row = row;
    m_popupMarked = true;
    showInMenus();

    const auto slot = static_cast<size_t>(row);
    m_caption = m_menus.autoRefreshItems[slot]->text();
    if (row != 0) {
        m_refreshTimer->setInterval(periods[row].intervalMs);
        m_refreshTimer->start();
    }
    showState();
}

void AutoRefresh::setClock(SiteBackoff::Clock clock)
{
    // The back-off calls m_clock anew each time it needs the time, so a clock set here reaches it
    // too. It must not be empty.
    m_clock = std::move(clock);
}

// Goes by the page each tab has now; the first match in tab order wins. One waiting site holds
// back all three reloads.
QString AutoRefresh::waitingSite() const
{
    for (const LookupTab *tab : m_lookupTabs) {
        const QString &site = tab->reading().target.siteKey;
        if (!site.isEmpty() && m_backoff.isWaiting(site))
            return site;
    }
    return {};
}

void AutoRefresh::showState()
{
    // Before any period is chosen the label keeps its design-time text.
    if (m_caption.isEmpty())
        return;
    // A stopped timer means Off: the status panel is cleared and the label shows Off's own
    // caption.
    if (!m_refreshTimer->isActive()) {
        m_statusPanels->setPanelText(2, QString());
        m_refreshStateLabel->setText(m_caption);
        return;
    }
    const QString site = waitingSite();
    if (site.isEmpty()) {
        m_statusPanels->setPanelText(2, tr("Refreshing ") + m_caption + QStringLiteral("      "));
        m_refreshStateLabel->setText(m_caption);
        return;
    }
    const bool daily = m_backoff.reason(site) == SiteBackoff::Reason::DailyLimit;
    const QString why = daily ? tr("the marketplace's limit for today is reached")
                              : tr("the marketplace is turning requests away");
    // The label gives only the reason; the time the wait ends goes to the status bar.
    m_refreshStateLabel->setText(tr("paused: %1").arg(why));
    m_statusPanels->setPanelText(
        2,
        tr("Auto-refresh waits until %1: %2")
            .arg(QLocale().toString(m_backoff.waitsUntil(site).time(), QLocale::ShortFormat), why));
}

QStringList AutoRefresh::buttonCaptions()
{
    QStringList captions;
    for (const Period &period : periods)
        captions.append(tr(period.buttonCaption));
    return captions;
}

void AutoRefresh::onRefreshTick()
{
    // Counted even while a site waits, and not reset by a new choice. After 20 ticks of the
    // 30-minute period, a change to 5 minutes makes the next tick the 21st, which is past 5, so it
    // refreshes.
    ++m_ticksSinceRefresh;
    // The end of a wait sends no signal here; redrawing at each tick is what takes the paused text
    // away.
    showState();
    if (m_ticksSinceRefresh < m_ticksPerRefresh)
        return;
    // The refresh is due, but the site turned the program away: it asks nothing on its own
    // until the wait has passed, and then at once.
    if (!waitingSite().isEmpty())
        return;
    for (int tab : {SellerTab, BidderTab, HomeTab})
        m_refreshTab(tab);
    // Reached only after a reload, so a refresh held back by a wait stays due.
    m_ticksSinceRefresh = 0;
}
