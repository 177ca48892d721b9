#pragma once

#include <QObject>

struct MainControls;
struct MainState;
class SiteSelection;

// What a change of the tab in front changes: status text, menu captions, access letters,
// the visible loading marker and the tab order.
class TabSet final : public QObject
{
    Q_OBJECT

public:
    TabSet(MainControls &controls, MainState &state, SiteSelection &sites,
           QObject *parent = nullptr);

    void onTabChanged();
    void setNavigateCaptions(const QString &tab);
    void hideMarkers();
    void updateTabStops();

private:
    void applyCaptions(int index);
    // Tab walks the front page's controls left to right, then its browser, and never
    // reaches another page.
    void orderFrontTab();

    MainControls &m_controls;
    MainState &m_state;
    SiteSelection &m_sites;
};
