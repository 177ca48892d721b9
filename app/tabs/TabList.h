#pragma once

#include "TabIndex.h"

#include <array>
#include <QList>

class BrowserTab;
class LookupTab;
class QTabWidget;
class WebBrowser;

// The five tabs of a main window, in tab order, and the tab widget that shows them. The tab
// widget owns the tabs; this only names them.
class TabList final
{
public:
    using Tabs = std::array<BrowserTab *, TabCount>;

    TabList() = default;
    // everyPageOrder: the order in which a command that acts on every page goes through the
    // tabs (Print All, a site switch); servers and printers see it.
    TabList(QTabWidget *widget, const Tabs &tabs, const QList<int> &everyPageOrder);

    QTabWidget *widget() const { return m_widget; }
    // nullptr for an index outside the tab set.
    BrowserTab *tab(int index) const;
    // nullptr for the Home tab and outside the tab set.
    LookupTab *lookupTab(int index) const;
    WebBrowser *browser(int index) const;
    // The lookup tabs, in tab order.
    QList<LookupTab *> lookupTabs() const;

    // In tab order.
    QList<WebBrowser *> browsers() const;

    // Tab indexes in the order commands on every page take them.
    const QList<int> &everyPageOrder() const { return m_everyPageOrder; }

    int currentIndex() const;
    void setCurrentIndex(int index) const;

    Tabs::const_iterator begin() const { return m_tabs.begin(); }
    Tabs::const_iterator end() const { return m_tabs.end(); }

private:
    QTabWidget *m_widget = nullptr;
    Tabs m_tabs{};
    QList<int> m_everyPageOrder;
};
