#pragma once

#include <QList>
#include <QString>

namespace sandbox {

struct SiteInfo
{
    QString key;      // "Ebay", "UK", ...
    QString name;     // shown in titles: "eBay Germany"
    QString cgiHost;  // lookup pages
    QString wwwHost;  // home page
    QString domain;   // marketplace domain
    QString currency; // price prefix
    int centsPerUnit; // 1 for currencies without a minor unit
};

enum class HostRole
{
    Unknown,
    MarketCgi,
    MarketHome,
    MarketSearch,  // static pages host with the search page
    MarketContact, // contact-a-member form
    FilterService,
    FilterHome,
    Maker,
    Control,
};

struct HostMatch
{
    HostRole role = HostRole::Unknown;
    const SiteInfo *site = nullptr; // for MarketCgi and MarketHome
};

namespace Hosts {
inline constexpr char search[] = "pages.ebay.com";
inline constexpr char contact[] = "contact.ebay.com";
inline constexpr char filter[] = "feedback.wendoverrobots.example";
inline constexpr char filterHome[] = "www.wendoverrobots.example";
inline constexpr char maker[] = "www.tessaly.example";
inline constexpr char control[] = "sandbox.control";
} // namespace Hosts

const QList<SiteInfo> &sites();
const SiteInfo &mainSite();
// Also accepts "cgi." + domain of every site: switching sites rewrites only the domain of
// an open lookup page, so such hosts are asked for too.
HostMatch classifyHost(const QString &host);

} // namespace sandbox
