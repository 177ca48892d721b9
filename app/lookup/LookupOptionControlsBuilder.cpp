#include "LookupOptionControlsBuilder.h"

#include "LookupOptionLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("LookupOptions", text);
}

QLabel *label(QWidget *page, const char *name, const char *caption)
{
    auto *control = new QLabel(tr(caption), page);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QComboBox *list(QWidget *page, const char *name, const QList<OptionItem> &items,
                const char *tooltip, QLabel *buddy)
{
    auto *control = new QComboBox(page);
    control->setObjectName(QString::fromLatin1(name));
    control->addItems(LookupOptionLists::items(items));
    control->setCurrentIndex(-1);
    control->setToolTip(tr(tooltip));
    if (buddy)
        buddy->setBuddy(control);
    return control;
}

QCheckBox *checkBox(QWidget *page, const char *name, const char *caption, const char *tooltip)
{
    auto *control = new QCheckBox(tr(caption), page);
    control->setObjectName(QString::fromLatin1(name));
    if (tooltip)
        control->setToolTip(tr(tooltip));
    return control;
}

QLabel *creditLink(QWidget *page, const char *name)
{
    QLabel *link = label(page, name, QT_TRANSLATE_NOOP("LookupOptions", "Wendover Robots"));
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    link->setMouseTracking(true);
    return link;
}

const char sortTip[] =
    QT_TRANSLATE_NOOP("LookupOptions", "Choose how you would like the auctions to be sorted.");
const char auctionsTip[] =
    QT_TRANSLATE_NOOP("LookupOptions", "Choose how may auctions you wish to view on each page.  "
                                       "Large numbers of auctions take longer to download.");
const char feedbackTip[] = QT_TRANSLATE_NOOP(
    "LookupOptions", "Choose the number of feedback comments you would like to view on each page.");
} // namespace

void buildLookupOptionControls(const std::array<BrowserTab *, TabCount> &tabs,
                               LookupOptionControls &o)
{
    using namespace LookupOptionLists;

    QWidget *seller = tabs[SellerTab];
    o.historyLabel = label(seller, "lblHistory", QT_TRANSLATE_NOOP("LookupOptions", "H&istory:"));
    o.historyBox =
        list(seller, "cmbHistory", history(),
             QT_TRANSLATE_NOOP("LookupOptions",
                               "Choose how much auction history you would like to view."),
             o.historyLabel);
    o.sellerPerPageLabel =
        label(seller, "lblAuctionsPerPage", QT_TRANSLATE_NOOP("LookupOptions", "Per &page:"));
    o.sellerPerPageBox =
        list(seller, "cmbAuctionsPerPage", auctionsPerPage(), auctionsTip, o.sellerPerPageLabel);
    o.sellerSortLabel = label(seller, "lblSortBy", QT_TRANSLATE_NOOP("LookupOptions", "S&ort:"));
    o.sellerSortBox = list(seller, "cmbSellerSortBy", sellerSort(), sortTip, o.sellerSortLabel);

    QWidget *bidder = tabs[BidderTab];
    o.bidderCompletedBox = checkBox(
        bidder, "chkBidderCompletedItems", QT_TRANSLATE_NOOP("LookupOptions", "&Completed items"),
        QT_TRANSLATE_NOOP("LookupOptions", "Checking this box will show all auctions, current and "
                                           "completed with the last 30 days."));
    o.evenIfNotHighBidderBox = checkBox(
        bidder, "chkEvenIfNotHighBidder",
        QT_TRANSLATE_NOOP("LookupOptions", "Only if high bi&dder"),
        QT_TRANSLATE_NOOP("LookupOptions", "Checking this box will limit the display to auctions "
                                           "in which this user is or was the high bidder."));
    o.bidderPerPageLabel =
        label(bidder, "lblBidderAuctionsPerPage", QT_TRANSLATE_NOOP("LookupOptions", "Per &page:"));
    o.bidderPerPageBox = list(bidder, "cboBidderAuctionsPerPage", auctionsPerPage(), auctionsTip,
                              o.bidderPerPageLabel);
    o.bidderSortLabel =
        label(bidder, "lblBidderSortBy", QT_TRANSLATE_NOOP("LookupOptions", "Sort:"));
    o.bidderSortBox = list(bidder, "cmbBidderSortBy", bidderSort(), sortTip, o.bidderSortLabel);

    QWidget *feedback = tabs[FeedbackTab];
    o.feedbackPerPageLabel = label(feedback, "lblFeedbackPerPage",
                                   QT_TRANSLATE_NOOP("LookupOptions", "Feedbac&k per page:"));
    o.feedbackPerPageBox = list(feedback, "cmbFeedbackPerPage", feedbackPerPage(), feedbackTip,
                                o.feedbackPerPageLabel);
    o.feedbackNegativeOnlyBox =
        checkBox(feedback, "chkFeedbackNegOnly",
                 QT_TRANSLATE_NOOP("LookupOptions", "Negative and Neutral Only"), nullptr);
    o.feedbackCourtesyLabel =
        label(feedback, "lblCourtesyOf", QT_TRANSLATE_NOOP("LookupOptions", "(courtesy of"));
    o.feedbackCreditLink = creditLink(feedback, "lblWendoverRobets1");
    o.feedbackCreditParen = label(feedback, "lblParen1", ")");

    QWidget *feedbackLeft = tabs[FeedbackLeftTab];
    o.feedbackLeftPerPageLabel = label(feedbackLeft, "lblFeedbackLeftPerPage",
                                       QT_TRANSLATE_NOOP("LookupOptions", "Feedback per page:"));
    o.feedbackLeftPerPageBox = list(feedbackLeft, "cmbFeedbackLeftPerPage", feedbackLeftPerPage(),
                                    feedbackTip, o.feedbackLeftPerPageLabel);
    o.feedbackLeftNegativeOnlyBox =
        checkBox(feedbackLeft, "chkFeedbackLeftNegOnly",
                 QT_TRANSLATE_NOOP("LookupOptions", "Negative Only"), nullptr);
    o.feedbackLeftCourtesyLabel =
        label(feedbackLeft, "lblCourtesy2", QT_TRANSLATE_NOOP("LookupOptions", "(courtesy of"));
    o.feedbackLeftCreditLink = creditLink(feedbackLeft, "lblWendover2");
    o.feedbackLeftCreditParen = label(feedbackLeft, "lblParen2", ")");

    // Labels that hand the pointer back from a credit link follow the pointer too.
    for (QWidget *w : {static_cast<QWidget *>(o.feedbackCourtesyLabel),
                       static_cast<QWidget *>(o.feedbackNegativeOnlyBox),
                       static_cast<QWidget *>(o.feedbackLeftCourtesyLabel),
                       static_cast<QWidget *>(o.feedbackLeftCreditParen),
                       static_cast<QWidget *>(o.feedbackLeftNegativeOnlyBox)})
        w->setMouseTracking(true);
}
