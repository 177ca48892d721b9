#include "MarketLayout.h"

#include "Html.h"

#include <QLocale>

namespace sandbox::MarketLayout {

QString page(const SiteInfo &site, const QString &title, const QString &content)
{
    const QString home = QStringLiteral("http://") + site.wwwHost;
    QString bar = QStringLiteral("<div class=\"bar\"><span class=\"site\">") +
                  Html::escape(site.name) + QStringLiteral("</span>");
    bar += QStringLiteral("<a href=\"") + home + QStringLiteral("/\">Home</a>");
    bar += QStringLiteral("<a href=\"") + home + QStringLiteral("/categories.html\">Browse</a>");
    bar += QStringLiteral("<a href=\"http://pages.ebay.com/search/items/search.html\">Search</a>");
    bar += QStringLiteral("<a href=\"") + home + QStringLiteral("/sell.html\">Sell</a>");
    bar += QStringLiteral("<a href=\"") + home + QStringLiteral("/help.html\">Help</a>");
    bar += QStringLiteral("</div>\n");
    const QString footer =
        QStringLiteral("<hr><p><small>Copyright 1995-2024 ") + Html::escape(site.name) +
        QStringLiteral(
            " (sandbox). All prices and members on this page are invented.</small></p>\n");
    return Html::document(title, bar + QStringLiteral("<main>\n") + content + footer +
                                     QStringLiteral("</main>\n"));
}

QString price(const SiteInfo &site, qint64 minorUnits)
{
    if (site.centsPerUnit == 1)
        return site.currency + QLatin1Char(' ') + QString::number(minorUnits);
    return site.currency + QLatin1Char(' ') + QString::number(minorUnits / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(minorUnits % 100, 2, 10, QLatin1Char('0'));
}

QString dateTime(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("MMM-dd-yy HH:mm:ss")) +
           QStringLiteral(" GMT");
}

QString date(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("MMM-dd-yy"));
}

QString userNotFound(const SiteInfo &site, const QString &userId)
{
    const QString content =
        QStringLiteral("<h2>User ID not found</h2>\n<p>The User ID <b>") + Html::escape(userId) +
        QStringLiteral("</b> was not found. Please check the spelling of the User ID and try "
                       "again.</p>\n<p>If you entered an email address, note that members are "
                       "looked up by User ID only.</p>\n");
    return page(site, QStringLiteral("User ID not found - ") + site.name, content);
}

} // namespace sandbox::MarketLayout
