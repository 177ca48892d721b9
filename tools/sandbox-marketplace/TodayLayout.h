#pragma once

#include "HttpResponse.h"
#include "TodaySites.h"

#include <QDateTime>
#include <QString>

// The frame and addresses of today's pages, shared by the pages, the sign-in host and the walls.
namespace sandbox::TodayLayout {

// "https://www.ebay.de" + pathAndQuery
QString address(const TodaySite &site, const QString &pathAndQuery);
// A text percent-encoded as a query value (UTF-8, everything but the unreserved characters).
QString encoded(const QString &text);
// A count as the site writes it: "2,512"; the German site "2.512".
QString count(const TodaySite &site, qint64 n);
// A member page's short date: "Apr-06-16" where the month comes first, else "06-Apr-16".
QString shortDate(const TodaySite &site, const QDateTime &when);
// The seller card's date, alike on every site: "Jan 12, 2009".
QString longDate(const QDateTime &when);
// A 200 page with the site's bar and footer; head is markup for the page's head (links).
HttpResponse page(const TodaySite &site, const QString &title, const QString &content,
                  const QString &head = {});

} // namespace sandbox::TodayLayout
