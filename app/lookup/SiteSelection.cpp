#include "SiteSelection.h"

#include "LookupAddresses.h"
#include "MainMenuActions.h"
#include "Sites.h"

#include <QAction>
#include <QIcon>
#include <QLabel>

SiteSelection::SiteSelection(const MainMenuActions &menus, QLabel *flagLabel, QAction *siteButton,
                             QObject *parent)
    : QObject(parent)
    , m_menus(menus)
    , m_flagLabel(flagLabel)
    , m_siteButton(siteButton)
{
    const MainMenuActions &m = m_menus;
    for (int i = 0; i < static_cast<int>(m.optionsSiteItems.size()); ++i) {
        const size_t slot = static_cast<size_t>(i);
        // Qt ticks a checkable item before reporting the click; the marks show the value, which
        // the handler decides.
        connect(m.optionsSiteItems[slot], &QAction::triggered, this, [this, i] {
            showInMenus();
            onOptionsSiteClicked(i);
        });
        connect(m.flagsItems[slot], &QAction::triggered, this, [this, i] {
            showInMenus();
            onFlagsSiteClicked(i);
        });
    }
    connect(m.optionsPagesClassic, &QAction::triggered, this,
            [this] { setPageSet(PageSet::Classic); });
    connect(m.optionsPagesToday, &QAction::triggered, this, [this] { setPageSet(PageSet::Today); });
    showInMenus();
}

QString SiteSelection::flagToolTip(const Site &site)
{
    return tr("%1. Right-click to choose another site.").arg(site.flagCaption);
}

const Site &SiteSelection::site() const
{
    return Sites::all().at(m_site);
}

QString SiteSelection::cgiAddress() const
{
    return site().cgiAddress;
}

QString SiteSelection::siteKey() const
{
    return site().key;
}

PageSet SiteSelection::pageSet() const
{
    if (m_chosenSet == PageSet::Today && !site().todayHost.isEmpty())
        return PageSet::Today;
    return PageSet::Classic;
}

QString SiteSelection::pageBase() const
{
    return LookupAddresses::base(pageSet(), siteKey());
}

void SiteSelection::showInMenus()
{
    const MainMenuActions &m = m_menus;
    for (size_t i = 0; i < m.optionsSiteItems.size(); ++i) {
        const bool current = static_cast<int>(i) == m_site;
        m.optionsSiteItems[i]->setChecked(current);
        m.flagsItems[i]->setChecked(current && m_selected);
    }
    m.optionsPagesClassic->setChecked(m_chosenSet == PageSet::Classic);
    m.optionsPagesToday->setChecked(m_chosenSet == PageSet::Today);
}

void SiteSelection::setPageSet(PageSet set)
{
    if (m_chosenSet == set) {
        showInMenus();
        return;
    }
    const PageSet before = pageSet();
    m_chosenSet = set;
    showInMenus();
    if (pageSet() != before)
        Q_EMIT pageSetChanged();
}

bool SiteSelection::selectSiteByKey(const QString &key)
{
    const int index = Sites::indexByKey(key);
    if (index < 0)
        return false;
    selectSite(index);
    return true;
}

void SiteSelection::selectSite(int siteIndex)
{
    if (siteIndex < 0 || siteIndex >= Sites::all().size())
        return;
    m_site = siteIndex;
    m_selected = true;
    showInMenus();
    m_flagLabel->setPixmap(QIcon(site().flagPicture).pixmap(QSize(28, 20)));
    m_flagLabel->setToolTip(flagToolTip(site()));
    m_siteButton->setIcon(QIcon(site().flagPicture));
    m_siteButton->setText(site().siteButtonCaption);
    Q_EMIT siteSelected();
}

void SiteSelection::onOptionsSiteClicked(int siteIndex)
{
    if (siteIndex == m_site)
        return;
    selectSite(siteIndex);
}

void SiteSelection::onFlagsSiteClicked(int siteIndex)
{
    // Until a site is selected no flag item carries a mark, the main site's neither.
    if (m_selected && siteIndex == m_site)
        return;
    selectSite(siteIndex);
}
