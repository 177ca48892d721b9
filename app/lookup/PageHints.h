#pragma once

#include "PageOutcome.h"
#include "TabList.h"

#include <array>
#include <QList>
#include <QObject>

class LookupPages;
class SiteSelection;

// Reads how each lookup tab's page ended, from the load and from what its page shows, and says
// so in that tab's hint bar, with the actions that help: the other page set, the page in the
// Home tab, or another try.
class PageHints final : public QObject
{
    Q_OBJECT

public:
    PageHints(const TabList &tabs, LookupPages &pages, SiteSelection &sites,
              QObject *parent = nullptr);

private:
    enum class Action
    {
        None,
        UseTodaysPages,
        OpenInHome,
        TryAgain,
    };

    void onPageLoaded(int tabIndex, const PageLoad &load);
    void showVerdict(int tabIndex, const PageLoad &load, const PageVerdict &verdict);
    QString filterServiceName() const;
    static QString connectionText(const PageVerdict &verdict);
    // A classic page that did not come as asked, where the site has today's pages too.
    bool offersTodaysPages(const PageLoad &load, PageOutcome outcome) const;
    void onAction(int tabIndex, int actionIndex);
    void tryAgain(int tabIndex);

    const TabList &m_tabs;
    LookupPages &m_pages;
    SiteSelection &m_sites;
    // What each lookup tab's bar offers.
    std::array<QList<Action>, HomeTab> m_actions{};
};
