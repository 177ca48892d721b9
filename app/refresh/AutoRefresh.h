#pragma once

#include <functional>
#include <QObject>
#include <QStringList>

struct MainMenuActions;
class QAction;
class QLabel;
class QTimer;
class QWidget;
class SettingsStore;
class StatusPanels;

// Reloads the Seller, Bidder and Home tabs at the period chosen in the Options menu, the
// pop-up of the auto-refresh label or the Refresh button's drop-down.
class AutoRefresh final : public QObject
{
    Q_OBJECT

public:
    // Loads a tab's page again, the one it was last asked for.
    using RefreshTab = std::function<void(int tab)>;

    AutoRefresh(QAction *refreshButton, const MainMenuActions &menus, QLabel *refreshStateLabel,
                StatusPanels *statusPanels, SettingsStore &settings, QWidget *window,
                RefreshTab refreshTab, QObject *parent = nullptr);

    // Whether the user asked never to be warned again before the first period; read once
    // at load.
    void readWarningChoice();
    bool refreshWarningOff() const { return m_warningOff; }

    // Choice of a row of the period table (0 is Off), from the Options item or the pop-up item.
    void onOptionsItemClicked(int row);
    void onPopupItemClicked(int row);
    void setPeriod(QAction *optionsItem, QAction *popupItem, int intervalMs);
    void onRefreshTick();
    // Every caption the Refresh button of the main toolbar may show.
    static QStringList buttonCaptions();

    // Ticks every 5 s while a period is chosen.
    QTimer *timer() const { return m_refreshTimer; }
    int ticksPerRefresh() const { return m_ticksPerRefresh; }
    int ticksSinceRefresh() const { return m_ticksSinceRefresh; }

private:
    void applyChoice(int row);

    QAction *m_refreshButton;
    const MainMenuActions &m_menus;
    QLabel *m_refreshStateLabel;
    QTimer *m_refreshTimer;
    StatusPanels *m_statusPanels;
    SettingsStore &m_settings;
    QWidget *m_window;
    RefreshTab m_refreshTab;
    bool m_warningOff = false;
    bool m_warned = false;
    qint16 m_ticksPerRefresh = 0;
    // Kept across choices, so a shorter period may refresh at its first tick.
    qint16 m_ticksSinceRefresh = 0;
};
