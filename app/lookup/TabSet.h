#pragma once

#include <QList>
#include <QObject>

struct MainControls;
class QWidget;
class SiteSelection;

// What a change of the tab in front changes: status text, menu captions, access letters,
// the visible loading marker and the tab order.
class TabSet final : public QObject
{
    Q_OBJECT

public:
    TabSet(MainControls &controls, SiteSelection &sites, QObject *parent = nullptr);

    void onTabChanged();
    void setNavigateCaptions(int tab);
    void hideMarkers();
    void updateTabStops();
    // Tab and Shift+Tab: the user-ID box, the tab bar, the front page's controls left to
    // right, then its browser, round again; never into another page. False when the focus
    // is outside that chain.
    bool moveFocus(bool forward);

private:
    void applyCaptions(int index);
    QList<QWidget *> focusChain() const;

    MainControls &m_controls;
    SiteSelection &m_sites;
};
