#include "OptionRowBuilder.h"

#include "Hosts.h"
#include "LookupOptionLists.h"

#include <QBoxLayout>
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
    QLabel *link = label(page, name, Hosts::filterServiceName);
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
// How the option rows of the two feedback tabs differ.
struct FeedbackRowDesign
{
    const char *perPageLabelName;
    const char *perPageCaption;
    const char *perPageBoxName;
    const QList<OptionItem> &(*perPageItems)();
    const char *negativeOnlyName;
    const char *negativeOnlyCaption;
    const char *courtesyName;
    const char *creditLinkName;
    const char *creditParenName;
};

const FeedbackRowDesign feedbackDesign = {
    "lblFeedbackPerPage", QT_TRANSLATE_NOOP("LookupOptions", "Feedbac&k per page:"),
    "cmbFeedbackPerPage", &LookupOptionLists::feedbackPerPage,
    "chkFeedbackNegOnly", QT_TRANSLATE_NOOP("LookupOptions", "Negative and Neutral Only"),
    "lblCourtesyOf",      "lblWendoverRobets1",
    "lblParen1",
};

const FeedbackRowDesign feedbackLeftDesign = {
    "lblFeedbackLeftPerPage",
    QT_TRANSLATE_NOOP("LookupOptions", "Feedback per page:"),
    "cmbFeedbackLeftPerPage",
    &LookupOptionLists::feedbackLeftPerPage,
    "chkFeedbackLeftNegOnly",
    QT_TRANSLATE_NOOP("LookupOptions", "Negative Only"),
    "lblCourtesy2",
    "lblWendover2",
    "lblParen2",
};

// A row of controls side by side, each entry a control or a column of them.
QHBoxLayout *sideBySide(std::initializer_list<QWidget *> controls)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : controls)
        row->addWidget(control);
    return row;
}

// Two lines of controls, one above the other, as a single entry of a row.
QVBoxLayout *stacked(QWidget *upper, QLayout *lower)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(upper);
    column->addLayout(lower);
    return column;
}

QVBoxLayout *stacked(QWidget *upper, QWidget *lower)
{
    return stacked(upper, sideBySide({lower}));
}

OptionRow feedbackRow(QWidget *tab, const FeedbackRowDesign &design)
{
    OptionRow row;
    row.perPageLabel = label(tab, design.perPageLabelName, design.perPageCaption);
    row.perPageBox =
        list(tab, design.perPageBoxName, design.perPageItems(), feedbackTip, row.perPageLabel);
    row.negativeOnlyBox =
        checkBox(tab, design.negativeOnlyName, design.negativeOnlyCaption, nullptr);
    row.courtesyLabel =
        label(tab, design.courtesyName, QT_TRANSLATE_NOOP("LookupOptions", "(courtesy of"));
    row.creditLink = creditLink(tab, design.creditLinkName);
    row.creditParen = label(tab, design.creditParenName, ")");
    // Labels that hand the pointer back from a credit link follow the pointer too.
    for (QWidget *w :
         {static_cast<QWidget *>(row.courtesyLabel), static_cast<QWidget *>(row.negativeOnlyBox)})
        w->setMouseTracking(true);

    QHBoxLayout *credit = sideBySide({row.courtesyLabel, row.creditLink, row.creditParen});
    credit->setSpacing(0);
    credit->addStretch();
    row.layout = sideBySide({row.perPageLabel, row.perPageBox});
    row.layout->addLayout(stacked(row.negativeOnlyBox, credit));
    row.tabStops = {row.perPageBox, row.negativeOnlyBox};
    return row;
}
} // namespace

OptionRow OptionRowBuilder::seller(QWidget *tab)
{
    using namespace LookupOptionLists;
    OptionRow row;
    row.historyLabel = label(tab, "lblHistory", QT_TRANSLATE_NOOP("LookupOptions", "H&istory:"));
    row.historyBox =
        list(tab, "cmbHistory", history(),
             QT_TRANSLATE_NOOP("LookupOptions",
                               "Choose how much auction history you would like to view."),
             row.historyLabel);
    row.perPageLabel =
        label(tab, "lblAuctionsPerPage", QT_TRANSLATE_NOOP("LookupOptions", "Per &page:"));
    row.perPageBox =
        list(tab, "cmbAuctionsPerPage", auctionsPerPage(), auctionsTip, row.perPageLabel);
    row.sortLabel = label(tab, "lblSortBy", QT_TRANSLATE_NOOP("LookupOptions", "S&ort:"));
    row.sortBox = list(tab, "cmbSellerSortBy", sellerSort(), sortTip, row.sortLabel);
    row.layout = sideBySide({row.historyLabel, row.historyBox, row.perPageLabel, row.perPageBox,
                             row.sortLabel, row.sortBox});
    row.tabStops = {row.historyBox, row.perPageBox, row.sortBox};
    return row;
}

OptionRow OptionRowBuilder::bidder(QWidget *tab)
{
    using namespace LookupOptionLists;
    OptionRow row;
    row.completedBox = checkBox(
        tab, "chkBidderCompletedItems", QT_TRANSLATE_NOOP("LookupOptions", "&Completed items"),
        QT_TRANSLATE_NOOP("LookupOptions", "Checking this box will show all auctions, current and "
                                           "completed with the last 30 days."));
    row.highBidderOnlyBox = checkBox(
        tab, "chkEvenIfNotHighBidder", QT_TRANSLATE_NOOP("LookupOptions", "Only if high bi&dder"),
        QT_TRANSLATE_NOOP("LookupOptions", "Checking this box will limit the display to auctions "
                                           "in which this user is or was the high bidder."));
    row.perPageLabel =
        label(tab, "lblBidderAuctionsPerPage", QT_TRANSLATE_NOOP("LookupOptions", "Per &page:"));
    row.perPageBox =
        list(tab, "cboBidderAuctionsPerPage", auctionsPerPage(), auctionsTip, row.perPageLabel);
    row.sortLabel = label(tab, "lblBidderSortBy", QT_TRANSLATE_NOOP("LookupOptions", "Sort:"));
    row.sortBox = list(tab, "cmbBidderSortBy", bidderSort(), sortTip, row.sortLabel);
    row.layout = sideBySide({row.perPageLabel, row.perPageBox, row.sortLabel, row.sortBox});
    row.layout->insertLayout(0, stacked(row.completedBox, row.highBidderOnlyBox));
    row.tabStops = {row.completedBox, row.highBidderOnlyBox, row.sortBox, row.perPageBox};
    return row;
}

OptionRow OptionRowBuilder::feedback(QWidget *tab)
{
    return feedbackRow(tab, feedbackDesign);
}

OptionRow OptionRowBuilder::feedbackLeft(QWidget *tab)
{
    OptionRow row = feedbackRow(tab, feedbackLeftDesign);
    // The second row's closing parenthesis follows the pointer as well.
    row.creditParen->setMouseTracking(true);
    return row;
}
