#include "LookupPages.h"

#include "FrontFirst.h"
#include "MainControls.h"
#include "MainState.h"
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

bool isFilterPage(const QString &address)
{
    // Also matches the page of feedback left, "/negleft".
    return address.contains(LookupAddresses::negFeedbackAddress());
}
} // namespace

LookupPages::LookupPages(MainControls &controls, MainState &state, SourceProvider source,
                         QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_state(state)
    , m_source(std::move(source))
    , m_frontFirst(new FrontFirst({m_controls.sellerBrowser(), m_controls.bidderBrowser(),
                                   m_controls.feedbackBrowser(), m_controls.feedbackLeftBrowser(),
                                   m_controls.homeBrowser()},
                                  FrontFirst::defaultGraceMs, this))
{
    connectOptionControls();
    connect(m_controls.feedbackBrowser(), &WebBrowser::navigationCompleted, this,
            &LookupPages::onFeedbackNavigationCompleted);
    connect(m_controls.feedbackLeftBrowser(), &WebBrowser::navigationCompleted, this,
            &LookupPages::onFeedbackLeftNavigationCompleted);
    connect(m_controls.feedbackBrowser(), &WebBrowser::documentCompleted, this,
            &LookupPages::onFeedbackDocumentCompleted);
}

void LookupPages::connectOptionControls()
{
    const LookupOptionControls &o = m_controls.options;
    for (QComboBox *list : {o.sellerPerPageBox, o.historyBox, o.sellerSortBox})
        connect(list, &QComboBox::currentIndexChanged, this, &LookupPages::loadSeller);
    for (QComboBox *list : {o.bidderPerPageBox, o.bidderSortBox})
        connect(list, &QComboBox::currentIndexChanged, this, &LookupPages::loadBidder);
    for (QCheckBox *box : {o.bidderCompletedBox, o.evenIfNotHighBidderBox})
        connect(box, &QCheckBox::stateChanged, this, &LookupPages::loadBidder);
    connect(o.feedbackPerPageBox, &QComboBox::currentIndexChanged, this,
            &LookupPages::loadFeedbackReceived);
    connect(o.feedbackLeftPerPageBox, &QComboBox::currentIndexChanged, this,
            &LookupPages::loadFeedbackLeft);
    connect(o.feedbackNegativeOnlyBox, &QCheckBox::stateChanged, this,
            &LookupPages::onFeedbackNegativeOnlyClicked);
    connect(o.feedbackLeftNegativeOnlyBox, &QCheckBox::stateChanged, this,
            &LookupPages::onFeedbackLeftNegativeOnlyClicked);
}

FrontFirst &LookupPages::frontFirst() const
{
    return *m_frontFirst;
}

LookupOptions LookupPages::options() const
{
    const LookupOptionControls &o = m_controls.options;
    LookupOptions options;
    options.history = o.historyBox->currentIndex();
    options.sellerSort = o.sellerSortBox->currentIndex();
    options.sellerRows = o.sellerPerPageBox->currentIndex();
    options.bidderSort = o.bidderSortBox->currentIndex();
    options.bidderRows = o.bidderPerPageBox->currentIndex();
    options.bidderCompleted = o.bidderCompletedBox->checkState() == Qt::Checked;
    options.onlyIfHighBidder = o.evenIfNotHighBidderBox->checkState() == Qt::Checked;
    options.feedbackItems = o.feedbackPerPageBox->currentIndex();
    options.feedbackLeftItems = o.feedbackLeftPerPageBox->currentIndex();
    return options;
}

QString LookupPages::userId() const
{
    if (!m_userIdInUse.isEmpty())
        return m_userIdInUse;
    return UserIdText::orEmpty(m_controls.userIdBox->currentText());
}

QString LookupPages::askedUserId(int tab) const
{
    return tab >= 0 && tab < HomeTab ? m_askedUserIds[static_cast<size_t>(tab)] : QString();
}

void LookupPages::remember(int tab)
{
    m_askedUserIds[static_cast<size_t>(tab)] = userId();
}

QString LookupPages::address(MarketPage page) const
{
    const Source source = m_source();
    return LookupAddresses::address(source.set, page, source.base, userId(), options());
}

void LookupPages::loadSeller()
{
    if (userId().isEmpty())
        return;
    remember(SellerTab);
    navigateSeller(address(MarketPage::Seller));
}

void LookupPages::loadBidder()
{
    if (userId().isEmpty())
        return;
    remember(BidderTab);
    navigateBidder(address(MarketPage::Bidder));
}

void LookupPages::loadFeedbackReceived()
{
    if (userId().isEmpty())
        return;
    remember(FeedbackTab);
    if (m_controls.options.feedbackNegativeOnlyBox->checkState() == Qt::Unchecked)
        navigateFeedback(address(MarketPage::FeedbackReceived));
    else
        loadNegativeFeedback();
}

void LookupPages::loadFeedbackLeft()
{
    if (userId().isEmpty())
        return;
    remember(FeedbackLeftTab);
    if (m_controls.options.feedbackLeftNegativeOnlyBox->checkState() == Qt::Unchecked)
        navigateFeedbackLeft(address(MarketPage::FeedbackLeft));
    else
        loadNegativeFeedbackLeft();
}

void LookupPages::reloadAskedPage(int tab)
{
    static constexpr std::array<void (LookupPages::*)(), HomeTab> loads = {
        &LookupPages::loadSeller, &LookupPages::loadBidder, &LookupPages::loadFeedbackReceived,
        &LookupPages::loadFeedbackLeft};
    loadForAskedMember(tab, loads[static_cast<size_t>(tab)]);
}

void LookupPages::reloadAskedPages()
{
    for (int tab = 0; tab < HomeTab; ++tab)
        reloadAskedPage(tab);
}

void LookupPages::loadNegativeFeedback()
{
    remember(FeedbackTab);
    // Today's marketplace filters by rating itself; the classic pages post to the filter
    // service.
    const QString filtered = address(MarketPage::NegativeFeedback);
    if (!filtered.isEmpty())
        navigateFeedback(filtered);
    else
        post(FeedbackTab, LookupAddresses::negFeedbackAddress(), userId());
}

void LookupPages::loadNegativeFeedbackLeft()
{
    remember(FeedbackLeftTab);
    const QString filtered = address(MarketPage::NegativeFeedbackLeft);
    if (!filtered.isEmpty())
        navigateFeedbackLeft(filtered);
    else
        post(FeedbackLeftTab, LookupAddresses::negFeedbackLeftAddress(), userId());
}

void LookupPages::navigate(int tab, const QString &url)
{
    WebBrowser *browser = m_controls.browser(tab);
    m_frontFirst->load(tab, url, [browser, url] { browser->navigate(url); });
}

void LookupPages::post(int tab, const QString &url, const QString &userId)
{
    WebBrowser *browser = m_controls.browser(tab);
    m_frontFirst->load(tab, url, [browser, url, body = LookupAddresses::filterPostBody(userId)] {
        browser->navigatePost(url, body);
    });
}

void LookupPages::repostFilterPage(int fromTab, int toTab)
{
    const QString url = fromTab == FeedbackLeftTab ? LookupAddresses::negFeedbackLeftAddress()
                                                   : LookupAddresses::negFeedbackAddress();
    if (toTab == HomeTab)
        m_controls.addressEdit->setText(url);
    post(toTab, url, askedUserId(fromTab));
}

void LookupPages::navigateSeller(const QString &url)
{
    navigate(SellerTab, url);
}

void LookupPages::navigateBidder(const QString &url)
{
    navigate(BidderTab, url);
}

void LookupPages::navigateFeedback(const QString &url)
{
    navigate(FeedbackTab, url);
}

void LookupPages::navigateFeedbackLeft(const QString &url)
{
    navigate(FeedbackLeftTab, url);
}

void LookupPages::navigateHome(const QString &url)
{
    navigate(HomeTab, url);
}

void LookupPages::onFeedbackNegativeOnlyClicked()
{
    const LookupOptionControls &o = m_controls.options;
    if (o.feedbackNegativeOnlyBox->checkState() == Qt::Checked) {
        setListUsable(o.feedbackPerPageBox, false);
        if (!userId().isEmpty())
            loadNegativeFeedback();
    } else {
        setListUsable(o.feedbackPerPageBox, true);
        loadFeedbackReceived();
    }
}

void LookupPages::onFeedbackLeftNegativeOnlyClicked()
{
    const LookupOptionControls &o = m_controls.options;
    if (o.feedbackLeftNegativeOnlyBox->checkState() == Qt::Checked) {
        setListUsable(o.feedbackLeftPerPageBox, false);
        if (!userId().isEmpty())
            loadNegativeFeedbackLeft();
    } else {
        setListUsable(o.feedbackLeftPerPageBox, true);
        loadFeedbackLeft();
    }
}

void LookupPages::onFeedbackNavigationCompleted()
{
    if (!m_state.repostFeedback)
        return;
    // Cleared before the re-post, whose own completion must not post again.
    m_state.repostFeedback = false;
    if (isFilterPage(m_controls.feedbackBrowser()->locationUrl()))
        loadForAskedMember(FeedbackTab, &LookupPages::loadNegativeFeedback);
}

void LookupPages::onFeedbackLeftNavigationCompleted()
{
    if (!m_state.repostFeedbackLeft)
        return;
    m_state.repostFeedbackLeft = false;
    if (isFilterPage(m_controls.feedbackLeftBrowser()->locationUrl()))
        loadForAskedMember(FeedbackLeftTab, &LookupPages::loadNegativeFeedbackLeft);
}

void LookupPages::loadForAskedMember(int tab, void (LookupPages::*load)())
{
    // For the member the tab was asked for, not for text typed in the box since.
    m_userIdInUse = askedUserId(tab);
    if (!m_userIdInUse.isEmpty())
        (this->*load)();
    m_userIdInUse.clear();
}

void LookupPages::onFeedbackDocumentCompleted()
{
    m_controls.tabs[FeedbackTab].marker->setPixmap(
        QPixmap(QStringLiteral(":/markers/star-idle.png")));
}
