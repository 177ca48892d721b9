#pragma once

#include <QByteArray>
#include <QString>

// The selections of the lookup option controls that the addresses are built from.
// Indexes are list positions, -1 for no selection.
struct LookupOptions
{
    int history = -1;
    int sellerSort = -1;
    int sellerRows = -1;
    int bidderSort = -1;
    int bidderRows = -1;
    bool bidderCompleted = false;
    bool onlyIfHighBidder = false;
    int feedbackItems = -1;
    int feedbackLeftItems = -1;
};

// Marketplace page addresses, built from the current site's CGI address, the user ID as
// typed and the tab's options.
namespace LookupAddresses {

QString sellerHistoryValue(int historyIndex);
QString auctionsPerPageValue(int rowsIndex);
QString feedbackPerPageValue(int itemsIndex);
QString feedbackLeftPerPageValue(int itemsIndex);
QString sellerSortCode(int sortIndex);
QString bidderSortCode(int sortIndex);

QString seller(const QString &cgi, const QString &userId, const LookupOptions &options);
QString bidder(const QString &cgi, const QString &userId, const LookupOptions &options);
QString feedbackReceived(const QString &cgi, const QString &userId, const LookupOptions &options);
QString feedbackLeft(const QString &cgi, const QString &userId, const LookupOptions &options);

// The filter service's pages, fetched by a form post of filterPostBody.
QString negFeedbackAddress();
QString negFeedbackLeftAddress();
QByteArray filterPostBody(const QString &userId);

} // namespace LookupAddresses
