#include "LookupPages.h"

#include "FormData.h"
#include "Html.h"
#include "MarketLayout.h"
#include "MemberData.h"
#include "MemberOutcomes.h"
#include "Paging.h"

#include <algorithm>
#include <functional>

namespace sandbox::LookupPages {

namespace {

enum class SortKey
{
    Start,
    End,
    ItemNumber,
    Price,
    Title,
    HighBidder,
    Bids,
    Seller
};

struct SortChoice
{
    const char *code;
    const char *label;
    SortKey key;
    bool descending;
};

const SortChoice sellerSorts[] = {
    {"8", "Start Date - Recent 1st", SortKey::Start, true},
    {"2", "Start Date - Oldest 1st", SortKey::Start, false},
    {"9", "End Date - Recent  1st", SortKey::End, true},
    {"3", "End Date - Oldest 1st", SortKey::End, false},
    {"1", "Item Number - Low 1st", SortKey::ItemNumber, false},
    {"7", "Item Number - High 1st", SortKey::ItemNumber, true},
    {"4", "Price - Low to High", SortKey::Price, false},
    {"10", "Price - High to Low", SortKey::Price, true},
    {"5", "Auction Title - A to Z", SortKey::Title, false},
    {"19", "Auction Title - Z to A", SortKey::Title, true},
    {"6", "High Bidder Name: A to Z", SortKey::HighBidder, false},
    {"24", "High Bidder Name: Z to A", SortKey::HighBidder, true},
};

const SortChoice bidderSorts[] = {
    {"8", "Start Date - Newest 1st", SortKey::Start, true},
    {"2", "Start Date - Oldest 1st", SortKey::Start, false},
    {"9", "End Date - Newest  1st", SortKey::End, true},
    {"3", "End Date - Oldest 1st", SortKey::End, false},
    {"1", "Item # - Lowest 1st", SortKey::ItemNumber, false},
    {"7", "Item # - Highest 1st", SortKey::ItemNumber, true},
    {"4", "Price - Lowest 1st", SortKey::Price, false},
    {"10", "Price - Highest 1st", SortKey::Price, true},
    {"24", "High Bidder's Name", SortKey::HighBidder, false},
    {"16", "# of Bids - Most 1st", SortKey::Bids, true},
    {"15", "# of Bids - Least 1st", SortKey::Bids, false},
    {"21", "Seller Name - A to Z", SortKey::Seller, false},
    {"25", "Seller Name - Z to A", SortKey::Seller, true},
    {"19", "Auction Title", SortKey::Title, false},
};

template <std::size_t N> SortChoice sortFor(const SortChoice (&table)[N], const QString &code)
{
    for (const SortChoice &choice : table) {
        if (code == QLatin1String(choice.code))
            return choice;
    }
    return {"", "End Date - Oldest 1st (default)", SortKey::End, false};
}

void sortListings(QList<Listing> &list, const SortChoice &sort)
{
    auto less = [&sort](const Listing &a, const Listing &b) {
        switch (sort.key) {
        case SortKey::Start:
            return a.start < b.start;
        case SortKey::End:
            return a.end < b.end;
        case SortKey::ItemNumber:
            return a.itemNumber < b.itemNumber;
        case SortKey::Price:
            return a.price < b.price;
        case SortKey::Title:
            return a.title.compare(b.title, Qt::CaseInsensitive) < 0;
        case SortKey::HighBidder:
            return a.highBidder.compare(b.highBidder, Qt::CaseInsensitive) < 0;
        case SortKey::Bids:
            return a.bids < b.bids;
        case SortKey::Seller:
            return a.seller.compare(b.seller, Qt::CaseInsensitive) < 0;
        }
        return false;
    };
    std::stable_sort(list.begin(), list.end(), [&](const Listing &a, const Listing &b) {
        return sort.descending ? less(b, a) : less(a, b);
    });
}

// Links to the other result pages keep every parameter of this request.
QString pageLinks(const HttpRequest &request, const Paging &p)
{
    if (p.pages <= 1)
        return {};
    QList<QByteArray> kept;
    for (const QByteArray &part : request.query.split('&')) {
        if (!part.startsWith("page="))
            kept.append(part);
    }
    const QString base = QString::fromLatin1(request.path) + QLatin1Char('?') +
                         QString::fromLatin1(kept.join('&')) + QStringLiteral("&page=");
    QString out = QStringLiteral("<p class=\"pages\">Page ") + QString::number(p.page) +
                  QStringLiteral(" of ") + QString::number(p.pages) + QStringLiteral(": ");
    for (int i = 1; i <= p.pages && i <= 30; ++i) {
        if (i == p.page)
            out += QStringLiteral("<b>") + QString::number(i) + QStringLiteral("</b> ");
        else
            out += QStringLiteral("<a href=\"") + Html::escape(base + QString::number(i)) +
                   QStringLiteral("\">") + QString::number(i) + QStringLiteral("</a> ");
    }
    return out + QStringLiteral("</p>\n");
}

struct Rows
{
    int perPage = 50;
    QString label;
};

Rows rowsOf(const FormData &query)
{
    const QString text = query.value(QStringLiteral("rows"));
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n == 0)
        return {0, QStringLiteral("All")};
    if (ok && n > 0)
        return {n, QString::number(n)};
    return {50, QStringLiteral("50 (default)")};
}

QString memberLinks(const QString &userId)
{
    const QString u = Html::queryValue(userId);
    const QString cgi = QStringLiteral("/aw-cgi/eBayISAPI.dll?");
    return QStringLiteral("<p>More about this member: <a href=\"") + cgi +
           QStringLiteral("ViewFeedback&amp;userid=") + u +
           QStringLiteral("&amp;items=25\">Feedback</a> | <a href=\"") + cgi +
           QStringLiteral("MfcISAPICommand=ViewListedItems&amp;userid=") + u +
           QStringLiteral("&amp;include=0&amp;since=-1&amp;sort=3&amp;rows=25\">Items for sale</a>"
                          " | <a href=\"") +
           cgi + QStringLiteral("MfcISAPICommand=ViewBidItems&amp;userid=") + u +
           QStringLiteral("&amp;completed=0&amp;all=1&amp;rows=25&amp;sort=3\">Bidding</a> | "
                          "<a href=\"") +
           cgi + QStringLiteral("ViewFeedbackleft&amp;userid=") + u +
           QStringLiteral("&amp;items=25\">Feedback left for others</a></p>\n");
}

QString userHeading(const SiteInfo &site, const QString &userId, const QString &what)
{
    const MemberProfile profile = MemberData::profile(site.key, userId);
    return QStringLiteral("<h2>") + what + QStringLiteral(" <b>") + Html::escape(userId) +
           QStringLiteral("</b> (") + QString::number(profile.score) +
           QStringLiteral(")</h2>\n<p>Member since ") + MarketLayout::date(profile.memberSince) +
           QStringLiteral(" on ") + Html::escape(site.name) + QStringLiteral("</p>\n");
}

QString listingTable(const SiteInfo &site, const QList<Listing> &items, bool showSeller)
{
    QString t =
        QStringLiteral("<table class=\"list\" id=\"items\">\n<tr><th>Item #</th><th>Start</th>"
                       "<th>End</th><th>Price</th><th>Title</th>");
    if (showSeller)
        t += QStringLiteral("<th>Seller</th>");
    t += QStringLiteral("<th>High Bidder</th><th>Bids</th><th>Status</th></tr>\n");
    for (const Listing &l : items) {
        t += QStringLiteral("<tr><td>") + QString::number(l.itemNumber) +
             QStringLiteral("</td><td>") + MarketLayout::dateTime(l.start) +
             QStringLiteral("</td><td>") + MarketLayout::dateTime(l.end) +
             QStringLiteral("</td><td>") + Html::escape(MarketLayout::price(site, l.price)) +
             QStringLiteral("</td><td>") + Html::escape(l.title) + QStringLiteral("</td>");
        if (showSeller)
            t += QStringLiteral("<td>") + Html::escape(l.seller) + QStringLiteral("</td>");
        t += QStringLiteral("<td>") +
             (l.highBidder.isEmpty() ? QStringLiteral("--") : Html::escape(l.highBidder)) +
             QStringLiteral("</td><td>") + QString::number(l.bids) + QStringLiteral("</td><td>") +
             (l.current() ? QStringLiteral("Current") : QStringLiteral("Ended")) +
             QStringLiteral("</td></tr>\n");
    }
    return t + QStringLiteral("</table>\n");
}

QString itemsForSale(const SiteInfo &site, const HttpRequest &request, const FormData &query,
                     const QString &userId)
{
    const QString sinceText = query.value(QStringLiteral("since"));
    bool ok = false;
    const int since = sinceText.toInt(&ok);
    const int days = ok && since > 0 ? since : 0;
    QList<Listing> items;
    for (const Listing &l : MemberData::itemsForSale(site.key, userId, site.centsPerUnit)) {
        if (l.current() || (days > 0 && l.end >= sandboxNow().addDays(-days)))
            items.append(l);
    }
    const SortChoice sort = sortFor(sellerSorts, query.value(QStringLiteral("sort")));
    sortListings(items, sort);
    const Rows rows = rowsOf(query);
    const Paging p = paging(items.size(), rows.perPage, query.value(QStringLiteral("page")));

    const QString history = days > 0 ? QStringLiteral("Current auctions and auctions ended in the "
                                                      "last %1 day(s)")
                                           .arg(days)
                                     : QStringLiteral("Current auctions only");
    QString c = userHeading(site, userId, QStringLiteral("Items for sale by"));
    c += QStringLiteral("<p class=\"options\" id=\"options\">History: <b>") + history +
         QStringLiteral("</b> | Sort: <b>") + Html::escape(QLatin1String(sort.label)) +
         QStringLiteral("</b> | Items per page: <b>") + rows.label + QStringLiteral("</b></p>\n");
    c += QStringLiteral("<p>") + QString::number(items.size()) +
         QStringLiteral(" item(s) found for ") + Html::escape(userId) + QStringLiteral(".</p>\n");
    c += listingTable(site, pageSlice(items, p), false);
    c += pageLinks(request, p);
    c += memberLinks(userId);
    return MarketLayout::page(
        site, QStringLiteral("Items for sale by ") + userId + QStringLiteral(" - ") + site.name, c);
}

QString itemsBidOn(const SiteInfo &site, const HttpRequest &request, const FormData &query,
                   const QString &userId)
{
    const bool completed = query.value(QStringLiteral("completed")) == QLatin1String("1");
    const bool onlyHigh = query.value(QStringLiteral("all")) == QLatin1String("0");
    QList<Listing> items;
    for (const Listing &l : MemberData::itemsBidOn(site.key, userId, site.centsPerUnit)) {
        const bool inTime = l.current() || (completed && l.end >= sandboxNow().addDays(-30));
        const bool highOk = !onlyHigh || l.highBidder == userId;
        if (inTime && highOk)
            items.append(l);
    }
    const SortChoice sort = sortFor(bidderSorts, query.value(QStringLiteral("sort")));
    sortListings(items, sort);
    const Rows rows = rowsOf(query);
    const Paging p = paging(items.size(), rows.perPage, query.value(QStringLiteral("page")));

    QString c = userHeading(site, userId, QStringLiteral("Items bid on by"));
    c += QStringLiteral("<p class=\"options\" id=\"options\">Showing: <b>") +
         (completed ? QStringLiteral("current and completed items (last 30 days)")
                    : QStringLiteral("current items only")) +
         QStringLiteral("</b> | <b>") +
         (onlyHigh ? QStringLiteral("only items where ") + Html::escape(userId) +
                         QStringLiteral(" is the high bidder")
                   : QStringLiteral("all items bid on")) +
         QStringLiteral("</b> | Sort: <b>") + Html::escape(QLatin1String(sort.label)) +
         QStringLiteral("</b> | Items per page: <b>") + rows.label + QStringLiteral("</b></p>\n");
    c += QStringLiteral("<p>") + QString::number(items.size()) +
         QStringLiteral(" item(s) found for ") + Html::escape(userId) + QStringLiteral(".</p>\n");
    c += listingTable(site, pageSlice(items, p), true);
    c += pageLinks(request, p);
    c += memberLinks(userId);
    return MarketLayout::page(
        site, QStringLiteral("Items bid on by ") + userId + QStringLiteral(" - ") + site.name, c);
}

QString ratingCell(Rating r)
{
    switch (r) {
    case Rating::Positive:
        return QStringLiteral("<td class=\"pos\">Praise</td>");
    case Rating::Neutral:
        return QStringLiteral("<td class=\"neu\">Neutral</td>");
    case Rating::Negative:
        return QStringLiteral("<td class=\"neg\">Complaint</td>");
    }
    return {};
}

QString feedbackPage(const SiteInfo &site, const HttpRequest &request, const FormData &query,
                     const QString &userId, bool left)
{
    const QList<FeedbackComment> all = left ? MemberData::feedbackLeft(site.key, userId)
                                            : MemberData::feedbackReceived(site.key, userId);
    int counts[3] = {0, 0, 0};
    for (const auto &c : all)
        ++counts[static_cast<int>(c.rating)];
    bool ok = false;
    const int asked = query.value(QStringLiteral("items")).toInt(&ok);
    const int perPage = ok && asked > 0 ? asked : 25;
    const QString perPageLabel =
        ok && asked > 0 ? QString::number(asked) : QStringLiteral("25 (default)");
    const Paging p = paging(all.size(), perPage, query.value(QStringLiteral("page")));

    QString c = userHeading(site, userId,
                            left ? QStringLiteral("Feedback left by")
                                 : QStringLiteral("Feedback Profile for"));
    c += QStringLiteral("<table class=\"list\" id=\"summary\" style=\"width:auto\"><tr><th></th>"
                        "<th>Total</th></tr>\n<tr><td class=\"pos\">Positive</td><td>") +
         QString::number(counts[0]) +
         QStringLiteral("</td></tr>\n<tr><td class=\"neu\">Neutral</td><td>") +
         QString::number(counts[1]) +
         QStringLiteral("</td></tr>\n<tr><td class=\"neg\">Negative</td><td>") +
         QString::number(counts[2]) + QStringLiteral("</td></tr></table>\n");
    c += QStringLiteral("<p class=\"options\" id=\"options\">Comments per page: <b>") +
         perPageLabel + QStringLiteral("</b> | ") + QString::number(all.size()) +
         QStringLiteral(" comment(s) in all</p>\n");
    c += QStringLiteral("<table class=\"list\" id=\"comments\">\n<tr><th>Rating</th><th>") +
         (left ? QStringLiteral("Left for") : QStringLiteral("From")) +
         QStringLiteral("</th><th>Date</th><th>Comment</th><th>Item #</th></tr>\n");
    for (const auto &fc : pageSlice(all, p)) {
        c += QStringLiteral("<tr>") + ratingCell(fc.rating) + QStringLiteral("<td>") +
             (fc.otherIsSeller ? QStringLiteral("Seller ") : QStringLiteral("Buyer ")) +
             Html::escape(fc.otherUser) + QStringLiteral(" (") + QString::number(fc.otherScore) +
             QStringLiteral(")</td><td>") + MarketLayout::dateTime(fc.when) +
             QStringLiteral("</td><td>") + Html::escape(fc.text) + QStringLiteral("</td><td>") +
             QString::number(fc.itemNumber) + QStringLiteral("</td></tr>\n");
    }
    c += QStringLiteral("</table>\n");
    c += pageLinks(request, p);
    c += memberLinks(userId);
    const QString title =
        (left ? QStringLiteral("Feedback left by ") : QStringLiteral("Feedback for ")) + userId +
        QStringLiteral(" - ") + site.name;
    return MarketLayout::page(site, title, c);
}

} // namespace

