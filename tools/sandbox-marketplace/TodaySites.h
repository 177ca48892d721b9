#pragma once

#include "SiteTable.h"

#include <QList>
#include <QString>

namespace sandbox {

// The language of the texts a site was seen to show. Only the German site's own wording is
// known; the others (France and Italy too) show the English one.
enum class TodayLanguage
{
    English,
    German,
};

// How the member pages write a short date: "Apr-06-16" on ebay.com, "18-Jul-04" on ebay.co.uk.
enum class DateOrder
{
    MonthFirst,
    DayFirst,
};

// The marketplace sites as they are today, reached over HTTPS. Member data comes from the
// classic site of the same country, so a member looks the same in both page sets.
struct TodaySite
{
    QString domain;      // "ebay.co.uk"
    QString wwwHost;     // pages and home page
    QString signinHost;  // sign-in form
    QString contactHost; // contact-a-member entry
    QString pagesHost;   // the marketplace's own notices: the daily limit
    const SiteInfo *classic = nullptr;
    QString country; // in English, as the member pages name it: "United Kingdom"
    DateOrder dateOrder = DateOrder::DayFirst;
    TodayLanguage language = TodayLanguage::English;
    int signInStatus = 200; // the German site serves its sign-in form with 403
};

enum class TodayRole
{
    Unknown,
    Site,
    SignIn,
    Contact,
    Pages,
};

struct TodayHost
{
    TodayRole role = TodayRole::Unknown;
    const TodaySite *site = nullptr;
};

const QList<TodaySite> &todaySites();
TodayHost classifyTodayHost(const QString &host);

} // namespace sandbox
