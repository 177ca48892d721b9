#include "SiteSelection.h"

#include "LookupPages.h"
#include "MainControls.h"
#include "MainState.h"
#include "Sites.h"
#include "WebBrowser.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

SiteSelection::SiteSelection(MainControls &controls, MainState &state, LookupPages &pages,
                             QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_state(state)
    , m_pages(pages)
{
    const MainMenuActions &m = m_controls.menus;
    for (int i = 0; i < static_cast<int>(m.mnuOptionsSiteItems.size()); ++i) {
        const size_t slot = static_cast<size_t>(i);
        // Qt ticks a checkable item before reporting the click; put the mark back first, the
        // handler decides.
        connect(m.mnuOptionsSiteItems[slot], &QAction::triggered, this,
                [this, i, slot](bool checked) {
                    m_controls.menus.mnuOptionsSiteItems[slot]->setChecked(!checked);
                    onOptionsSiteClicked(i);
                });
        connect(m.mnuFlagsItems[slot], &QAction::triggered, this, [this, i, slot](bool checked) {
            m_controls.menus.mnuFlagsItems[slot]->setChecked(!checked);
            onFlagsSiteClicked(i);
        });
    }
}

const Site *SiteSelection::firstCheckedSite(std::initializer_list<const char *> order) const
{
    const auto &items = m_controls.menus.mnuOptionsSiteItems;
    for (const char *key : order) {
        const int index = Sites::indexByKey(QString::fromLatin1(key));
        if (items[static_cast<size_t>(index)]->isChecked())
            return &Sites::all().at(index);
    }
    return nullptr;
}

QString SiteSelection::ChooseServer() const
{
    const Site *site = firstCheckedSite(
        {"Ebay", "UK", "Canada", "Australia", "Germany", "France", "Japan", "Italy"});
    return site ? site->cgiAddress : QString();
}

QString SiteSelection::CountryRegistrySetting() const
{
    const Site *site = firstCheckedSite(
        {"Australia", "Ebay", "UK", "Canada", "France", "Germany", "Italy", "Japan"});
    return site ? site->key : QString();
}

void SiteSelection::GetHomePage(bool bCheck)
{
    const Site *site = firstCheckedSite(
        {"Ebay", "UK", "Australia", "Canada", "France", "Germany", "Italy", "Japan"});
    if (m_state.bFirstCheck || !bCheck)
        NavigateHome(site ? site->homePage : QString());
}

void SiteSelection::NavigateHome(const QString &sURL)
{
    m_controls.txtAddress->setText(sURL);
    m_controls.WebBrowserHome()->navigate(sURL);
}

bool SiteSelection::selectSiteByKey(const QString &key)
{
    const int index = Sites::indexByKey(key);
    if (index < 0)
        return false;
    SetCountry(index);
    return true;
}

void SiteSelection::SetCountry(int siteIndex)
{
    const Site &site = Sites::all().at(siteIndex);
    MainMenuActions &m = m_controls.menus;
    for (size_t i = 0; i < m.mnuOptionsSiteItems.size(); ++i) {
        m.mnuOptionsSiteItems[i]->setChecked(false);
        m.mnuFlagsItems[i]->setChecked(false);
    }
    m_controls.picFlag->setPixmap(QIcon(site.flagPicture).pixmap(QSize(28, 20)));
    m.mnuOptionsSiteItems[static_cast<size_t>(siteIndex)]->setChecked(true);
    m.mnuFlagsItems[static_cast<size_t>(siteIndex)]->setChecked(true);

    if (QAction *siteButton = m_controls.tbLookwell->findChild<QAction *>(QStringLiteral("Site"))) {
        siteButton->setIcon(QIcon(site.flagPicture));
        siteButton->setText(site.siteButtonCaption);
    }
    RefreshPagesToCountry(site.flagCaption);
}

void SiteSelection::RefreshPagesToCountry(const QString &sCountry)
{
    const QString rewriteKey = Sites::rewriteKey(sCountry);
    for (WebBrowser *browser : {m_controls.WebBrowserBidder(), m_controls.WebBrowserSeller(),
                                m_controls.WebBrowserFeedback(),
                                m_controls.WebBrowserFeedbackGiven(), m_controls.WebBrowserHome()})
        RefreshPageToCountry(browser, rewriteKey);
}

void SiteSelection::RefreshPageToCountry(WebBrowser *browser, const QString &sCountry)
{
    const Site *site = Sites::byRewriteKey(sCountry);
    const QString domain = site ? site->domain : QString();
    if (browser->busy())
        return;
    const QString address = Sites::rewriteToDomain(browser->locationURL(), domain);
    if (address.isEmpty())
        return;

    if (browser == m_controls.WebBrowserBidder())
        m_pages.BidderNavigate(address);
    else if (browser == m_controls.WebBrowserSeller())
        m_pages.SellerNavigate(address);
    else if (browser == m_controls.WebBrowserFeedback())
        m_pages.FeedbackNavigate(address);
    else if (browser == m_controls.WebBrowserFeedbackGiven())
        m_pages.FeedbackGivenNavigate(address);
    else if (browser == m_controls.WebBrowserHome())
        NavigateHome(address);
}

void SiteSelection::onOptionsSiteClicked(int siteIndex)
{
    if (m_controls.menus.mnuOptionsSiteItems[static_cast<size_t>(siteIndex)]->isChecked())
        return;
    SetCountry(siteIndex);
}

void SiteSelection::onFlagsSiteClicked(int siteIndex)
{
    if (m_controls.menus.mnuFlagsItems[static_cast<size_t>(siteIndex)]->isChecked())
        return;
    SetCountry(siteIndex);
}
