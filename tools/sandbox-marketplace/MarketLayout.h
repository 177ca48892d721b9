#pragma once

#include "SiteTable.h"

#include <QDateTime>
#include <QString>

namespace sandbox::MarketLayout {

// A marketplace page: the site's bar with links to its home host, then the content.
QString page(const SiteInfo &site, const QString &title, const QString &content);
QString price(const SiteInfo &site, qint64 minorUnits);
QString dateTime(const QDateTime &when);
QString date(const QDateTime &when);
// The marketplace's own answer for a user ID it does not know (HTTP 200, as it does).
QString userNotFound(const SiteInfo &site, const QString &userId);

} // namespace sandbox::MarketLayout
