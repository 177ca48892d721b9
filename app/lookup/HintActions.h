#pragma once

#include "OutcomeHint.h"

#include <QObject>

class LookupPages;
class SiteSelection;
class TabList;

// Does what a lookup tab's hint bar offers: the other page set, the page in the Home tab, or
// another try.
class HintActions final : public QObject
{
    Q_OBJECT

public:
    HintActions(const TabList &tabs, LookupPages &pages, SiteSelection &sites,
                QObject *parent = nullptr);

private:
    void onAction(int tab, OutcomeHint::Action action);
    void openInHome(int tab);
    void tryAgain(int tab);

    const TabList &m_tabs;
    LookupPages &m_pages;
    SiteSelection &m_sites;
};
