#include "LookupAddresses.h"

#include "Hosts.h"
#include "LookupOptionLists.h"
#include "Sites.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

using namespace LookupOptionLists;

namespace {
// The values one page set puts into its addresses, by list position of each option control.
struct OptionValues
{
    QStringList history;
    QString noHistory; // no item selected
    QStringList sellerSort;
    QStringList rows;
    QStringList bidderSort;
    QStringList feedbackItems;
    QStringList feedbackLeftItems;
};

// One page set: an address form per page, with {base}, {id} and option placeholders, and
// the values of its options. A change of the marketplace is an edit here.
struct PageSetTable
{
    QHash<MarketPage, QString> forms;
    OptionValues values;
};

QStringList valuesOf(const QList<OptionItem> &list)
{
    QStringList values;
    for (const OptionItem &item : list)
        values.append(item.value);
    return values;
}

const PageSetTable &classicTable()
{
    static const PageSetTable table{
        {
            {MarketPage::Seller,
             QStringLiteral("{base}/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewListedItems"
                            "&userid={id}&include=0&since={since}&sort={sellerSort}"
                            "&rows={sellerRows}")},
            {MarketPage::Bidder,
             QStringLiteral("{base}/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewBidItems"
                            "&userid={id}&completed={completed}&all={all}&rows={bidderRows}"
                            "&sort={bidderSort}")},
            {MarketPage::FeedbackReceived,
             QStringLiteral("{base}/aw-cgi/eBayISAPI.dll?ViewFeedback&userid={id}"
                            "&items={feedbackItems}")},
            {MarketPage::FeedbackLeft,
             QStringLiteral("{base}/aw-cgi/eBayISAPI.dll?ViewFeedbackleft&userid={id}"
                            "&items={feedbackLeftItems}")},
        },
        {valuesOf(history()), QStringLiteral("0"), valuesOf(sellerSort()),
         valuesOf(auctionsPerPage()), valuesOf(bidderSort()), valuesOf(feedbackPerPage()),
         valuesOf(feedbackLeftPerPage())},
    };
    return table;
}

const PageSetTable &todayTable()
{
    // Sources and meanings of each form and parameter: docs/marketplace-pages.md.
    static const PageSetTable table{
        {
            {MarketPage::Seller,
             QStringLiteral("{base}/sch/i.html?_ssn={id}{since}{sellerSort}{sellerRows}&rt=nc")},
            // Bidding history is no longer public: the member's profile stands in.
            {MarketPage::Bidder, QStringLiteral("{base}/usr/{id}")},
            {MarketPage::FeedbackReceived,
             QStringLiteral("{base}/fdbk/feedback_profile/{id}"
                            "?filter=feedback_page:All&limit={feedbackItems}&sort=TIME")},
            {MarketPage::FeedbackLeft,
             QStringLiteral("{base}/fdbk/feedback_profile/{id}"
                            "?filter=feedback_page:LEFT_FOR_OTHERS&limit={feedbackLeftItems}"
                            "&sort=TIME")},
            // A rating filter needs a period; twelve months is the longest offered.
            {MarketPage::NegativeFeedback,
             QStringLiteral("{base}/fdbk/feedback_profile/{id}"
                            "?filter=feedback_page:All,period:TWELVE_MONTHS,"
                            "overall_rating:NEGATIVE,overall_rating:NEUTRAL&sort=TIME")},
            {MarketPage::NegativeFeedbackLeft,
             QStringLiteral("{base}/fdbk/feedback_profile/{id}"
                            "?filter=feedback_page:LEFT_FOR_OTHERS,period:TWELVE_MONTHS,"
                            "overall_rating:NEGATIVE&sort=TIME")},
            {MarketPage::Contact, QStringLiteral("{base}/cnt/intermediatedFAQ?requested={id}")},
        },
        {
            // Current listings, or the ended ones for any past period: the search page has no
            // finer period.
            {QString(), QStringLiteral("&LH_Complete=1"), QStringLiteral("&LH_Complete=1"),
             QStringLiteral("&LH_Complete=1"), QStringLiteral("&LH_Complete=1"),
             QStringLiteral("&LH_Complete=1")},
            QString(),
            // The nearest of the search page's own orders to each classic one.
            {QStringLiteral("&_sop=10"), QStringLiteral("&_sop=1"), QStringLiteral("&_sop=1"),
             QStringLiteral("&_sop=1"), QStringLiteral("&_sop=1"), QStringLiteral("&_sop=10"),
             QStringLiteral("&_sop=15"), QStringLiteral("&_sop=16"), QStringLiteral("&_sop=12"),
             QStringLiteral("&_sop=12"), QStringLiteral("&_sop=12"), QStringLiteral("&_sop=12")},
            // The search page offers 60, 120 and 240 items a page.
            {QStringLiteral("&_ipg=240"), QStringLiteral("&_ipg=60"), QStringLiteral("&_ipg=60"),
             QStringLiteral("&_ipg=60"), QStringLiteral("&_ipg=60"), QStringLiteral("&_ipg=120"),
             QStringLiteral("&_ipg=240")},
            {},
            {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100"),
             QStringLiteral("200"), QStringLiteral("200")},
            {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100"),
             QStringLiteral("200")},
        },
    };
    return table;
}

const PageSetTable &tableOf(PageSet set)
{
    return set == PageSet::Today ? todayTable() : classicTable();
}

QString at(const QStringList &values, int index, const QString &noSelection = {})
{
    return index >= 0 && index < values.size() ? values.at(index) : noSelection;
}

// Puts the values in for the placeholders in one pass, so that a value is never read as a
// placeholder itself.
QString fill(const QString &form, const QHash<QString, QString> &values)
{
    QString result;
    qsizetype position = 0;
    while (position < form.size()) {
        const qsizetype open = form.indexOf(QLatin1Char('{'), position);
        const qsizetype close = open < 0 ? -1 : form.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            result += form.mid(position);
            break;
        }
        result += form.mid(position, open - position);
        result += values.value(form.mid(open + 1, close - open - 1));
        position = close + 1;
    }
    return result;
}
} // namespace

