#pragma once

#include <QList>
#include <QString>

// One national marketplace site with its captions, keys and hosts.
struct Site
{
    QString key;               // stored in Main/Country
    QString optionsCaption;    // Options > Choose eBay Site item
    QString flagCaption;       // flag pop-up item, toolbar drop-down text, image key
    QString toolbarKey;        // key of the main toolbar's Site drop-down item
    QString siteButtonCaption; // caption of the main toolbar's Site button
    int flagIcon;              // number of the flag picture among the icon resources
    QString flagPicture;       // resource path of that picture
    QString cgiAddress;        // lookup pages, no trailing "/"
    QString homePage;          // the site's "www" host, no path
    QString domain;            // the host suffix that site switching exchanges
    // Today's marketplace of the site over HTTPS, no path; empty where the site has none.
    QString todayHost;
    QString todayDomain; // what site switching exchanges among today's pages
};

namespace Sites {

// The eight sites in menu order.
const QList<Site> &all();
const Site *byKey(const QString &key);
// Position in the table, -1 for an unknown key.
int indexByKey(const QString &key);
const Site *byFlagCaption(const QString &caption);
const Site *byRewriteKey(const QString &rewriteKey);
// The site whose today's marketplace serves the address; null for any other address.
const Site *byTodayAddress(const QString &url);
const Site &mainSite();

// The flag caption without its first four characters, trimmed ("eBay UK" gives "UK").
QString rewriteKey(const QString &flagCaption);

// Regional labels that stand in front of "ebay" in the France and Canada hosts.
inline constexpr char franceLabel[] = "fr";
inline constexpr char canadaLabel[] = "ca";

// The address of the same page on the site whose marketplace domain is newDomain, or an
// empty text when the page must stay (no host part, not a marketplace host).
QString rewriteToDomain(const QString &url, const QString &newDomain);

} // namespace Sites
