#include "SiteTable.h"

namespace sandbox {

const QList<SiteInfo> &sites()
{
    static const QList<SiteInfo> table = {
        {QStringLiteral("Ebay"), QStringLiteral("eBay.com"), QStringLiteral("cgi.ebay.com"),
         QStringLiteral("www.ebay.com"), QStringLiteral("ebay.com"), QStringLiteral("US $"), 100},
        {QStringLiteral("UK"), QStringLiteral("eBay UK"), QStringLiteral("cgi.ebay.co.uk"),
         QStringLiteral("www.ebay.co.uk"), QStringLiteral("ebay.co.uk"), QStringLiteral("£"), 100},
        {QStringLiteral("Canada"), QStringLiteral("eBay Canada"), QStringLiteral("cgi.ca.ebay.com"),
         QStringLiteral("www.ebay.ca"), QStringLiteral("ebay.ca"), QStringLiteral("C $"), 100},
        {QStringLiteral("Australia"), QStringLiteral("eBay Australia"),
         QStringLiteral("cgi.ebay.com.au"), QStringLiteral("www.ebay.com.au"),
         QStringLiteral("ebay.com.au"), QStringLiteral("AU $"), 100},
        {QStringLiteral("Germany"), QStringLiteral("eBay Germany"), QStringLiteral("cgi.ebay.de"),
         QStringLiteral("www.ebay.de"), QStringLiteral("ebay.de"), QStringLiteral("EUR"), 100},
        {QStringLiteral("France"), QStringLiteral("eBay France"), QStringLiteral("cgi.fr.ebay.com"),
         QStringLiteral("www.fr.ebay.com"), QStringLiteral("fr.ebay.com"), QStringLiteral("EUR"),
         100},
        {QStringLiteral("Italy"), QStringLiteral("eBay Italy"), QStringLiteral("cgi.ebay.it"),
         QStringLiteral("www.ebay.it"), QStringLiteral("ebay.it"), QStringLiteral("EUR"), 100},
        {QStringLiteral("Japan"), QStringLiteral("eBay Japan"), QStringLiteral("cgi.ebay.co.jp"),
         QStringLiteral("www.ebay.co.jp"), QStringLiteral("ebay.co.jp"), QStringLiteral("JPY"), 1},
    };
    return table;
}

const SiteInfo &mainSite()
{
    return sites().first();
}

HostMatch classifyHost(const QString &host)
{
    const QString h = host.toLower();
    if (h == QLatin1String(Hosts::search))
        return {HostRole::MarketSearch, nullptr};
    if (h == QLatin1String(Hosts::contact))
        return {HostRole::MarketContact, nullptr};
    if (h == QLatin1String(Hosts::filter))
        return {HostRole::FilterService, nullptr};
    if (h == QLatin1String(Hosts::filterHome))
        return {HostRole::FilterHome, nullptr};
    if (h == QLatin1String(Hosts::maker))
        return {HostRole::Maker, nullptr};
    if (h == QLatin1String(Hosts::control))
        return {HostRole::Control, nullptr};
    for (const SiteInfo &site : sites()) {
        if (h == site.cgiHost || h == QLatin1String("cgi.") + site.domain)
            return {HostRole::MarketCgi, &site};
        if (h == site.wwwHost)
            return {HostRole::MarketHome, &site};
    }
    return {};
}

} // namespace sandbox
