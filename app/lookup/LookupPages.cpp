#include "LookupPages.h"

#include "BrowserTab.h"
#include "FrontFirst.h"
#include "UserIdText.h"
#include "WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QThread>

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

// What sets the four lookup tabs apart.
struct LookupKind
{
    MarketPage page;
    // The feedback tabs may show only negative and neutral feedback: today's marketplace
    // filters it itself, the classic pages post to the filter service at filterAddress.
    MarketPage negativePage;
    QString (*filterAddress)();
};

const LookupKind lookupKinds[HomeTab] = {
    {MarketPage::Seller, MarketPage::Seller, nullptr},
    {MarketPage::Bidder, MarketPage::Bidder, nullptr},
    {MarketPage::FeedbackReceived, MarketPage::NegativeFeedback,
     &LookupAddresses::negFeedbackAddress},
    {MarketPage::FeedbackLeft, MarketPage::NegativeFeedbackLeft,
     &LookupAddresses::negFeedbackLeftAddress},
};

const LookupKind &kindOf(int tab)
{
    return lookupKinds[static_cast<size_t>(tab)];
}

} // namespace

LookupPages::LookupPages(const TabList &tabs, QComboBox *userIdBox, SourceProvider source,
                         QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_userIdBox(userIdBox)
    , m_addressEdit(tabs.tab(HomeTab)->addressEdit())
    , m_source(std::move(source))
    , m_frontFirst(new FrontFirst(m_tabs.browsers(),
                                  FrontFirst::releaseFor(QThread::idealThreadCount()),
                                  FrontFirst::defaultGraceMs, this))
{
    connectOptionControls();
    for (int tab = 0; tab < HomeTab; ++tab) {
        if (!hasFilterPage(tab))
            continue;
        connect(m_tabs.browser(tab), &WebBrowser::navigationCompleted, this,
                [this, tab] { onNavigationCompleted(tab); });
    }
    connect(m_tabs.browser(FeedbackTab), &WebBrowser::documentCompleted, this,
            &LookupPages::onFeedbackDocumentCompleted);
}

void LookupPages::connectOptionControls()
{
    // A changed option shows its tab's page anew.
    for (int tab = 0; tab < HomeTab; ++tab) {
        const OptionRow &row = optionRow(tab);
        for (QComboBox *list : {row.historyBox, row.perPageBox, row.sortBox}) {
            if (list)
                connect(list, &QComboBox::currentIndexChanged, this, [this, tab] { load(tab); });
        }
        for (QCheckBox *box : {row.completedBox, row.highBidderOnlyBox}) {
            if (box)
                connect(box, &QCheckBox::stateChanged, this, [this, tab] { load(tab); });
        }
        if (row.negativeOnlyBox) {
            connect(row.negativeOnlyBox, &QCheckBox::stateChanged, this,
                    [this, tab] { onNegativeOnlyChanged(tab); });
        }
    }
}

const OptionRow &LookupPages::optionRow(int tab) const
{
    return m_tabs.tab(tab)->options();
}

FrontFirst &LookupPages::frontFirst() const
{
    return *m_frontFirst;
}

LookupOptions LookupPages::options() const
{
    const OptionRow &sellerRow = m_tabs.tab(SellerTab)->options();
    const OptionRow &bidderRow = m_tabs.tab(BidderTab)->options();
    const OptionRow &feedbackRow = m_tabs.tab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = m_tabs.tab(FeedbackLeftTab)->options();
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

QString LookupPages::userId() const
{
    if (!m_userIdInUse.isEmpty())
        return m_userIdInUse;
    return UserIdText::orEmpty(m_userIdBox->currentText());
}

QString LookupPages::askedUserId(int tab) const
{
    return tab >= 0 && tab < HomeTab ? m_tabs.tab(tab)->askedMember() : QString();
}

void LookupPages::remember(int tab)
{
    m_tabs.tab(tab)->setAskedMember(userId());
}

QString LookupPages::address(MarketPage page) const
{
    const Source source = m_source();
    return LookupAddresses::address(source.set, page, source.base, userId(), options());
}

void LookupPages::load(int tab)
{
    if (userId().isEmpty())
        return;
    remember(tab);
    const QCheckBox *negativeOnly = optionRow(tab).negativeOnlyBox;
    if (negativeOnly && negativeOnly->checkState() != Qt::Unchecked)
        loadNegative(tab);
    else
        navigate(tab, address(kindOf(tab).page));
}

void LookupPages::reloadAskedPage(int tab)
{
    loadForAskedMember(tab, &LookupPages::load);
}

void LookupPages::reloadAskedPages()
{
    for (int tab = 0; tab < HomeTab; ++tab)
        reloadAskedPage(tab);
}

void LookupPages::loadNegative(int tab)
{
    remember(tab);
    const LookupKind &kind = kindOf(tab);
    const QString filtered = address(kind.negativePage);
    if (!filtered.isEmpty())
        navigate(tab, filtered);
    else
        post(tab, kind.filterAddress(), userId());
}

void LookupPages::navigate(int tab, const QString &url)
{
    WebBrowser *browser = m_tabs.browser(tab);
    m_frontFirst->load(tab, url, [browser, url] { browser->navigate(url); });
}

void LookupPages::post(int tab, const QString &url, const QString &userId)
{
    WebBrowser *browser = m_tabs.browser(tab);
    m_frontFirst->load(tab, url, [browser, url, body = LookupAddresses::filterPostBody(userId)] {
        browser->navigatePost(url, body);
    });
}

bool LookupPages::hasFilterPage(int tab)
{
    return tab >= 0 && tab < HomeTab && kindOf(tab).filterAddress;
}

void LookupPages::repostFilterPage(int fromTab, int toTab)
{
    if (!hasFilterPage(fromTab))
        return;
    const QString url = kindOf(fromTab).filterAddress();
    if (toTab == HomeTab)
        m_addressEdit->setText(url);
    post(toTab, url, askedUserId(fromTab));
}

void LookupPages::repostAfterNextNavigation(int tab)
{
    m_repostPending[static_cast<size_t>(tab)] = true;
}

bool LookupPages::repostPending(int tab) const
{
    return tab >= 0 && tab < HomeTab && m_repostPending[static_cast<size_t>(tab)];
}

void LookupPages::onNegativeOnlyChanged(int tab)
{
    const OptionRow &row = optionRow(tab);
    if (row.negativeOnlyBox->checkState() == Qt::Checked) {
        setListUsable(row.perPageBox, false);
        if (!userId().isEmpty())
            loadNegative(tab);
    } else {
        setListUsable(row.perPageBox, true);
        load(tab);
    }
}

void LookupPages::onNavigationCompleted(int tab)
{
    bool &pending = m_repostPending[static_cast<size_t>(tab)];
    if (!pending)
        return;
    // Cleared before the re-post, whose own completion must not post again.
    pending = false;
    if (isFilterPage(m_tabs.browser(tab)->locationUrl()))
        loadForAskedMember(tab, &LookupPages::loadNegative);
}

void LookupPages::loadForAskedMember(int tab, void (LookupPages::*load)(int))
{
    // For the member the tab was asked for, not for text typed in the box since.
    m_userIdInUse = askedUserId(tab);
    if (!m_userIdInUse.isEmpty())
        (this->*load)(tab);
    m_userIdInUse.clear();
}

void LookupPages::onFeedbackDocumentCompleted()
{
    m_tabs.tab(FeedbackTab)
        ->marker()
        ->setPixmap(QPixmap(QStringLiteral(":/markers/star-idle.png")));
}
