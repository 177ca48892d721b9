#pragma once

#include "TodayFacts.h"
#include "TodaySites.h"

#include <QString>

// The blocks in which today's live pages show a member's facts, with their classes and
// nesting, so the program's readers meet the shapes they meet on the live sites. They are
// written with the English labels on every site: the program reads the numbers by structure
// and the labels only on the English sites, and no other wording of them is known.
namespace sandbox::TodayFactBlocks {

// The feedback page's head: the member's details (score, share, member since, top-rated),
// then the ratings of the last 1, 6 and 12 months.
QString feedbackHead(const TodaySite &site, const QString &userId, const TodayFacts::Facts &facts);
// The profile's seller card (share, items sold) and its "About" pairs (location, member since).
QString sellerCard(const TodaySite &site, const TodayFacts::Facts &facts, qsizetype itemsSold);
// The results page's heading: "1,234 results for ID".
QString countHeading(const TodaySite &site, qsizetype results, const QString &userId);

} // namespace sandbox::TodayFactBlocks
