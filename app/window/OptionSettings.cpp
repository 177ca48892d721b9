/*
 * Describes the stored lookup options as data and parses their numbers. The table ties each
 * control of a tab to its section, key and default text, and toInt16 turns stored text back into a
 * checked number.
 */
#include "OptionSettings.h"

#include "TabIndex.h"

#include <limits>

namespace OptionSettings {

const QList<Entry> &entries()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QList<Entry> table = [] {
        const QString main = QStringLiteral("Main");
        const QString seller = QStringLiteral("Seller");
        const QString bidder = QStringLiteral("Bidder");
        const QString feedback = QStringLiteral("Feedback");
        const QString feedbackLeft = QStringLiteral("FeedbackLeft");
        const QString perPage = QStringLiteral("PerPage");
        const QString sortBy = QStringLiteral("SortBy");
        const QString negOnly = QStringLiteral("NegOnly");
        const QString zero = QStringLiteral("0");
        const QString one = QStringLiteral("1");
        const QString three = QStringLiteral("3");
        // Section and key together must be unique, or two controls would overwrite each other's
        // value: both feedback tabs use PerPage, told apart by section. For a list the default is
        // an index, so "3" means the fourth item.
        return QList<Entry>{
            {SellerTab, Control::PerPage, main, QStringLiteral("AuctionsPerPage"), three},
            {BidderTab, Control::PerPage, main, QStringLiteral("AuctionsPerPageBidder"), three},
            {SellerTab, Control::History, seller, QStringLiteral("AuctionHistory"), zero},
            {SellerTab, Control::Sort, seller, sortBy, one},
            {BidderTab, Control::Completed, bidder, QStringLiteral("Completed"), zero},
            {BidderTab, Control::HighBidderOnly, bidder, QStringLiteral("OnlyIfHighBidder"), zero},
            {BidderTab, Control::Sort, bidder, sortBy, one},
            {FeedbackTab, Control::PerPage, feedback, perPage, zero},
            {FeedbackLeftTab, Control::PerPage, feedbackLeft, perPage, zero},
            {FeedbackTab, Control::NegativeOnly, feedback, negOnly, zero},
            {FeedbackLeftTab, Control::NegativeOnly, feedbackLeft, negOnly, zero},
        };
    }();
    return table;
}

std::optional<int> toInt16(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are allowed; empty text fails the conversion, and "40000" converts but is
    // refused as above 32767.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return value;
}

} // namespace OptionSettings
