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
    , m_chooseServer(std::move(chooseServer))
{
    connectOptionControls();
    connect(m_controls.WebBrowserFeedback(), &WebBrowser::navigateComplete, this,
            &LookupPages::onFeedbackNavigateComplete);
    connect(m_controls.WebBrowserFeedbackGiven(), &WebBrowser::navigateComplete, this,
            &LookupPages::onFeedbackLeftNavigateComplete);
    connect(m_controls.WebBrowserFeedback(), &WebBrowser::documentComplete, this,
            &LookupPages::onFeedbackDocumentComplete);
}

void LookupPages::connectOptionControls()
{
    const LookupOptionControls &o = m_controls.options;
    for (QComboBox *list : {o.cmbAuctionsPerPage, o.cmbHistory, o.cmbSellerSortBy})
        connect(list, &QComboBox::currentIndexChanged, this, &LookupPages::GetSellerData);
    for (QComboBox *list : {o.cboBidderAuctionsPerPage, o.cmbBidderSortBy})
        connect(list, &QComboBox::currentIndexChanged, this, &LookupPages::GetBidderData);
    for (QCheckBox *box : {o.chkBidderCompletedItems, o.chkEvenIfNotHighBidder})
        connect(box, &QCheckBox::stateChanged, this, &LookupPages::GetBidderData);
    connect(o.cmbFeedbackPerPage, &QComboBox::currentIndexChanged, this,
            &LookupPages::GetFeedbackReceived);
    connect(o.cmbFeedbackLeftPerPage, &QComboBox::currentIndexChanged, this,
            &LookupPages::GetFeedbackLeft);
    connect(o.chkFeedbackNegOnly, &QCheckBox::stateChanged, this,
            &LookupPages::OnFeedbackNegOnlyClick);
    connect(o.chkFeedbackLeftNegOnly, &QCheckBox::stateChanged, this,
            &LookupPages::OnFeedbackLeftNegOnlyClick);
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

void LookupPages::GetSellerData()
{
    if (userId().isEmpty())
        return;
    SellerNavigate(LookupAddresses::seller(m_chooseServer(), userId(), options()));
}

void LookupPages::GetBidderData()
{
    if (userId().isEmpty())
        return;
    BidderNavigate(LookupAddresses::bidder(m_chooseServer(), userId(), options()));
}

void LookupPages::GetFeedbackReceived()
{
    if (userId().isEmpty())
        return;
    if (m_controls.options.chkFeedbackNegOnly->checkState() == Qt::Unchecked)
        FeedbackNavigate(LookupAddresses::feedbackReceived(m_chooseServer(), userId(), options()));
    else
        GetNegFeedback();
}

void LookupPages::GetFeedbackLeft()
{
    if (userId().isEmpty())
        return;
    if (m_controls.options.chkFeedbackLeftNegOnly->checkState() == Qt::Unchecked)
        FeedbackGivenNavigate(LookupAddresses::feedbackLeft(m_chooseServer(), userId(), options()));
    else
        GetNegFeedbackLeft();
}

void LookupPages::GetNegFeedback()
{
    m_controls.WebBrowserFeedback()->navigatePost(LookupAddresses::negFeedbackAddress(),
                                                  LookupAddresses::filterPostBody(userId()));
}

void LookupPages::GetNegFeedbackLeft()
{
    m_controls.WebBrowserFeedbackGiven()->navigatePost(LookupAddresses::negFeedbackLeftAddress(),
                                                       LookupAddresses::filterPostBody(userId()));
}

void LookupPages::SellerNavigate(const QString &sURL)
{
    m_controls.WebBrowserSeller()->navigate(sURL);
}

void LookupPages::BidderNavigate(const QString &sURL)
{
    m_controls.WebBrowserBidder()->navigate(sURL);
}

void LookupPages::FeedbackNavigate(const QString &sURL)
{
    m_controls.WebBrowserFeedback()->navigate(sURL);
}

void LookupPages::FeedbackGivenNavigate(const QString &sURL)
{
    m_controls.WebBrowserFeedbackGiven()->navigate(sURL);
}

void LookupPages::OnFeedbackNegOnlyClick()
{
    const LookupOptionControls &o = m_controls.options;
    if (o.chkFeedbackNegOnly->checkState() == Qt::Checked) {
        setListUsable(o.cmbFeedbackPerPage, false);
        if (!userId().isEmpty())
            GetNegFeedback();
    } else {
        setListUsable(o.cmbFeedbackPerPage, true);
        GetFeedbackReceived();
    }
}

void LookupPages::OnFeedbackLeftNegOnlyClick()
{
    const LookupOptionControls &o = m_controls.options;
    if (o.chkFeedbackLeftNegOnly->checkState() == Qt::Checked) {
        setListUsable(o.cmbFeedbackLeftPerPage, false);
        if (!userId().isEmpty())
            GetNegFeedbackLeft();
    } else {
        setListUsable(o.cmbFeedbackLeftPerPage, true);
        GetFeedbackLeft();
    }
}

void LookupPages::onFeedbackNavigateComplete()
{
    if (!m_state.bRepostFeedback)
        return;
    // Cleared before the re-post, whose own completion must not post again.
    m_state.bRepostFeedback = false;
    if (isFilterPage(m_controls.WebBrowserFeedback()->locationURL()))
        GetNegFeedback();
}

void LookupPages::onFeedbackLeftNavigateComplete()
{
    if (!m_state.bRepostFeedbackLeft)
        return;
    m_state.bRepostFeedbackLeft = false;
    if (isFilterPage(m_controls.WebBrowserFeedbackGiven()->locationURL()))
        GetNegFeedbackLeft();
}

void LookupPages::onFeedbackDocumentComplete()
{
    m_controls.tabs[FeedbackTab].star->setPixmap(
        QPixmap(QStringLiteral(":/markers/star-idle.png")));
}
