#include "AutoRefresh.h"

#include "MainControls.h"
#include "RefreshWarning.h"
#include "SettingsStore.h"
#include "StatusPanels.h"
#include "WebBrowser.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <utility>

namespace {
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

AutoRefresh::AutoRefresh(MainControls &controls, SettingsStore &settings, QWidget *window,
                         RefreshTab refreshTab, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_settings(settings)
    , m_window(window)
    , m_refreshTab(std::move(refreshTab))
{
    const MainMenuActions &m = m_controls.menus;
    for (int row = 0; row < static_cast<int>(std::size(periods)); ++row) {
        const auto slot = static_cast<size_t>(row);
        // A click toggles the item's check mark; the handler decides on the mark it had.
        connect(m.optionsRefreshItems[slot], &QAction::triggered, this,
                [this, row, slot](bool checked) {
                    m_controls.menus.optionsRefreshItems[slot]->setChecked(!checked);
                    onOptionsItemClicked(row);
                });
        connect(m.autoRefreshItems[slot], &QAction::triggered, this,
                [this, row, slot](bool checked) {
                    m_controls.menus.autoRefreshItems[slot]->setChecked(!checked);
                    onPopupItemClicked(row);
                });
    }
    connect(m_controls.refreshTimer, &QTimer::timeout, this, &AutoRefresh::onRefreshTick);
    connect(m_controls.refreshStateLabel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                m_controls.menus.autoRefreshMenu->popup(
                    m_controls.refreshStateLabel->mapToGlobal(pos));
            });
}

void AutoRefresh::onOptionsItemClicked(int row)
{
    if (m_controls.menus.optionsRefreshItems[static_cast<size_t>(row)]->isChecked())
        return;
    applyChoice(row);
}

void AutoRefresh::onPopupItemClicked(int row)
{
    if (m_controls.menus.autoRefreshItems[static_cast<size_t>(row)]->isChecked())
        return;
    applyChoice(row);
}

void AutoRefresh::applyChoice(int row)
{
    const Period &period = periods[row];
    if (QAction *button = m_controls.mainToolbar->findChild<QAction *>(QStringLiteral("Refresh"),
                                                                       Qt::FindDirectChildrenOnly))
        button->setText(tr(period.buttonCaption));
    if (row != 0)
        m_ticksPerRefresh = period.ticksPerRefresh;
    const auto slot = static_cast<size_t>(row);
    setPeriod(m_controls.menus.optionsRefreshItems[slot], m_controls.menus.autoRefreshItems[slot],
              period.intervalMs);
}

void AutoRefresh::readWarningChoice()
{
    m_warningOff = m_settings.read(QStringLiteral("Main"), QStringLiteral("RefreshWarning")) ==
                   QLatin1String("Y");
}

void AutoRefresh::setPeriod(QAction *optionsItem, QAction *popupItem, int intervalMs)
{
    if (!m_warningOff && !m_warned) {
        RefreshWarning warning(m_settings, m_window);
        warning.exec();
        m_warned = true;
    }
    m_controls.refreshTimer->stop();
    const MainMenuActions &m = m_controls.menus;
    for (size_t i = 0; i < m.optionsRefreshItems.size(); ++i) {
        m.optionsRefreshItems[i]->setChecked(false);
        m.autoRefreshItems[i]->setChecked(false);
    }
    optionsItem->setChecked(true);
    popupItem->setChecked(true);

    const QString caption = popupItem->text();
    if (optionsItem->objectName() != QLatin1String("mnuOptionsRefreshNever")) {
        m_controls.refreshTimer->setInterval(intervalMs);
        m_controls.refreshTimer->start();
        m_controls.statusPanels->setPanelText(2, tr("Refreshing ") + caption +
                                                     QStringLiteral("      "));
    } else {
        m_controls.statusPanels->setPanelText(2, QString());
    }
    m_controls.refreshStateLabel->setText(caption);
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
    ++m_ticksSinceRefresh;
    if (m_ticksSinceRefresh < m_ticksPerRefresh)
        return;
    for (int tab : {SellerTab, BidderTab, HomeTab})
        m_refreshTab(tab);
    m_ticksSinceRefresh = 0;
}
