#include "HintActions.h"

#include "LookupPages.h"
#include "LookupTab.h"
#include "SiteSelection.h"
#include "TabList.h"
#include "WebBrowser.h"

HintActions::HintActions(const TabList &tabs, LookupPages &pages, SiteSelection &sites,
                         QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_pages(pages)
    , m_sites(sites)
{
    for (int tab = 0; tab < TabCount; ++tab) {
        if (const LookupTab *lookup = m_tabs.lookupTab(tab)) {
            connect(lookup, &LookupTab::hintActionTriggered, this,
                    [this, tab](OutcomeHint::Action action) { onAction(tab, action); });
        }
    }
}

void HintActions::onAction(int tab, OutcomeHint::Action action)
{
    switch (action) {
    case OutcomeHint::Action::UseTodaysPages:
        // Reloads the open lookup pages in the new set; their own loads update the bars.
        m_sites.setPageSet(PageSet::Today);
        break;
    case OutcomeHint::Action::OpenInHome:
        openInHome(tab);
        break;
    case OutcomeHint::Action::TryAgain:
        tryAgain(tab);
        break;
    }
}

void HintActions::openInHome(int tab)
{
    const QString shown = m_tabs.lookupTab(tab)->lastLoad().finalUrl;
    m_tabs.setCurrentIndex(HomeTab);
    // The filter service answers its form post in place: a plain load would show its form.
    if (OutcomeHint::isFilterAddress(shown))
        m_pages.repostFilterPage(tab, HomeTab);
    else
        m_pages.navigateHome(shown);
}

void HintActions::tryAgain(int tab)
{
    const LookupTab *lookup = m_tabs.lookupTab(tab);
    const PageLoad &load = lookup->lastLoad();
    // The filter service's pages are form posts: a plain load would only show its form.
    if (OutcomeHint::isFilterAddress(load.requestedUrl))
        m_pages.repostFilterPage(tab, tab);
    else if (!load.requestedUrl.isEmpty())
        lookup->browser()->navigate(load.requestedUrl);
    else
        lookup->browser()->refresh();
}
