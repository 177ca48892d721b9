#include "PageSet.h"

QString PageSets::key(PageSet set)
{
    return set == PageSet::Today ? QStringLiteral("today") : QStringLiteral("classic");
}

std::optional<PageSet> PageSets::fromKey(const QString &key)
{
    if (key == QLatin1String("classic"))
        return PageSet::Classic;
    if (key == QLatin1String("today"))
        return PageSet::Today;
    return std::nullopt;
}
