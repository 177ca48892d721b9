#include "MemberFactReader.h"

#include "BrowserTab.h"
#include "MemberFactRules.h"
#include "TabList.h"
#include "WebBrowser.h"

MemberFactReader::MemberFactReader(const TabList &tabs, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
{
    for (int index = 0; index < HomeTab; ++index) {
        connect(m_tabs.tab(index), &BrowserTab::outcomeChanged, this,
                [this, index] { onOutcomeChanged(index); });
    }
}

void MemberFactReader::onOutcomeChanged(int tabIndex)
{
    BrowserTab *tab = m_tabs.tab(tabIndex);
    // The facts of the page before never stand for this one.
    tab->setMemberFacts({});
    if (tab->outcome().outcome != PageOutcome::AsAsked)
        return;
    const QString url = tab->lastLoad().finalUrl;
    const MemberFactRules::Page page = MemberFactRules::pageOf(url);
    if (page == MemberFactRules::Page::None)
        return;
    // A page the user went on to from there may be another member's.
    if (MemberFactRules::memberOf(url).compare(tab->askedMember(), Qt::CaseInsensitive) != 0)
        return;
    // The answer is dropped when the tab loads another page meanwhile.
    tab->browser()->readFacts(MemberFactRules::questions(page), tab,
                              [tab, page](const PageFacts &answers) {
                                  tab->setMemberFacts(MemberFactRules::read(page, answers));
                              });
}
