#include "LookupOptionLists.h"

#include <initializer_list>
#include <utility>

namespace {
QList<OptionItem> make(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    QList<OptionItem> list;
    for (const auto &[item, value] : entries)
        list.append({QString::fromUtf8(item), QString::fromUtf8(value)});
    return list;
}
} // namespace

const QList<OptionItem> &LookupOptionLists::history()
{
    static const QList<OptionItem> list = make({{"Current", "-1"},
                                                {"1  Day", "1"},
                                                {"2 Days", "2"},
                                                {"1 Week", "7"},
                                                {"2 Weeks", "14"},
                                                {"30 Days", "30"}});
    return list;
}

const QList<OptionItem> &LookupOptionLists::sellerSort()
{
    static const QList<OptionItem> list = make({{"Start Date - Recent 1st", "8"},
                                                {"Start Date - Oldest 1st", "2"},
                                                {"End Date - Recent  1st", "9"},
                                                {"End Date - Oldest 1st", "3"},
                                                {"Item Number - Low 1st", "1"},
                                                {"Item Number - High 1st", "7"},
                                                {"Price - Low to High", "4"},
                                                {"Price - High to Low", "10"},
                                                {"Auction Title - A to Z", "5"},
                                                {"Auction Title - Z to A", "19"},
                                                {"High Bidder Name: A to Z", "6"},
                                                {"High Bidder Name: Z to A", "24"}});
    return list;
}

const QList<OptionItem> &LookupOptionLists::auctionsPerPage()
{
    static const QList<OptionItem> list = make({{"All", "0"},
                                                {"5", "5"},
                                                {"10", "10"},
                                                {"25", "25"},
                                                {"50", "50"},
                                                {"100", "100"},
                                                {"200", "200"}});
    return list;
}

const QList<OptionItem> &LookupOptionLists::bidderSort()
{
    static const QList<OptionItem> list = make({{"Start Date - Newest 1st", "8"},
                                                {"Start Date - Oldest 1st", "2"},
                                                {"End Date - Newest  1st", "9"},
                                                {"End Date - Oldest 1st", "3"},
                                                {"Item # - Lowest 1st", "1"},
                                                {"Item # - Highest 1st", "7"},
                                                {"Price - Lowest 1st", "4"},
                                                {"Price - Highest 1st", "10"},
                                                {"High Bidder's Name", "24"},
                                                {"# of Bids - Most 1st", "16"},
                                                {"# of Bids - Least 1st", "15"},
                                                {"Seller Name - A to Z", "21"},
                                                {"Seller Name - Z to A", "25"},
                                                {"Auction Title", "19"}});
    return list;
}

const QList<OptionItem> &LookupOptionLists::feedbackPerPage()
{
    static const QList<OptionItem> list =
        make({{"25", "25"}, {"50", "50"}, {"100", "100"}, {"200", "200"}, {"500", "500"}});
    return list;
}

const QList<OptionItem> &LookupOptionLists::feedbackLeftPerPage()
{
    static const QList<OptionItem> list =
        make({{"25", "25"}, {"50", "50"}, {"100", "100"}, {"200", "200"}});
    return list;
}

QStringList LookupOptionLists::items(const QList<OptionItem> &list)
{
    QStringList texts;
    for (const OptionItem &entry : list)
        texts.append(entry.item);
    return texts;
}

QString LookupOptionLists::valueAt(const QList<OptionItem> &list, int index,
                                   const QString &noSelection)
{
    if (index < 0 || index >= list.size())
        return noSelection;
    return list.at(index).value;
}
