#pragma once

#include <QList>
#include <QObject>

struct MainMenuActions;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
class LookupPages;
class StatusPanels;
class TabList;

// What a change of the tab in front changes: status text, menu captions, access letters,
// the visible loading marker and the tab order.
class TabSet final : public QObject
{
    Q_OBJECT

public:
    TabSet(const TabList &tabs, const MainMenuActions &menus, QComboBox *userIdBox,
           StatusPanels *statusPanels, LookupPages &pages, QObject *parent = nullptr);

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

    const TabList &m_tabs;
    const MainMenuActions &m_menus;
    QComboBox *m_userIdBox;
    QLineEdit *m_addressEdit;
    QPushButton *m_goButton;
    StatusPanels *m_statusPanels;
    LookupPages &m_pages;
};
