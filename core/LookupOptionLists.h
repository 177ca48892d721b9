#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of a lookup option list: what the user sees and what the address carries.
struct OptionItem
{
    QString item;
    QString value;
};

// The design-time lists of the lookup option controls, in list order (list order = index).
namespace LookupOptionLists {

const QList<OptionItem> &history();
const QList<OptionItem> &sellerSort();
const QList<OptionItem> &auctionsPerPage();
const QList<OptionItem> &bidderSort();
const QList<OptionItem> &feedbackPerPage();
const QList<OptionItem> &feedbackLeftPerPage();

QStringList items(const QList<OptionItem> &list);

// The value text of the selected index; noSelection for an index outside the list (-1).
QString valueAt(const QList<OptionItem> &list, int index, const QString &noSelection = {});

} // namespace LookupOptionLists
