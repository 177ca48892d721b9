#pragma once

#include "TabIndex.h"

#include <array>
#include <QList>

class BrowserTab;
class QTabWidget;
class WebBrowser;

// The five tabs of a main window, in tab order, and the tab widget that shows them. The tab
// widget owns the tabs; this only names them.
class TabList final
{
public:
    using Tabs = std::array<BrowserTab *, TabCount>;

    TabList() = default;
    TabList(QTabWidget *widget, const Tabs &tabs);

    QTabWidget *widget() const { return m_widget; }
    // nullptr for an index outside the tab set.
    BrowserTab *tab(int index) const;
    WebBrowser *browser(int index) const;

    // In tab order.
    QList<WebBrowser *> browsers() const;

    int currentIndex() const;
    void setCurrentIndex(int index) const;

    Tabs::const_iterator begin() const { return m_tabs.begin(); }
    Tabs::const_iterator end() const { return m_tabs.end(); }

private:
    QTabWidget *m_widget = nullptr;
    Tabs m_tabs{};
};
