#pragma once

#include "NavigationCommand.h"

#include <QList>
#include <QObject>

class LookupPages;
struct MainMenuActions;
class QLineEdit;
class QPushButton;
class TabList;
class WebBrowser;

// The navigation commands of the tab toolbars and the menus, the Home tab's address bar and
// the browser events that keep their state.
class Navigation final : public QObject
{
    Q_OBJECT

public:
    Navigation(const TabList &tabs, const MainMenuActions &menus, LookupPages &pages,
               QObject *parent = nullptr);

    void onNavigateCommand(NavigationCommand command);
    void refreshBrowser(WebBrowser *browser);
    void reloadCurrentTab();
    void printBrowser(WebBrowser *browser, bool prompt);
    void printCurrentTab();
    void printAll();
    void go();
    // Shows address in the Home tab and brings that tab to the front.
    void openInHomeTab(const QString &address);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tab indexes whose pages Print All has still to print, in order.
    QList<int> m_printQueue;
    QMetaObject::Connection m_printerMissing;
    // The user has typed in the address box since last leaving it or going.
    bool m_addressTyped = false;

    void connectBrowserEvents();
    void printNextOfAll();
    void onPrinterMissing();

    const TabList &m_tabs;
    const MainMenuActions &m_menus;
    QLineEdit *m_addressEdit;
    QPushButton *m_goButton;
    LookupPages &m_pages;
};
