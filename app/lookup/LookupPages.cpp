#include "LookupPages.h"

#include "MainControls.h"
#include "MainState.h"
#include "WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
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

LookupPages::LookupPages(MainControls &controls, MainState &state, CgiAddress chooseServer,
                         QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_state(state)
    , m_cgiAddress(std::move(chooseServer))
{
    connectOptionControls();
    connect(m_controls.feedbackBrowser(), &WebBrowser::navigateComplete, this,
            &LookupPages::onFeedbackNavigateComplete);
    connect(m_controls.feedbackLeftBrowser(), &WebBrowser::navigateComplete, this,
            &LookupPages::onFeedbackLeftNavigateComplete);
    connect(m_controls.feedbackBrowser(), &WebBrowser::documentComplete, this,
            &LookupPages::onFeedbackDocumentComplete);
}

void LookupPages::connectOptionControls()
{
    const LookupOptionControls &o = m_controls.options;
    for (QComboBox *list : {o.cmbAuctionsPerPage, o.cmbHistory, o.cmbSellerSortBy})
        connect(list, &QComboBox::currentIndexChanged, this, &LookupPages::loadSeller);
    for (QComboBox *list : {o.cboBidderAuctionsPerPage, o.cmbBidderSortBy})
        connect(list, &QComboBox::currentIndexChanged, this, &LookupPages::loadBidder);
    for (QCheckBox *box : {o.chkBidderCompletedItems, o.chkEvenIfNotHighBidder})
        connect(box, &QCheckBox::stateChanged, this, &LookupPages::loadBidder);
    connect(o.cmbFeedbackPerPage, &QComboBox::currentIndexChanged, this,
            &LookupPages::loadFeedbackReceived);
    connect(o.cmbFeedbackLeftPerPage, &QComboBox::currentIndexChanged, this,
            &LookupPages::loadFeedbackLeft);
    connect(o.chkFeedbackNegOnly, &QCheckBox::stateChanged, this,
            &LookupPages::onFeedbackNegativeOnlyClicked);
    connect(o.chkFeedbackLeftNegOnly, &QCheckBox::stateChanged, this,
            &LookupPages::onFeedbackLeftNegativeOnlyClicked);
}

LookupOptions LookupPages::options() const
{
    const LookupOptionControls &o = m_controls.options;
    LookupOptions options;
    options.history = o.cmbHistory->currentIndex();
    options.sellerSort = o.cmbSellerSortBy->currentIndex();
    options.sellerRows = o.cmbAuctionsPerPage->currentIndex();
    options.bidderSort = o.cmbBidderSortBy->currentIndex();
    options.bidderRows = o.cboBidderAuctionsPerPage->currentIndex();
    options.bidderCompleted = o.chkBidderCompletedItems->checkState() == Qt::Checked;
    options.onlyIfHighBidder = o.chkEvenIfNotHighBidder->checkState() == Qt::Checked;
    options.feedbackItems = o.cmbFeedbackPerPage->currentIndex();
    options.feedbackLeftItems = o.cmbFeedbackLeftPerPage->currentIndex();
    return options;
}

QString LookupPages::userId() const
{
    return m_controls.cmbUserID->currentText();
}

void LookupPages::loadSeller()
{
    if (userId().isEmpty())
        return;
    navigateSeller(LookupAddresses::seller(m_cgiAddress(), userId(), options()));
}

void LookupPages::loadBidder()
{
    if (userId().isEmpty())
        return;
    navigateBidder(LookupAddresses::bidder(m_cgiAddress(), userId(), options()));
}

void LookupPages::loadFeedbackReceived()
{
    if (userId().isEmpty())
        return;
    if (m_controls.options.chkFeedbackNegOnly->checkState() == Qt::Unchecked)
        navigateFeedback(LookupAddresses::feedbackReceived(m_cgiAddress(), userId(), options()));
    else
        loadNegativeFeedback();
}

void LookupPages::loadFeedbackLeft()
{
    if (userId().isEmpty())
        return;
    if (m_controls.options.chkFeedbackLeftNegOnly->checkState() == Qt::Unchecked)
        navigateFeedbackLeft(LookupAddresses::feedbackLeft(m_cgiAddress(), userId(), options()));
    else
        loadNegativeFeedbackLeft();
}

void LookupPages::loadNegativeFeedback()
{
    m_controls.feedbackBrowser()->navigatePost(LookupAddresses::negFeedbackAddress(),
                                               LookupAddresses::filterPostBody(userId()));
}

void LookupPages::loadNegativeFeedbackLeft()
{
    m_controls.feedbackLeftBrowser()->navigatePost(LookupAddresses::negFeedbackLeftAddress(),
                                                   LookupAddresses::filterPostBody(userId()));
}

void LookupPages::navigateSeller(const QString &url)
{
    m_controls.sellerBrowser()->navigate(url);
}

void LookupPages::navigateBidder(const QString &url)
{
    m_controls.bidderBrowser()->navigate(url);
}

void LookupPages::navigateFeedback(const QString &url)
{
    m_controls.feedbackBrowser()->navigate(url);
}

void LookupPages::navigateFeedbackLeft(const QString &url)
{
    m_controls.feedbackLeftBrowser()->navigate(url);
}

void LookupPages::onFeedbackNegativeOnlyClicked()
{
    const LookupOptionControls &o = m_controls.options;
    if (o.chkFeedbackNegOnly->checkState() == Qt::Checked) {
        setListUsable(o.cmbFeedbackPerPage, false);
        if (!userId().isEmpty())
            loadNegativeFeedback();
    } else {
        setListUsable(o.cmbFeedbackPerPage, true);
        loadFeedbackReceived();
    }
}

void LookupPages::onFeedbackLeftNegativeOnlyClicked()
{
    const LookupOptionControls &o = m_controls.options;
    if (o.chkFeedbackLeftNegOnly->checkState() == Qt::Checked) {
        setListUsable(o.cmbFeedbackLeftPerPage, false);
        if (!userId().isEmpty())
            loadNegativeFeedbackLeft();
    } else {
        setListUsable(o.cmbFeedbackLeftPerPage, true);
        loadFeedbackLeft();
    }
}

void LookupPages::onFeedbackNavigateComplete()
{
    if (!m_state.repostFeedback)
        return;
    // Cleared before the re-post, whose own completion must not post again.
    m_state.repostFeedback = false;
    if (isFilterPage(m_controls.feedbackBrowser()->locationURL()))
        loadNegativeFeedback();
}

void LookupPages::onFeedbackLeftNavigateComplete()
{
    if (!m_state.repostFeedbackLeft)
        return;
    m_state.repostFeedbackLeft = false;
    if (isFilterPage(m_controls.feedbackLeftBrowser()->locationURL()))
        loadNegativeFeedbackLeft();
}

void LookupPages::onFeedbackDocumentComplete()
{
    m_controls.tabs[FeedbackTab].star->setPixmap(
        QPixmap(QStringLiteral(":/markers/star-idle.png")));
}
