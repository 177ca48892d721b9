#pragma once

#include "SiteBackoff.h"

#include <functional>
#include <QList>
#include <QObject>
#include <QStringList>

struct MainMenuActions;
class LookupTab;
class QAction;
class QLabel;
class QTimer;
class QWidget;
class SettingsStore;
class StatusPanels;

// Reloads the Seller, Bidder and Home tabs at the period chosen in the Options menu, the
// pop-up of the auto-refresh label or the Refresh button's drop-down. It asks a site for
// nothing while the site's back-off holds after the lookup tabs' pages met its rate wall, a
// check, a captcha or the daily limit, says so in its label and the status bar, and goes on by
// itself once the wait has passed.
class AutoRefresh final : public QObject
{
    Q_OBJECT

public:
    // Loads a tab's page again, the one it was last asked for.
    using RefreshTab = std::function<void(int tab)>;

    // lookupTabs: whose pages tell when a site turns requests away.
    AutoRefresh(QAction *refreshButton, const MainMenuActions &menus, QLabel *refreshStateLabel,
                StatusPanels *statusPanels, SettingsStore &settings, QWidget *window,
                const QList<LookupTab *> &lookupTabs, RefreshTab refreshTab,
                QObject *parent = nullptr);

    // Whether the user asked never to be warned again before the first period; read once
    // at load.
    void readWarningChoice();
    bool refreshWarningOff() const { return m_warningOff; }

    // Choice of a row of the period table (0 is Off), from the Options item or the pop-up item.
    // Choosing the period in force again changes nothing.
    void onOptionsItemClicked(int row);
    void onPopupItemClicked(int row);
    void onRefreshTick();
    // Every caption the Refresh button of the main toolbar may show.
    static QStringList buttonCaptions();

    // Ticks every 5 s while a period is chosen.
    QTimer *timer() const { return m_refreshTimer; }
    int ticksPerRefresh() const { return m_ticksPerRefresh; }
    int ticksSinceRefresh() const { return m_ticksSinceRefresh; }
    // The clock of the back-off.
    void setClock(SiteBackoff::Clock clock);

private:
    void applyChoice(int row);
    void setPeriod(int row);
    // The menus' radio marks show the period in force.
    void showInMenus();
    // The site of a lookup tab's page whose back-off holds; empty when none does.
    QString waitingSite() const;
    // The label and the status bar say whether the refresh runs or waits, and why.
    void showState();

    QAction *m_refreshButton;
    const MainMenuActions &m_menus;
    QLabel *m_refreshStateLabel;
    QTimer *m_refreshTimer;
    StatusPanels *m_statusPanels;
    SettingsStore &m_settings;
    QWidget *m_window;
    QList<LookupTab *> m_lookupTabs;
    RefreshTab m_refreshTab;
    SiteBackoff::Clock m_clock;
    SiteBackoff m_backoff;
    // The period in force, a row of the period table.
    int m_row = 0;
    // The pop-up marks no period until one is chosen; the Options menu starts at Off.
    bool m_popupMarked = false;
    // The chosen period's caption, shown while the refresh runs.
    QString m_caption;
    bool m_warningOff = false;
    bool m_warned = false;
    qint16 m_ticksPerRefresh = 0;
    // Kept across choices, so a shorter period may refresh at its first tick.
    qint16 m_ticksSinceRefresh = 0;
};
