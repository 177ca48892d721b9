#include "Sites.h"

#include <QUrl>

namespace {
QList<Site> makeSites()
{
    auto site = [](const char *key, const char *optionsCaption, const char *flagCaption,
                   const char *toolbarKey, const char *buttonCaption, int flagIcon,
                   const char *flagFile, const char *cgi, const char *home, const char *domain,
                   const char *todayDomain) {
        const QString today = QString::fromLatin1(todayDomain);
        return Site{QString::fromLatin1(key),
                    QString::fromLatin1(optionsCaption),
                    QString::fromLatin1(flagCaption),
                    QString::fromLatin1(toolbarKey),
                    QString::fromLatin1(buttonCaption),
                    flagIcon,
                    QStringLiteral(":/flags/") + QString::fromLatin1(flagFile),
                    QString::fromLatin1(cgi),
                    QString::fromLatin1(home),
                    QString::fromLatin1(domain),
                    today.isEmpty() ? QString() : QStringLiteral("https://www.") + today,
                    today};
    };
    return {
        site("Ebay", "&eBay.com", "eBay.com", "eBay", "eBay.com", 108, "flag-ebay.png",
             "http://cgi.ebay.com", "http://www.ebay.com", "ebay.com", "ebay.com"),
        site("UK", "eBay &UK", "eBay UK", "UK", "UK      ", 107, "flag-uk.png",
             "http://cgi.ebay.co.uk", "http://www.ebay.co.uk", "ebay.co.uk", "ebay.co.uk"),
        site("Canada", "eBay C&anada", "eBay Canada", "Canada", "Canada ", 102, "flag-canada.png",
             "http://cgi.ca.ebay.com", "http://www.ebay.ca", "ebay.ca", "ebay.ca"),
        site("Australia", "eBay A&ustralia", "eBay Australia", "Australia", "Australia ", 101,
             "flag-australia.png", "http://cgi.ebay.com.au", "http://www.ebay.com.au",
             "ebay.com.au", "ebay.com.au"),
        site("Germany", "eBay &Germany", "eBay Germany", "Germany", "Germany  ", 104,
             "flag-germany.png", "http://cgi.ebay.de", "http://www.ebay.de", "ebay.de", "ebay.de"),
        site("France", "eBay &France", "eBay France", "France", "France   ", 103, "flag-france.png",
             "http://cgi.fr.ebay.com", "http://www.fr.ebay.com", "fr.ebay.com", "ebay.fr"),
        site("Italy", "eBay &Italy", "eBay Italy", "Italy", "Italy     ", 105, "flag-italy.png",
             "http://cgi.ebay.it", "http://www.ebay.it", "ebay.it", "ebay.it"),
        site("Japan", "eBay &Japan", "eBay Japan", "Japan", "Japan    ", 106, "flag-japan.png",
             "http://cgi.ebay.co.jp", "http://www.ebay.co.jp", "ebay.co.jp", ""),
    };
}

template <typename Predicate> const Site *find(Predicate matches)
{
    for (const Site &site : Sites::all()) {
        if (matches(site))
            return &site;
    }
    return nullptr;
}
} // namespace

const QList<Site> &Sites::all()
{
    static const QList<Site> sites = makeSites();
    return sites;
}

const Site *Sites::byKey(const QString &key)
{
    return find([&key](const Site &site) { return site.key == key; });
}

int Sites::indexByKey(const QString &key)
{
    const QList<Site> &sites = all();
    for (int i = 0; i < sites.size(); ++i) {
        if (sites.at(i).key == key)
            return i;
    }
    return -1;
}

const Site *Sites::byFlagCaption(const QString &caption)
{
    return find([&caption](const Site &site) { return site.flagCaption == caption; });
}

const Site *Sites::byRewriteKey(const QString &key)
{
    return find([&key](const Site &site) { return rewriteKey(site.flagCaption) == key; });
}

const Site *Sites::byTodayAddress(const QString &url)
{
    const QUrl address(url);
    if (address.scheme() != QLatin1String("https") || address.host().isEmpty())
        return nullptr;
    return find([&address](const Site &site) {
        return !site.todayHost.isEmpty() &&
               QUrl(site.todayHost).host().compare(address.host(), Qt::CaseInsensitive) == 0;
    });
}

const Site &Sites::mainSite()
{
    return all().first();
}

QString Sites::rewriteKey(const QString &flagCaption)
{
    return flagCaption.mid(4).trimmed();
}

QString Sites::rewriteToDomain(const QString &url, const QString &newDomain)
{
    // Positions are 0-based here.
    const qsizetype slashes = url.indexOf(QLatin1String("//"));
    const qsizetype hostStart = slashes < 0 ? 1 : slashes + 2;
    const qsizetype pathStart = url.indexOf(QLatin1Char('/'), hostStart);
    if (pathStart <= hostStart)
        return {};

    qsizetype marketStart = url.indexOf(QLatin1String("ebay"));
    if (marketStart < 0)
        return {};
    const QString france = QString::fromLatin1(franceLabel) + QLatin1String(".ebay");
    const QString canada = QString::fromLatin1(canadaLabel) + QLatin1String(".ebay");
    if (url.contains(france))
        marketStart = url.indexOf(france);
    else if (url.contains(canada))
        marketStart = url.indexOf(canada);

    return url.left(marketStart) + newDomain + url.mid(pathStart);
}
