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
    for (int i = 0; i < static_cast<int>(m.optionsSiteItems.size()); ++i) {
        const size_t slot = static_cast<size_t>(i);
        // Qt ticks a checkable item before reporting the click; put the mark back first, the
        // handler decides.
        connect(m.optionsSiteItems[slot], &QAction::triggered, this, [this, i, slot](bool checked) {
            m_controls.menus.optionsSiteItems[slot]->setChecked(!checked);
            onOptionsSiteClicked(i);
        });
        connect(m.flagsItems[slot], &QAction::triggered, this, [this, i, slot](bool checked) {
            m_controls.menus.flagsItems[slot]->setChecked(!checked);
            onFlagsSiteClicked(i);
        });
    }
}

const Site *SiteSelection::firstCheckedSite(std::initializer_list<const char *> order) const
{
    const auto &items = m_controls.menus.optionsSiteItems;
    for (const char *key : order) {
        const int index = Sites::indexByKey(QString::fromLatin1(key));
        if (items[static_cast<size_t>(index)]->isChecked())
            return &Sites::all().at(index);
    }
    return nullptr;
}

QString SiteSelection::cgiAddress() const
{
    const Site *site = firstCheckedSite(
        {"Ebay", "UK", "Canada", "Australia", "Germany", "France", "Japan", "Italy"});
    return site ? site->cgiAddress : QString();
}

QString SiteSelection::siteKey() const
{
    const Site *site = firstCheckedSite(
        {"Australia", "Ebay", "UK", "Canada", "France", "Germany", "Italy", "Japan"});
    return site ? site->key : QString();
}

void SiteSelection::loadHomePage(bool fromLookup)
{
    const Site *site = firstCheckedSite(
        {"Ebay", "UK", "Australia", "Canada", "France", "Germany", "Italy", "Japan"});
    if (m_state.firstLookup || !fromLookup)
        navigateHome(site ? site->homePage : QString());
}

void SiteSelection::navigateHome(const QString &url)
{
    m_controls.addressEdit->setText(url);
    m_controls.homeBrowser()->navigate(url);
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
    const Site &site = Sites::all().at(siteIndex);
    MainMenuActions &m = m_controls.menus;
    for (size_t i = 0; i < m.optionsSiteItems.size(); ++i) {
        m.optionsSiteItems[i]->setChecked(false);
        m.flagsItems[i]->setChecked(false);
    }
    m_controls.flagLabel->setPixmap(QIcon(site.flagPicture).pixmap(QSize(28, 20)));
    m.optionsSiteItems[static_cast<size_t>(siteIndex)]->setChecked(true);
    m.flagsItems[static_cast<size_t>(siteIndex)]->setChecked(true);

    if (QAction *siteButton =
            m_controls.mainToolbar->findChild<QAction *>(QStringLiteral("Site"))) {
        siteButton->setIcon(QIcon(site.flagPicture));
        siteButton->setText(site.siteButtonCaption);
    }
    moveOpenPagesToSite(site.flagCaption);
}

void SiteSelection::moveOpenPagesToSite(const QString &flagCaption)
{
    const QString rewriteKey = Sites::rewriteKey(flagCaption);
    for (WebBrowser *browser :
         {m_controls.bidderBrowser(), m_controls.sellerBrowser(), m_controls.feedbackBrowser(),
          m_controls.feedbackLeftBrowser(), m_controls.homeBrowser()})
        movePageToSite(browser, rewriteKey);
}

void SiteSelection::movePageToSite(WebBrowser *browser, const QString &rewriteKey)
{
    const Site *site = Sites::byRewriteKey(rewriteKey);
    const QString domain = site ? site->domain : QString();
    if (browser->busy())
        return;
    const QString address = Sites::rewriteToDomain(browser->locationUrl(), domain);
    if (address.isEmpty())
        return;

    if (browser == m_controls.bidderBrowser())
        m_pages.navigateBidder(address);
    else if (browser == m_controls.sellerBrowser())
        m_pages.navigateSeller(address);
    else if (browser == m_controls.feedbackBrowser())
        m_pages.navigateFeedback(address);
    else if (browser == m_controls.feedbackLeftBrowser())
        m_pages.navigateFeedbackLeft(address);
    else if (browser == m_controls.homeBrowser())
        navigateHome(address);
}

void SiteSelection::onOptionsSiteClicked(int siteIndex)
{
    if (m_controls.menus.optionsSiteItems[static_cast<size_t>(siteIndex)]->isChecked())
        return;
    selectSite(siteIndex);
}

void SiteSelection::onFlagsSiteClicked(int siteIndex)
{
    if (m_controls.menus.flagsItems[static_cast<size_t>(siteIndex)]->isChecked())
        return;
    selectSite(siteIndex);
}
