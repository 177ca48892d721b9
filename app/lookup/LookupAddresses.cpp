#include "LookupAddresses.h"

#include "Hosts.h"
#include "LookupOptionLists.h"

using namespace LookupOptionLists;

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

QString LookupAddresses::seller(const QString &cgi, const QString &userId,
                                const LookupOptions &options)
{
    return cgi + QLatin1String("/aw-cgi/eBayISAPI.dll?MfcISAPICommand=") +
           QLatin1String("ViewListedItems&userid=") + userId + QLatin1String("&include=0&since=") +
           sellerHistoryValue(options.history) + QLatin1String("&sort=") +
           sellerSortCode(options.sellerSort) + QLatin1String("&rows=") +
           auctionsPerPageValue(options.sellerRows);
}

QString LookupAddresses::bidder(const QString &cgi, const QString &userId,
                                const LookupOptions &options)
{
    const QString completed = options.bidderCompleted ? QStringLiteral("1") : QStringLiteral("0");
    const QString all = options.onlyIfHighBidder ? QStringLiteral("0") : QStringLiteral("1");
    return cgi + QLatin1String("/aw-cgi/eBayISAPI.dll?") +
           QLatin1String("MfcISAPICommand=ViewBidItems&userid=") + userId +
           QLatin1String("&completed=") + completed + QLatin1String("&all=") + all +
           QLatin1String("&rows=") + auctionsPerPageValue(options.bidderRows) +
           QLatin1String("&sort=") + bidderSortCode(options.bidderSort);
}

QString LookupAddresses::feedbackReceived(const QString &cgi, const QString &userId,
                                          const LookupOptions &options)
{
    return cgi + QLatin1String("/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=") + userId +
           QLatin1String("&items=") + feedbackPerPageValue(options.feedbackItems);
}

QString LookupAddresses::feedbackLeft(const QString &cgi, const QString &userId,
                                      const LookupOptions &options)
{
    return cgi + QLatin1String("/aw-cgi/eBayISAPI.dll?ViewFeedbackleft&userid=") + userId +
           QLatin1String("&items=") + feedbackLeftPerPageValue(options.feedbackLeftItems);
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
