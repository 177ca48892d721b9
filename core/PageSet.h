#pragma once

#include <optional>
#include <QString>

// Which marketplace pages a lookup shows: the classic CGI pages over plain HTTP, or the pages
// of today's marketplace over HTTPS.
enum class PageSet
{
    Classic,
    Today,
};

namespace PageSets {

// The text kept in the settings file: "classic" or "today".
QString key(PageSet set);
// Exact keys only; anything else is no choice.
std::optional<PageSet> fromKey(const QString &key);

} // namespace PageSets
