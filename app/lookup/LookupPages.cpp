#include "LookupPages.h"

#include "BrowserTab.h"
#include "FrontFirst.h"
#include "LookupScope.h"
#include "LookupTab.h"
#include "Sites.h"
#include "UserIdText.h"
#include "WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>

namespace {
// Greys a per-page list out while the filter page, which has no pages, is chosen.
void setListUsable(QComboBox *list, bool usable)
{
    list->setEnabled(usable);
    QPalette palette = QApplication::palette(list);
    if (!usable)
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    list->setPalette(palette);
}
} // namespace

LookupPages::LookupPages(const TabList &tabs, FrontFirst &frontFirst, const LookupScope &scope,
                         QComboBox *userIdBox, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_frontFirst(frontFirst)
    , m_scope(scope)
    , m_userIdBox(userIdBox)
    , m_asked(TabCount)
    , m_repostPending(TabCount, false)
{
    for (int tab = 0; tab < TabCount; ++tab) {
        if (!lookupTab(tab))
            continue;
        connectOptionControls(tab);
        if (hasFilterPage(tab)) {
            connect(m_tabs.browser(tab), &WebBrowser::navigationCompleted, this,
                    [this, tab] { onNavigationCompleted(tab); });
        }
    }
    connect(m_tabs.browser(FeedbackTab), &WebBrowser::documentCompleted, this,
            &LookupPages::onFeedbackDocumentCompleted);
}

void LookupPages::connectOptionControls(int tab)
{
    // A changed option shows its tab's page anew, for the member in the box.
    const OptionRow &row = lookupTab(tab)->options();
    for (QComboBox *list : {row.historyBox, row.perPageBox, row.sortBox}) {
        if (list) {
            connect(list, &QComboBox::currentIndexChanged, this,
                    [this, tab] { load(tab, typedUserId()); });
        }
    }
    for (QCheckBox *box : {row.completedBox, row.highBidderOnlyBox}) {
        if (box)
            connect(box, &QCheckBox::stateChanged, this, [this, tab] { load(tab, typedUserId()); });
    }
    if (row.negativeOnlyBox) {
        connect(row.negativeOnlyBox, &QCheckBox::stateChanged, this,
                [this, tab] { onNegativeOnlyChanged(tab); });
    }
}

LookupOptions LookupPages::options() const
{
    const OptionRow &sellerRow = lookupTab(SellerTab)->options();
    const OptionRow &bidderRow = lookupTab(BidderTab)->options();
    const OptionRow &feedbackRow = lookupTab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = lookupTab(FeedbackLeftTab)->options();
    LookupOptions options;
    options.history = sellerRow.historyBox->currentIndex();
    options.sellerSort = sellerRow.sortBox->currentIndex();
    options.sellerRows = sellerRow.perPageBox->currentIndex();
    options.bidderSort = bidderRow.sortBox->currentIndex();
    options.bidderRows = bidderRow.perPageBox->currentIndex();
    options.bidderCompleted = bidderRow.completedBox->checkState() == Qt::Checked;
    options.onlyIfHighBidder = bidderRow.highBidderOnlyBox->checkState() == Qt::Checked;
    options.feedbackItems = feedbackRow.perPageBox->currentIndex();
    options.feedbackLeftItems = feedbackLeftRow.perPageBox->currentIndex();
    return options;
}

QString LookupPages::typedUserId() const
{
    return UserIdText::orEmpty(m_userIdBox->currentText());
}

LookupTarget LookupPages::targetFor(const QString &member) const
{
    return {member, m_scope.site().key, m_scope.pageSet()};
}

LookupTarget LookupPages::targetInForce() const
{
    return targetFor(m_member);
}

LookupTarget LookupPages::askedTarget(int tab) const
{
    return tab >= 0 && tab < m_asked.size() ? m_asked.at(tab) : LookupTarget();
}

QString LookupPages::address(MarketPage page, const LookupTarget &target) const
{
    return LookupAddresses::address(target.pageSet, page,
                                    LookupAddresses::base(target.pageSet, target.siteKey),
                                    target.member, options());
}

void LookupPages::lookUp(const QString &member)
{
    m_member = member;
    Q_EMIT lookupBegun(targetInForce());
    for (int tab = 0; tab < TabCount; ++tab) {
        if (lookupTab(tab))
            load(tab, member);
    }
}

void LookupPages::onScopeChanged()
{
    for (LookupTab *tab : m_tabs.lookupTabs())
        tab->showPageSet(m_scope.pageSet());
    Q_EMIT targetChanged(targetInForce());
}

void LookupPages::onSiteSelected()
{
    const bool setChanged = m_scope.pageSet() != m_pageSetInUse;
    onScopeChanged();
    // A move to or from a site without today's marketplace changes the page set in use: the
    // pages load afresh in the other set instead of moving.
    if (setChanged)
        reloadOpenPages();
    else
        moveOpenPages();
}

void LookupPages::onPageSetChanged()
{
    onScopeChanged();
    reloadOpenPages();
}

void LookupPages::reloadOpenPages()
{
    m_pageSetInUse = m_scope.pageSet();
    // A lookup tab is open once it was asked for a member, and shows that member again; the
    // home tab once it has left the welcome page.
    const FrontFirst::Lookup lookup(m_frontFirst, m_tabs.currentIndex());
    reloadAskedPages();
    if (!homeShowsWelcomePage())
        loadHomePage();
}

void LookupPages::moveOpenPages()
{
    const QString rewriteKey = Sites::rewriteKey(m_scope.site().flagCaption);
    // As a lookup: the tab in front first, the others once its page is in.
    const FrontFirst::Lookup lookup(m_frontFirst, m_tabs.currentIndex());
    for (int tab : m_tabs.everyPageOrder())
        movePage(tab, rewriteKey);
}

void LookupPages::movePage(int tab, const QString &rewriteKey)
{
    const Site *site = Sites::byRewriteKey(rewriteKey);
    const QString domain = !site                                 ? QString()
                           : m_scope.pageSet() == PageSet::Today ? site->todayDomain
                                                                 : site->domain;
    // The page the tab was asked for moves, whether it is held back for the tab in front, still
    // loading or shown: a page that arrives later must not bring back the site left.
    const QString held = m_frontFirst.heldAddress(tab);
    const QString asked = held.isEmpty() ? m_tabs.browser(tab)->requestedUrl() : held;
    const QString address = Sites::rewriteToDomain(asked, domain);
    if (address.isEmpty())
        return;
    if (!lookupTab(tab)) {
        navigateHome(address);
        return;
    }
    m_asked[tab] = m_asked.at(tab).onSite(m_scope.site().key);
    send(tab, m_asked.at(tab), address);
}

void LookupPages::loadHomePage()
{
    const Site &site = m_scope.site();
    navigateHome(m_scope.pageSet() == PageSet::Today ? site.todayHost + QLatin1Char('/')
                                                     : site.homePage);
}

void LookupPages::navigateHome(const QString &url)
{
    m_tabs.tab(HomeTab)->addressEdit()->setText(url);
    navigate(HomeTab, url);
}

bool LookupPages::homeShowsWelcomePage() const
{
    const WebBrowser *home = m_tabs.browser(HomeTab);
    return home->locationUrl().isEmpty() ||
           home->locationName() == QLatin1String("OpeningScreen.htm");
}

void LookupPages::load(int tab, const QString &member)
{
    if (member.isEmpty() || !lookupTab(tab))
        return;
    const LookupTarget target = targetFor(member);
    m_asked[tab] = target;
    const QCheckBox *negativeOnly = lookupTab(tab)->options().negativeOnlyBox;
    if (negativeOnly && negativeOnly->checkState() != Qt::Unchecked) {
        loadNegative(tab, target);
        return;
    }
    const LookupTab::Kind &kind = lookupTab(tab)->kind();
    const QString page = address(kind.page, target);
    if (!page.isEmpty())
        send(tab, target, page);
    else if (kind.filterAddress)
        // The page set has no form of its own for the page: the filter service shows it.
        loadNegative(tab, target);
}

void LookupPages::reloadAskedPage(int tab)
{
    load(tab, askedUserId(tab));
}

void LookupPages::reloadAskedPages()
{
    for (int tab = 0; tab < TabCount; ++tab)
        reloadAskedPage(tab);
}

void LookupPages::loadNegative(int tab, const LookupTarget &target)
{
    m_asked[tab] = target;
    const LookupTab::Kind &kind = lookupTab(tab)->kind();
    const QString filtered = address(kind.negativePage, target);
    if (!filtered.isEmpty())
        send(tab, target, filtered);
    else
        send(tab, target, kind.filterAddress(), LookupAddresses::filterPostBody(target.member));
}

void LookupPages::navigate(int tab, const QString &url)
{
    send(tab, askedTarget(tab), url);
}

void LookupPages::send(int tab, const LookupTarget &target, const QString &url,
                       const QByteArray &postData)
{
    if (LookupTab *lookup = lookupTab(tab)) {
        m_frontFirst.load(tab, url,
                          [lookup, target, url, postData] { lookup->open(target, url, postData); });
        return;
    }
    WebBrowser *browser = m_tabs.browser(tab);
    if (!browser)
        return;
    m_frontFirst.load(tab, url, [browser, url, postData] {
        if (postData.isEmpty())
            browser->navigate(url);
        else
            browser->navigatePost(url, postData);
    });
}

bool LookupPages::hasFilterPage(int tab) const
{
    const LookupTab *lookup = lookupTab(tab);
    return lookup && lookup->hasFilterPage();
}

void LookupPages::repostFilterPage(int fromTab, int toTab)
{
    if (!hasFilterPage(fromTab))
        return;
    const QString url = lookupTab(fromTab)->kind().filterAddress();
    const LookupTarget target = askedTarget(fromTab);
    if (toTab == HomeTab)
        m_tabs.tab(HomeTab)->addressEdit()->setText(url);
    send(toTab, target, url, LookupAddresses::filterPostBody(target.member));
}

void LookupPages::repostAfterNextNavigation(int tab)
{
    if (tab >= 0 && tab < m_repostPending.size())
        m_repostPending[tab] = true;
}

bool LookupPages::repostPending(int tab) const
{
    return tab >= 0 && tab < m_repostPending.size() && m_repostPending.at(tab);
}

void LookupPages::onNegativeOnlyChanged(int tab)
{
    const OptionRow &row = lookupTab(tab)->options();
    if (row.negativeOnlyBox->checkState() == Qt::Checked) {
        setListUsable(row.perPageBox, false);
        if (!typedUserId().isEmpty())
            loadNegative(tab, targetFor(typedUserId()));
    } else {
        setListUsable(row.perPageBox, true);
        load(tab, typedUserId());
    }
}

void LookupPages::onNavigationCompleted(int tab)
{
    if (!m_repostPending.at(tab))
        return;
    // Cleared before the re-post, whose own completion must not post again.
    m_repostPending[tab] = false;
    // For the member the tab was asked for, not for text typed in the box since.
    if (OutcomeHint::isFilterAddress(m_tabs.browser(tab)->locationUrl()) &&
        !askedUserId(tab).isEmpty())
        loadNegative(tab, targetFor(askedUserId(tab)));
}

void LookupPages::onFeedbackDocumentCompleted()
{
    m_tabs.tab(FeedbackTab)
        ->marker()
        ->setPixmap(BrowserTab::markerPicture(QStringLiteral(":/markers/star-idle.png")));
}
