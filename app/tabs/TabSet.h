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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyCaptions(int index);

    MainControls &m_controls;
    MainState &m_state;
    SiteSelection &m_sites;
};
