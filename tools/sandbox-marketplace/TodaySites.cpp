#include "TodaySites.h"

namespace sandbox {

namespace {

TodaySite makeSite(const QString &domain, const QString &classicKey, const QString &country,
                   DateOrder dateOrder = DateOrder::DayFirst,
                   TodayLanguage language = TodayLanguage::English, int signInStatus = 200)
{
    TodaySite site;
    site.domain = domain;
    site.country = country;
    site.dateOrder = dateOrder;
    site.wwwHost = QStringLiteral("www.") + domain;
    site.signinHost = QStringLiteral("signin.") + domain;
    site.contactHost = QStringLiteral("contact.") + domain;
    site.pagesHost = QStringLiteral("pages.") + domain;
    site.language = language;
    site.signInStatus = signInStatus;
    for (const SiteInfo &classic : sites()) {
        if (classic.key == classicKey)
            site.classic = &classic;
    }
    Q_ASSERT(site.classic);
    return site;
}

} // namespace

const QList<TodaySite> &todaySites()
{
    // Only ebay.com's and ebay.co.uk's date forms were seen; Canada is taken to write the
    // month first like ebay.com, the others the day first like ebay.co.uk.
    static const QList<TodaySite> table = {
        makeSite(QStringLiteral("ebay.com"), QStringLiteral("Ebay"),
                 QStringLiteral("United States"), DateOrder::MonthFirst),
        makeSite(QStringLiteral("ebay.co.uk"), QStringLiteral("UK"),
                 QStringLiteral("United Kingdom")),
        makeSite(QStringLiteral("ebay.ca"), QStringLiteral("Canada"), QStringLiteral("Canada"),
                 DateOrder::MonthFirst),
        makeSite(QStringLiteral("ebay.com.au"), QStringLiteral("Australia"),
                 QStringLiteral("Australia")),
        makeSite(QStringLiteral("ebay.de"), QStringLiteral("Germany"), QStringLiteral("Germany"),
                 DateOrder::DayFirst, TodayLanguage::German, 403),
        makeSite(QStringLiteral("ebay.fr"), QStringLiteral("France"), QStringLiteral("France")),
        makeSite(QStringLiteral("ebay.it"), QStringLiteral("Italy"), QStringLiteral("Italy")),
    };
    return table;
}

TodayHost classifyTodayHost(const QString &host)
{
    const QString h = host.toLower();
    for (const TodaySite &site : todaySites()) {
        if (h == site.wwwHost)
            return {TodayRole::Site, &site};
        if (h == site.signinHost)
            return {TodayRole::SignIn, &site};
        if (h == site.contactHost)
            return {TodayRole::Contact, &site};
        if (h == site.pagesHost)
            return {TodayRole::Pages, &site};
    }
    return {};
}

} // namespace sandbox
