#pragma once

#include "PageSet.h"

struct Site;

// Where lookups go now: the site and the page set in force. What a lookup page is built from,
// beside the member and the options of its tab.
class LookupScope
{
public:
    virtual ~LookupScope() = default;

    virtual const Site &site() const = 0;
    // The page set in use: the one chosen, unless the site has no marketplace of today, which
    // keeps the classic pages.
    virtual PageSet pageSet() const = 0;
};
