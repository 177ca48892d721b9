#pragma once

#include <QList>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

// The option controls above a lookup tab's page. A tab has only those of its kind; the others
// stay null. The tab owns the widgets; this only names them.
struct OptionRow
{
    QLabel *historyLabel = nullptr;
    QComboBox *historyBox = nullptr;
    QLabel *perPageLabel = nullptr;
    QComboBox *perPageBox = nullptr;
    QLabel *sortLabel = nullptr;
    QComboBox *sortBox = nullptr;

    // The Bidder tab's two boxes.
    QCheckBox *completedBox = nullptr;
    QCheckBox *highBidderOnlyBox = nullptr;

    // The feedback tabs' filter box and its credit line "(courtesy of <link>)".
    QCheckBox *negativeOnlyBox = nullptr;
    QLabel *courtesyLabel = nullptr;
    QLabel *creditLink = nullptr;
    QLabel *creditParen = nullptr;

    // The controls as they stand in the row, for the tab to put beside its toolbar.
    QBoxLayout *layout = nullptr;
    // The controls Tab reaches, in their order.
    QList<QWidget *> tabStops;
};
