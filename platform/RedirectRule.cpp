#include "RedirectRule.h"

namespace {

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int defaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

// Same port, counting a scheme's default port as that port, so that http://h moving to
// https://h stays with its server.
bool samePort(const QUrl &a, const QUrl &b)
{
    const int portA = a.port(defaultPort(a.scheme()));
    const int portB = b.port(defaultPort(b.scheme()));
    const bool bothDefault = portA == defaultPort(a.scheme()) && portB == defaultPort(b.scheme());
    return portA == portB || bothDefault;
}

} // namespace

bool RedirectRule::isRedirect(int statusCode)
{
    switch (statusCode) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
        return true;
    default:
        return false;
    }
}

RedirectRule::Decision RedirectRule::decide(const QUrl &original, const QUrl &current,
                                            const QByteArray &location, int hopsFollowed)
{
    Decision decision;
    const QByteArray text = location.trimmed();
    if (text.isEmpty())
        return decision;
    const QUrl reference = QUrl::fromEncoded(text, QUrl::TolerantMode);
    if (!reference.isValid())
        return decision;
    decision.target = current.resolved(reference);

    const QUrl &target = decision.target;
    const QString scheme = target.scheme().toLower();
    const QString currentScheme = current.scheme().toLower();
    const bool schemeAllowed = scheme == currentScheme || (currentScheme == QLatin1String("http") &&
                                                           scheme == QLatin1String("https"));
    decision.follow = hopsFollowed < MaxHops && target.isValid() && isWebScheme(scheme) &&
                      schemeAllowed && !target.host().isEmpty() &&
                      target.host().compare(original.host(), Qt::CaseInsensitive) == 0 &&
                      samePort(target, original);
    return decision;
}
