#pragma once

#include "LookupTarget.h"
#include "MemberFactRules.h"
#include "MemberFacts.h"
#include "PageFacts.h"
#include "PageLoad.h"
#include "PageOutcome.h"

#include <QList>

// What a lookup tab's page turned out to be once it ended, read once: how it ended, and what
// it says of the member, both with the target the page was asked for.
struct PageReading
{
    LookupTarget target;
    PageLoad load;
    PageVerdict verdict;
    // The kind of page it ended on, None for a page that tells no member facts.
    MemberFactRules::Page page = MemberFactRules::Page::None;
    // Only from the target member's own page of today's marketplace on the target's site, and
    // only when it came as asked; empty otherwise.
    MemberFacts facts;
};

namespace PageReadings {

// The load alone tells what happened: no page of the marketplace's came, or a local one.
bool needsNoAnswers(const PageLoad &load);

// What to ask the page a load for target ended on: what tells its outcome, and the member
// facts where the page is the target member's own.
QList<PageFact> questions(const LookupTarget &target, const PageLoad &load);

// The reading of that page from its answers.
PageReading read(const LookupTarget &target, const PageLoad &load, const PageFacts &answers);

} // namespace PageReadings
