#include "TodayLayout.h"

#include "Html.h"

#include <QLocale>
#include <QUrl>

namespace sandbox::TodayLayout {

QString address(const TodaySite &site, const QString &pathAndQuery)
{
    return QStringLiteral("https://") + site.wwwHost + pathAndQuery;
}

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString count(const TodaySite &site, qint64 n)
{
    const QLocale locale = site.language == TodayLanguage::German
                               ? QLocale(QLocale::German, QLocale::Germany)
                               : QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(n);
}

QString shortDate(const TodaySite &site, const QDateTime &when)
{
    return QLocale::c().toString(when, site.dateOrder == DateOrder::MonthFirst
                                           ? QStringLiteral("MMM-dd-yy")
                                           : QStringLiteral("dd-MMM-yy"));
}

QString longDate(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("MMM d, yyyy"));
}

HttpResponse page(const TodaySite &site, const QString &title, const QString &content,
                  const QString &head)
{
    QString bar = QStringLiteral("<div class=\"bar\"><span class=\"site\">") +
                  Html::escape(site.wwwHost) + QStringLiteral("</span>");
    bar += QStringLiteral("<a href=\"") + address(site, QStringLiteral("/")) +
           QStringLiteral("\">Home</a>");
    bar += QStringLiteral("<a href=\"https://") + site.signinHost +
           QStringLiteral("/signin/\">Sign in</a></div>\n");
    const QString footer =
        QStringLiteral("<hr><p><small>Copyright 1995-2024 eBay Inc. (sandbox, today's pages of ") +
        Html::escape(site.classic->name) +
        QStringLiteral("). All prices and members on this page are invented.</small></p>\n");
    return HttpResponse::html(200, Html::document(title,
                                                  bar + QStringLiteral("<main>\n") + content +
                                                      footer + QStringLiteral("</main>\n"),
                                                  {}, head));
}

} // namespace sandbox::TodayLayout