QString LookupAddresses::sellerHistoryValue(int historyIndex)
{
    return valueAt(history(), historyIndex, QStringLiteral("0"));
}

QString LookupAddresses::auctionsPerPageValue(int rowsIndex)
{
    return valueAt(auctionsPerPage(), rowsIndex);
}

QString LookupAddresses::feedbackPerPageValue(int itemsIndex)
{
    return valueAt(feedbackPerPage(), itemsIndex);
}

QString LookupAddresses::feedbackLeftPerPageValue(int itemsIndex)
{
    return valueAt(feedbackLeftPerPage(), itemsIndex);
}

QString LookupAddresses::sellerSortCode(int sortIndex)
{
    return valueAt(sellerSort(), sortIndex);
}

QString LookupAddresses::bidderSortCode(int sortIndex)
{
    return valueAt(bidderSort(), sortIndex);
}

QString LookupAddresses::encodeUserId(PageSet set, const QString &userId)
{
    if (set == PageSet::Today)
        return QString::fromLatin1(QUrl::toPercentEncoding(userId));
    QString encoded;
    for (const QChar c : userId) {
        if (c == QLatin1Char('%') || c == QLatin1Char('&') || c == QLatin1Char('#') ||
            c == QLatin1Char('+') || c == QLatin1Char(' ') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            encoded += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        else
            encoded += c;
    }
    return encoded;
}

QString LookupAddresses::address(PageSet set, MarketPage page, const QString &base,
                                 const QString &userId, const LookupOptions &options)
{
    const PageSetTable &table = tableOf(set);
    const QString form = table.forms.value(page);
    if (form.isEmpty())
        return {};
    const OptionValues &v = table.values;
    const QHash<QString, QString> values = {
        {QStringLiteral("base"), base},
        {QStringLiteral("id"), encodeUserId(set, userId)},
        {QStringLiteral("since"), at(v.history, options.history, v.noHistory)},
        {QStringLiteral("sellerSort"), at(v.sellerSort, options.sellerSort)},
        {QStringLiteral("sellerRows"), at(v.rows, options.sellerRows)},
        {QStringLiteral("bidderSort"), at(v.bidderSort, options.bidderSort)},
        {QStringLiteral("bidderRows"), at(v.rows, options.bidderRows)},
        {QStringLiteral("completed"),
         options.bidderCompleted ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("all"),
         options.onlyIfHighBidder ? QStringLiteral("0") : QStringLiteral("1")},
        {QStringLiteral("feedbackItems"), at(v.feedbackItems, options.feedbackItems)},
        {QStringLiteral("feedbackLeftItems"), at(v.feedbackLeftItems, options.feedbackLeftItems)},
    };
    return fill(form, values);
}

QString LookupAddresses::seller(const QString &cgi, const QString &userId,
                                const LookupOptions &options)
{
    return address(PageSet::Classic, MarketPage::Seller, cgi, userId, options);
}

QString LookupAddresses::bidder(const QString &cgi, const QString &userId,
                                const LookupOptions &options)
{
    return address(PageSet::Classic, MarketPage::Bidder, cgi, userId, options);
}

QString LookupAddresses::feedbackReceived(const QString &cgi, const QString &userId,
                                          const LookupOptions &options)
{
    return address(PageSet::Classic, MarketPage::FeedbackReceived, cgi, userId, options);
}

QString LookupAddresses::feedbackLeft(const QString &cgi, const QString &userId,
                                      const LookupOptions &options)
{
    return address(PageSet::Classic, MarketPage::FeedbackLeft, cgi, userId, options);
}

QString LookupAddresses::base(PageSet set, const QString &siteKey)
{
    const Site *site = Sites::byKey(siteKey);
    if (!site)
        return {};
    return set == PageSet::Today ? site->todayHost : site->cgiAddress;
}

QString LookupAddresses::negFeedbackAddress()
{
    return Hosts::text(Hosts::filterHost) + QLatin1String("/neg");
}

QString LookupAddresses::negFeedbackLeftAddress()
{
    return Hosts::text(Hosts::filterHost) + QLatin1String("/negleft");
}

QByteArray LookupAddresses::filterPostBody(const QString &userId)
{
    // The user ID goes in as the system's text encoding, without form encoding.
    return QByteArrayLiteral("user=") + userId.toLocal8Bit();
}
