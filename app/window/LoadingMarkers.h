#pragma once

#include "MarkerState.h"

#include <array>
#include <QObject>

class FrontFirst;
class QWidget;
class QTimer;
class StatusPanels;
class TabList;

// The blinking loading markers of the five tabs, the loading text in the status bar and the
// window caption, all refreshed by one timer tick.
class LoadingMarkers final : public QObject
{
    Q_OBJECT

public:
    // A page held back for the tab in front counts as loading.
    LoadingMarkers(const TabList &tabs, StatusPanels *statusPanels, QWidget &window,
                   const FrontFirst &frontFirst, QObject *parent = nullptr);

    void updateMarkers();
    // The tick that blinks the markers; the window starts it once loaded.
    QTimer *timer() const { return m_markerTimer; }

    static QString loadingTooltip();
    static QString idleTooltip();
    static QString pictureResource(MarkerState::Picture picture);

private:
    const TabList &m_tabs;
    QTimer *m_markerTimer;
    StatusPanels *m_statusPanels;
    QWidget &m_window;
    const FrontFirst &m_frontFirst;
    // By tab index: the loading flag and blink phase of each tab.
    std::array<MarkerState::Marker, 5> m_markers{};
};
