#include "SiteSelection.h"

#include "BrowserTab.h"
#include "FrontFirst.h"
#include "LookupPages.h"
#include "MainMenuActions.h"
#include "Sites.h"
#include "TabList.h"
#include "WebBrowser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>

SiteSelection::SiteSelection(const TabList &tabs, const MainMenuActions &menus, QLabel *flagLabel,
                             QToolBar *mainToolbar, LookupPages &pages, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_menus(menus)
    , m_flagLabel(flagLabel)
    , m_mainToolbar(mainToolbar)
    , m_addressEdit(tabs.tab(HomeTab)->addressEdit())
    , m_pages(pages)
{
    const MainMenuActions &m = m_menus;
    for (int i = 0; i < static_cast<int>(m.optionsSiteItems.size()); ++i) {
        const size_t slot = static_cast<size_t>(i);
        // Qt ticks a checkable item before reporting the click; put the mark back first, the
        // handler decides.
        connect(m.optionsSiteItems[slot], &QAction::triggered, this, [this, i, slot](bool checked) {
            m_menus.optionsSiteItems[slot]->setChecked(!checked);
            onOptionsSiteClicked(i);
        });
        connect(m.flagsItems[slot], &QAction::triggered, this, [this, i, slot](bool checked) {
            m_menus.flagsItems[slot]->setChecked(!checked);
            onFlagsSiteClicked(i);
        });
    }
    connect(m.optionsPagesClassic, &QAction::triggered, this,
            [this] { setPageSet(PageSet::Classic); });
    connect(m.optionsPagesToday, &QAction::triggered, this, [this] { setPageSet(PageSet::Today); });
}

const Site *SiteSelection::firstCheckedSite(std::initializer_list<const char *> order) const
{
    const auto &items = m_menus.optionsSiteItems;
    for (const char *key : order) {
        const int index = Sites::indexByKey(QString::fromLatin1(key));
        if (items[static_cast<size_t>(index)]->isChecked())
            return &Sites::all().at(index);
    }
    return nullptr;
}

const Site *SiteSelection::currentSite() const
{
    return firstCheckedSite(
        {"Ebay", "UK", "Canada", "Australia", "Germany", "France", "Japan", "Italy"});
}

QString SiteSelection::cgiAddress() const
{
    const Site *site = currentSite();
    return site ? site->cgiAddress : QString();
}

PageSet SiteSelection::pageSet() const
{
    const Site *site = currentSite();
    if (m_pageSet == PageSet::Today && site && !site->todayHost.isEmpty())
        return PageSet::Today;
    return PageSet::Classic;
}

QString SiteSelection::pageBase() const
{
    return pageSet() == PageSet::Today ? currentSite()->todayHost : cgiAddress();
}

QString SiteSelection::homePageOf(const Site *site) const
{
    if (!site)
        return {};
    return pageSet() == PageSet::Today ? site->todayHost + QLatin1Char('/') : site->homePage;
}

PageSet SiteSelection::chosenPageSet() const
{
    return m_pageSet;
}

void SiteSelection::setPageSet(PageSet set)
{
    const MainMenuActions &m = m_menus;
    m.optionsPagesClassic->setChecked(set == PageSet::Classic);
    m.optionsPagesToday->setChecked(set == PageSet::Today);
    if (m_pageSet == set)
        return;
    const PageSet before = pageSet();
    m_pageSet = set;
    updatePageSetControls();
    if (pageSet() != before) {
        Q_EMIT pageSetChanged();
        reloadOpenPages();
    }
}

void SiteSelection::updatePageSetControls()
{
    // Bidding history is not public on today's marketplace: the Bidder tab shows the profile,
    // which none of these options changes.
    const bool today = pageSet() == PageSet::Today;
    const OptionRow &bidderRow = m_tabs.tab(BidderTab)->options();
    const OptionRow &feedbackRow = m_tabs.tab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = m_tabs.tab(FeedbackLeftTab)->options();
    for (QWidget *control : {static_cast<QWidget *>(bidderRow.completedBox),
                             static_cast<QWidget *>(bidderRow.highBidderOnlyBox),
                             static_cast<QWidget *>(bidderRow.sortBox),
                             static_cast<QWidget *>(bidderRow.perPageBox)}) {
        const char *classicTip = "classicToolTip";
        if (!control->property(classicTip).isValid())
            control->setProperty(classicTip, control->toolTip());
        control->setEnabled(!today);
        control->setToolTip(today ? tr("Bidding history is no longer public on today's "
                                       "marketplace: this tab shows the member's profile.")
                                  : control->property(classicTip).toString());
    }
    // Today's marketplace filters its feedback itself: the filter service earns no credit.
    for (QLabel *credit :
         {feedbackRow.courtesyLabel, feedbackRow.creditLink, feedbackRow.creditParen,
          feedbackLeftRow.courtesyLabel, feedbackLeftRow.creditLink, feedbackLeftRow.creditParen})
        credit->setHidden(today);
}

void SiteSelection::reloadOpenPages()
{
    // A lookup tab is open once it was asked for a member, and shows that member again; the
    // home tab once it has left the welcome page.
    const FrontFirst::Lookup lookup(m_pages.frontFirst(), m_tabs.currentIndex());
    m_pages.reloadAskedPages();
    if (!homeShowsWelcomePage())
        loadHomePage();
}

bool SiteSelection::homeShowsWelcomePage() const
{
    const WebBrowser *home = m_tabs.browser(HomeTab);
    return home->locationUrl().isEmpty() ||
           home->locationName() == QLatin1String("OpeningScreen.htm");
}

QString SiteSelection::siteKey() const
{
    const Site *site = firstCheckedSite(
        {"Australia", "Ebay", "UK", "Canada", "France", "Germany", "Italy", "Japan"});
    return site ? site->key : QString();
}

void SiteSelection::loadHomePage()
{
    const Site *site = firstCheckedSite(
        {"Ebay", "UK", "Australia", "Canada", "France", "Germany", "Italy", "Japan"});
    navigateHome(homePageOf(site));
}

void SiteSelection::navigateHome(const QString &url)
{
    m_addressEdit->setText(url);
    m_pages.navigate(HomeTab, url);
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
    const PageSet setBefore = pageSet();
    const MainMenuActions &m = m_menus;
    for (size_t i = 0; i < m.optionsSiteItems.size(); ++i) {
        m.optionsSiteItems[i]->setChecked(false);
        m.flagsItems[i]->setChecked(false);
    }
    m_flagLabel->setPixmap(QIcon(site.flagPicture).pixmap(QSize(28, 20)));
    m.optionsSiteItems[static_cast<size_t>(siteIndex)]->setChecked(true);
    m.flagsItems[static_cast<size_t>(siteIndex)]->setChecked(true);

    if (QAction *siteButton = m_mainToolbar->findChild<QAction *>(QStringLiteral("Site"))) {
        siteButton->setIcon(QIcon(site.flagPicture));
        siteButton->setText(site.siteButtonCaption);
    }
    // A move to or from a site without today's marketplace changes the page set in use:
    // the pages load afresh in the other set instead of moving.
    if (pageSet() != setBefore) {
        updatePageSetControls();
        reloadOpenPages();
        return;
    }
    moveOpenPagesToSite(site.flagCaption);
}

void SiteSelection::moveOpenPagesToSite(const QString &flagCaption)
{
    const QString rewriteKey = Sites::rewriteKey(flagCaption);
    // As a lookup: the tab in front first, the others once its page is in.
    const FrontFirst::Lookup lookup(m_pages.frontFirst(), m_tabs.currentIndex());
    for (WebBrowser *browser :
         {m_tabs.browser(BidderTab), m_tabs.browser(SellerTab), m_tabs.browser(FeedbackTab),
          m_tabs.browser(FeedbackLeftTab), m_tabs.browser(HomeTab)})
        movePageToSite(browser, rewriteKey);
}

void SiteSelection::movePageToSite(WebBrowser *browser, const QString &rewriteKey)
{
    const Site *site = Sites::byRewriteKey(rewriteKey);
    const QString domain = !site                         ? QString()
                           : pageSet() == PageSet::Today ? site->todayDomain
                                                         : site->domain;
    // The page the tab was asked for moves, whether it is held back for the tab in front, still
    // loading or shown: a page that arrives later must not bring back the site left.
    const QString held = heldAddress(browser);
    const QString asked = held.isEmpty() ? browser->requestedUrl() : held;
    const QString address = Sites::rewriteToDomain(asked, domain);
    if (address.isEmpty())
        return;

    for (int tab = 0; tab < HomeTab; ++tab) {
        if (browser == m_tabs.browser(tab)) {
            m_pages.navigate(tab, address);
            return;
        }
    }
    if (browser == m_tabs.browser(HomeTab))
        navigateHome(address);
}

QString SiteSelection::heldAddress(const WebBrowser *browser) const
{
    for (int tab = 0; tab < TabCount; ++tab) {
        if (m_tabs.browser(tab) == browser)
            return m_pages.frontFirst().heldAddress(tab);
    }
    return {};
}

void SiteSelection::onOptionsSiteClicked(int siteIndex)
{
    if (m_menus.optionsSiteItems[static_cast<size_t>(siteIndex)]->isChecked())
        return;
    selectSite(siteIndex);
}

void SiteSelection::onFlagsSiteClicked(int siteIndex)
{
    if (m_menus.flagsItems[static_cast<size_t>(siteIndex)]->isChecked())
        return;
    selectSite(siteIndex);
}
