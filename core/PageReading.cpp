#include "PageReading.h"

#include "Sites.h"

#include <QUrl>

namespace PageReadings {

namespace {
// The page kind whose member facts the page may give for target; None where it gives none.
MemberFactRules::Page memberPageOf(const LookupTarget &target, const QString &url)
{
    using MemberFactRules::Page;
    if (target.pageSet != PageSet::Today)
        return Page::None;
    const Page page = MemberFactRules::pageOf(url);
    // A page the user went on to may be another member's, or another site's.
    if (page == Page::None || !target.isMember(MemberFactRules::memberOf(url)))
        return Page::None;
    const Site *site = Sites::byTodayAddress(url);
    return site && site->key == target.siteKey ? page : Page::None;
}
} // namespace

bool needsNoAnswers(const PageLoad &load)
{
    return load.netError != 0 || load.processEnd != PageLoad::ProcessEnd::None ||
           QUrl(load.finalUrl).isLocalFile();
}

QList<PageFact> questions(const LookupTarget &target, const PageLoad &load)
{
    if (needsNoAnswers(load))
        return {};
    return PageOutcomes::factsToRead() +
           MemberFactRules::questions(memberPageOf(target, load.finalUrl));
}

PageReading read(const LookupTarget &target, const PageLoad &load, const PageFacts &answers)
{
    PageReading reading;
    reading.target = target;
    reading.load = load;
    reading.verdict = PageOutcomes::classify(load, answers);
    reading.page = MemberFactRules::pageOf(load.finalUrl);
    if (reading.verdict.outcome == PageOutcome::AsAsked)
        reading.facts = MemberFactRules::read(memberPageOf(target, load.finalUrl), answers);
    return reading;
}

} // namespace PageReadings