HttpResponse answer(const SiteInfo &site, const HttpRequest &request)
{
    FormData query = FormData::parse(request.query);
    if (request.method == "POST" && request.query.isEmpty())
        query = FormData::parse(request.body, true);

    QString command = query.value(QStringLiteral("MfcISAPICommand"));
    if (command.isEmpty() && !query.items().isEmpty() && query.items().first().second.isEmpty())
        command = query.items().first().first;

    using Builder = std::function<QString(const SiteInfo &, const HttpRequest &, const FormData &,
                                          const QString &)>;
    Builder build;
    using MemberOutcomes::Page;
    Page page = Page::Seller;
    if (command.compare(QLatin1String("ViewListedItems"), Qt::CaseInsensitive) == 0) {
        build = itemsForSale;
    } else if (command.compare(QLatin1String("ViewBidItems"), Qt::CaseInsensitive) == 0) {
        build = itemsBidOn;
        page = Page::Bidder;
    } else if (command.compare(QLatin1String("ViewFeedback"), Qt::CaseInsensitive) == 0) {
        build = [](const SiteInfo &s, const HttpRequest &r, const FormData &q, const QString &u) {
            return feedbackPage(s, r, q, u, false);
        };
        page = Page::FeedbackReceived;
    } else if (command.compare(QLatin1String("ViewFeedbackleft"), Qt::CaseInsensitive) == 0) {
        build = [](const SiteInfo &s, const HttpRequest &r, const FormData &q, const QString &u) {
            return feedbackPage(s, r, q, u, true);
        };
        page = Page::FeedbackLeft;
    } else if (command.compare(QLatin1String("SignIn"), Qt::CaseInsensitive) == 0)
        return MemberOutcomes::signInPage(site.name);
    else
        return HttpResponse::errorPage(404);

    const QString userId = query.value(QStringLiteral("userid"));
    const MemberOutcomes::Places places{
        QStringLiteral("http://") + site.wwwHost + QStringLiteral("/"),
        QStringLiteral("http://") + site.cgiHost + QStringLiteral("/aw-cgi/eBayISAPI.dll?SignIn"),
        site.name,
        {}};
    if (auto special = MemberOutcomes::answer(userId, page, places))
        return *special;
    if (!MemberOutcomes::isFound(userId, page))
        return HttpResponse::html(200, MarketLayout::userNotFound(site, userId));
    return HttpResponse::html(200, build(site, request, query, userId));
}

} // namespace sandbox::LookupPages
