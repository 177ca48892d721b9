#pragma once

#include "PageSet.h"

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

// The pages a lookup can show.
enum class MarketPage
{
    Seller,
    Bidder,
    FeedbackReceived,
    FeedbackLeft,
    NegativeFeedback,
    NegativeFeedbackLeft,
    Contact,
};

// Marketplace page addresses, built from one table per page set: the page's address form,
// the site's base address, the user ID and the tab's options.
namespace LookupAddresses {

QString sellerHistoryValue(int historyIndex);
QString auctionsPerPageValue(int rowsIndex);
QString feedbackPerPageValue(int itemsIndex);
QString feedbackLeftPerPageValue(int itemsIndex);
QString sellerSortCode(int sortIndex);
QString bidderSortCode(int sortIndex);

// What the set's addresses of the site are built on: the site's CGI address for the classic
// pages, its HTTPS host for today's. Empty for an unknown site.
QString base(PageSet set, const QString &siteKey);

// base is the site's CGI address for the classic pages and its HTTPS host for today's, both
// without a trailing "/". Empty when the set has no such page: the classic filter pages are
// form posts (below) and the classic set mails through its own form.
QString address(PageSet set, MarketPage page, const QString &base, const QString &userId,
                const LookupOptions &options);

// The user ID as it goes into an address of the set. Today's pages take it percent-encoded;
// the classic pages as typed, except for the characters that would end the value or add
// parameters ("%", "&", "#", "+", a space and control characters).
QString encodeUserId(PageSet set, const QString &userId);

// The classic pages.
QString seller(const QString &cgi, const QString &userId, const LookupOptions &options);
QString bidder(const QString &cgi, const QString &userId, const LookupOptions &options);
QString feedbackReceived(const QString &cgi, const QString &userId, const LookupOptions &options);
QString feedbackLeft(const QString &cgi, const QString &userId, const LookupOptions &options);

// The filter service's pages, fetched by a form post of filterPostBody.
QString negFeedbackAddress();
QString negFeedbackLeftAddress();
QByteArray filterPostBody(const QString &userId);

} // namespace LookupAddresses
