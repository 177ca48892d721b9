#pragma once

#include <QList>
#include <QObject>

struct MainControls;
struct MainState;
class QWidget;
class SiteSelection;

// What a change of the tab in front changes: status text, menu captions, access letters,
// the visible loading marker and the tab order.
class TabSet final : public QObject
{
    Q_OBJECT

public:
    TabSet(MainControls &controls, MainState &state, SiteSelection &sites,
           QObject *parent = nullptr);

    // The tab index of a key the window keeps for the tab in front ("Seller" … "Home"), -1 for
    // none.
    static int indexOfKey(const QString &key);

    void onTabChanged();
    void setNavigateCaptions(const QString &tab);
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
    MainState &m_state;
    SiteSelection &m_sites;
};
