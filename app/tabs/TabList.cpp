#include "TabList.h"

#include "BrowserTab.h"

#include <QTabWidget>

TabList::TabList(QTabWidget *widget, const Tabs &tabs)
    : m_widget(widget)
    , m_tabs(tabs)
{
}

BrowserTab *TabList::tab(int index) const
{
    if (index < 0 || index >= TabCount)
        return nullptr;
    return m_tabs[static_cast<size_t>(index)];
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
