#pragma once

#include "HttpResponse.h"
#include "TodaySites.h"

#include <QString>

// The frame and addresses of today's pages, shared by the pages, the sign-in host and the walls.
namespace sandbox::TodayLayout {

// "https://www.ebay.de" + pathAndQuery
QString address(const TodaySite &site, const QString &pathAndQuery);
// A text percent-encoded as a query value (UTF-8, everything but the unreserved characters).
QString encoded(const QString &text);
// A 200 page with the site's bar and footer; head is markup for the page's head (links).
HttpResponse page(const TodaySite &site, const QString &title, const QString &content,
                  const QString &head = {});

} // namespace sandbox::TodayLayout
