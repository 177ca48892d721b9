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

void buildLookupOptionControls(const std::array<TabPage, TabCount> &tabs, LookupOptionControls &o)
{
    using namespace LookupOptionLists;

    QWidget *seller = tabs[SellerTab].page;
    o.lblHistory = label(seller, "lblHistory", QT_TRANSLATE_NOOP("LookupOptions", "H&istory:"));
    o.cmbHistory =
        list(seller, "cmbHistory", history(),
             QT_TRANSLATE_NOOP("LookupOptions",
                               "Choose how much auction history you would like to view."),
             o.lblHistory);
    o.lblAuctionsPerPage =
        label(seller, "lblAuctionsPerPage", QT_TRANSLATE_NOOP("LookupOptions", "Per &page:"));
    o.cmbAuctionsPerPage =
        list(seller, "cmbAuctionsPerPage", auctionsPerPage(), auctionsTip, o.lblAuctionsPerPage);
    o.lblSortBy = label(seller, "lblSortBy", QT_TRANSLATE_NOOP("LookupOptions", "S&ort:"));
    o.cmbSellerSortBy = list(seller, "cmbSellerSortBy", sellerSort(), sortTip, o.lblSortBy);

    QWidget *bidder = tabs[BidderTab].page;
    o.chkBidderCompletedItems = checkBox(
        bidder, "chkBidderCompletedItems", QT_TRANSLATE_NOOP("LookupOptions", "&Completed items"),
        QT_TRANSLATE_NOOP("LookupOptions", "Checking this box will show all auctions, current and "
                                           "completed with the last 30 days."));
    o.chkEvenIfNotHighBidder = checkBox(
        bidder, "chkEvenIfNotHighBidder",
        QT_TRANSLATE_NOOP("LookupOptions", "Only if high bi&dder"),
        QT_TRANSLATE_NOOP("LookupOptions", "Checking this box will limit the display to auctions "
                                           "in which this user is or was the high bidder."));
    o.lblBidderAuctionsPerPage =
        label(bidder, "lblBidderAuctionsPerPage", QT_TRANSLATE_NOOP("LookupOptions", "Per &page:"));
    o.cboBidderAuctionsPerPage = list(bidder, "cboBidderAuctionsPerPage", auctionsPerPage(),
                                      auctionsTip, o.lblBidderAuctionsPerPage);
    o.lblBidderSortBy =
        label(bidder, "lblBidderSortBy", QT_TRANSLATE_NOOP("LookupOptions", "Sort:"));
    o.cmbBidderSortBy = list(bidder, "cmbBidderSortBy", bidderSort(), sortTip, o.lblBidderSortBy);

    QWidget *feedback = tabs[FeedbackTab].page;
    o.lblFeedbackPerPage = label(feedback, "lblFeedbackPerPage",
                                 QT_TRANSLATE_NOOP("LookupOptions", "Feedbac&k per page:"));
    o.cmbFeedbackPerPage =
        list(feedback, "cmbFeedbackPerPage", feedbackPerPage(), feedbackTip, o.lblFeedbackPerPage);
    o.chkFeedbackNegOnly =
        checkBox(feedback, "chkFeedbackNegOnly",
                 QT_TRANSLATE_NOOP("LookupOptions", "Negative and Neutral Only"), nullptr);
    o.lblCourtesyOf =
        label(feedback, "lblCourtesyOf", QT_TRANSLATE_NOOP("LookupOptions", "(courtesy of"));
    o.lblWendoverRobets1 = creditLink(feedback, "lblWendoverRobets1");
    o.lblParen1 = label(feedback, "lblParen1", ")");

    QWidget *feedbackLeft = tabs[FeedbackLeftTab].page;
    o.lblFeedbackLeftPerPage = label(feedbackLeft, "lblFeedbackLeftPerPage",
                                     QT_TRANSLATE_NOOP("LookupOptions", "Feedback per page:"));
    o.cmbFeedbackLeftPerPage = list(feedbackLeft, "cmbFeedbackLeftPerPage", feedbackLeftPerPage(),
                                    feedbackTip, o.lblFeedbackLeftPerPage);
    o.chkFeedbackLeftNegOnly =
        checkBox(feedbackLeft, "chkFeedbackLeftNegOnly",
                 QT_TRANSLATE_NOOP("LookupOptions", "Negative Only"), nullptr);
    o.lblCourtesy2 =
        label(feedbackLeft, "lblCourtesy2", QT_TRANSLATE_NOOP("LookupOptions", "(courtesy of"));
    o.lblWendover2 = creditLink(feedbackLeft, "lblWendover2");
    o.lblParen2 = label(feedbackLeft, "lblParen2", ")");

    // Labels that hand the pointer back from a credit link follow the pointer too.
    for (QWidget *w :
         {static_cast<QWidget *>(o.lblCourtesyOf), static_cast<QWidget *>(o.chkFeedbackNegOnly),
          static_cast<QWidget *>(o.lblCourtesy2), static_cast<QWidget *>(o.lblParen2),
          static_cast<QWidget *>(o.chkFeedbackLeftNegOnly)})
        w->setMouseTracking(true);
}
