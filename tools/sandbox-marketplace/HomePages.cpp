#include "HomePages.h"

#include "Html.h"
#include "MarketLayout.h"
#include "MemberData.h"

namespace sandbox::HomePages {

namespace {

QString sampleLinks(const SiteInfo &site)
{
    const QString cgi =
        QStringLiteral("http://") + site.cgiHost + QStringLiteral("/aw-cgi/eBayISAPI.dll?");
    return QStringLiteral("<h3>Featured sellers</h3>\n<ul>\n"
                          "<li><a href=\"") +
           cgi +
           QStringLiteral(
               "MfcISAPICommand=ViewListedItems&amp;userid=sunnyfinds&amp;include=0"
               "&amp;since=-1&amp;sort=3&amp;rows=25\">sunnyfinds</a></li>\n<li><a href=\"") +
           cgi +
           QStringLiteral("MfcISAPICommand=ViewListedItems&amp;userid=oldtownattic&amp;include=0"
                          "&amp;since=-1&amp;sort=3&amp;rows=25\">oldtownattic</a></li>\n</ul>\n");
}

QString homeContent(const SiteInfo &site)
{
    QString c = QStringLiteral("<h2>Welcome to ") + Html::escape(site.name) +
                QStringLiteral("</h2>\n<p>Your personal trading community. Today is ") +
                MarketLayout::date(sandboxNow()) + QStringLiteral(".</p>\n");
    c += QStringLiteral("<form action=\"http://pages.ebay.com/search/items/search.html\">"
                        "<input name=\"query\" size=\"40\"> <input type=\"submit\" "
                        "value=\"Search\"></form>\n");
    c += QStringLiteral("<ul>\n<li><a href=\"/categories.html\">Browse categories</a></li>\n"
                        "<li><a href=\"/sell.html\">Sell your item</a></li>\n"
                        "<li><a href=\"/help.html\">Help and community</a></li>\n</ul>\n");
    return c + sampleLinks(site);
}

QString categoriesContent()
{
    static const QStringList categories = {QStringLiteral("Antiques"), QStringLiteral("Books"),
                                           QStringLiteral("Cameras"),  QStringLiteral("Clocks"),
                                           QStringLiteral("Coins"),    QStringLiteral("Dolls"),
                                           QStringLiteral("Music"),    QStringLiteral("Stamps"),
                                           QStringLiteral("Toys"),     QStringLiteral("Trains")};
    QString c = QStringLiteral("<h2>Browse categories</h2>\n<ul>\n");
    for (const QString &name : categories)
        c += QStringLiteral("<li>") + name + QStringLiteral("</li>\n");
    return c + QStringLiteral("</ul>\n<p><a href=\"/\">Back to the home page</a></p>\n");
}

// Files the marketplace offers for saving rather than showing: a listings export sent as an
// attachment, and an invoice of a type the browser does not display.
HttpResponse listingsExport()
{
    HttpResponse r;
    r.headers.append(Header("Content-Type", "text/csv; charset=utf-8"));
    r.headers.append(Header("Content-Disposition", "attachment; filename=\"listings.csv\""));
    r.body = "item,title,price\r\n1001,Brass carriage clock,42.50\r\n1002,Tin toy train,7.00\r\n";
    return r;
}

HttpResponse invoice()
{
    HttpResponse r;
    r.headers.append(Header("Content-Type", "application/octet-stream"));
    r.body = "%PDF-1.4\n% sandbox invoice 1001\n%%EOF\n";
    return r;
}

} // namespace

HttpResponse answer(const SiteInfo &site, const HttpRequest &request)
{
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    const QByteArray &path = request.path;
    if (path == "/" || path == "/index.html")
        return HttpResponse::html(
            200,
            MarketLayout::page(site, site.name + QStringLiteral(" - Home"), homeContent(site)));
    if (path == "/categories.html")
        return HttpResponse::html(
            200,
            MarketLayout::page(site, site.name + QStringLiteral(" - Browse"), categoriesContent()));
    if (path == "/sell.html")
        return HttpResponse::html(
            200, MarketLayout::page(site, site.name + QStringLiteral(" - Sell"),
                                    QStringLiteral("<h2>Sell your item</h2>\n<p>Selling is "
                                                   "closed in the sandbox.</p>\n<p><a "
                                                   "href=\"/downloads/listings.csv\">Your "
                                                   "listings (CSV)</a> | <a "
                                                   "href=\"/downloads/invoice-1001.pdf\">Invoice "
                                                   "1001</a></p>\n<p><a "
                                                   "href=\"/help.html\">Seller help</a></p>\n")));
    if (path == "/downloads/listings.csv")
        return listingsExport();
    if (path == "/downloads/invoice-1001.pdf")
        return invoice();
    if (path == "/help.html")
        return HttpResponse::html(
            200, MarketLayout::page(site, site.name + QStringLiteral(" - Help"),
                                    QStringLiteral("<h2>Help</h2>\n<p>Look up any member from "
                                                   "the Feedback and item pages.</p>\n<p><a "
                                                   "href=\"/\">Home</a> | <a "
                                                   "href=\"/categories.html\">Browse</a></p>\n")));
    return HttpResponse::errorPage(404);
}

HttpResponse searchHost(const HttpRequest &request)
{
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    if (request.path != "/search/items/search.html")
        return HttpResponse::errorPage(404);
    const SiteInfo &site = mainSite();
    const QString c = QStringLiteral(
        "<h2>Search</h2>\n<form action=\"/search/items/search.html\"><p>Search titles: "
        "<input name=\"query\" size=\"40\"> <input type=\"submit\" value=\"Search\"></p></form>\n"
        "<p>Searching is not available in the sandbox.</p>\n");
    return HttpResponse::html(200,
                              MarketLayout::page(site, site.name + QStringLiteral(" - Search"), c));
}

} // namespace sandbox::HomePages
