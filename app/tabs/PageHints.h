#pragma once

#include "MainControls.h"
#include "PageOutcome.h"

#include <array>
#include <QObject>

class LookupPages;
class SiteSelection;

// Reads how each lookup tab's page ended and says so in that tab's hint bar, with the action
// that helps: the other page set, the page in the Home tab, or another try.
class PageHints final : public QObject
{
    Q_OBJECT

public:
    PageHints(MainControls &controls, LookupPages &pages, SiteSelection &sites,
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
    void onAction(int tabIndex);
    void tryAgain(int tabIndex);

    MainControls &m_controls;
    LookupPages &m_pages;
    SiteSelection &m_sites;
    // What each lookup tab's bar offers, and the load it speaks of.
    std::array<Action, HomeTab> m_actions{};
    std::array<PageLoad, HomeTab> m_loads{};
};
