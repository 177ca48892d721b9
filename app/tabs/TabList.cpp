#include "TabList.h"

#include "BrowserTab.h"
#include "LookupTab.h"

#include <QTabWidget>

TabList::TabList(QTabWidget *widget, const Tabs &tabs, const QList<int> &everyPageOrder)
    : m_widget(widget)
    , m_tabs(tabs)
    , m_everyPageOrder(everyPageOrder)
{
}

BrowserTab *TabList::tab(int index) const
{
    if (index < 0 || index >= TabCount)
        return nullptr;
    return m_tabs[static_cast<size_t>(index)];
}

LookupTab *TabList::lookupTab(int index) const
{
    return qobject_cast<LookupTab *>(tab(index));
}

QList<LookupTab *> TabList::lookupTabs() const
{
    QList<LookupTab *> found;
    for (BrowserTab *page : m_tabs) {
        if (auto *lookup = qobject_cast<LookupTab *>(page))
            found.append(lookup);
    }
    return found;
}

WebBrowser *TabList::browser(int index) const
{
    const BrowserTab *page = tab(index);
    return page ? page->browser() : nullptr;
}

QList<WebBrowser *> TabList::browsers() const
{
    QList<WebBrowser *> all;
    for (const BrowserTab *page : m_tabs)
        all.append(page->browser());
    return all;
}

int TabList::currentIndex() const
{
    return m_widget->currentIndex();
}

void TabList::setCurrentIndex(int index) const
{
    m_widget->setCurrentIndex(index);
}
