#include "TodayFacts.h"

namespace sandbox::TodayFacts {

namespace {

// After the first lookup a buyer has left one more negative, an hour before the page.
FeedbackComment negativeSince()
{
    FeedbackComment c;
    c.rating = Rating::Negative;
    c.otherUser = QStringLiteral("quietbuyer_deals");
    c.otherScore = 7;
    c.otherIsSeller = false;
    c.when = sandboxNow().addSecs(-3600);
    c.text = QStringLiteral("Item never arrived, no answer to emails");
    c.itemNumber = 1999999999LL;
    return c;
}

RatingCounts countSince(const QList<FeedbackComment> &comments, int months)
{
    // The same bound as the feedback page's period filter, so the two always agree.
    const QDateTime since = sandboxNow().addMonths(-months);
    RatingCounts counts;
    for (const FeedbackComment &c : comments) {
        if (c.when < since)
            continue;
        switch (c.rating) {
        case Rating::Positive:
            ++counts.positive;
            break;
        case Rating::Neutral:
            ++counts.neutral;
            break;
        case Rating::Negative:
            ++counts.negative;
            break;
        }
    }
    return counts;
}

} // namespace

int Facts::shareTenths() const
{
    const RatingCounts &year = periods.back();
    if (year.negative == 0)
        return 1000;
    // Rounded down, so a member with a negative never reads 100%.
    return static_cast<int>(1000LL * year.positive / (year.positive + year.negative));
}

QString Facts::share() const
{
    const int tenths = shareTenths();
    if (tenths == 1000)
        return QStringLiteral("100%");
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10) +
           QLatin1Char('%');
}

bool Facts::topRated() const
{
    return profile.score >= topRatedScore && shareTenths() >= topRatedShareTenths;
}

Facts of(const QString &siteKey, const QString &userId, int earlierLookups)
{
    Facts facts;
    facts.profile = MemberData::profile(siteKey, userId);
    facts.profile.score += scoreGainPerLookup * earlierLookups;
    facts.received = MemberData::feedbackReceived(siteKey, userId);
    if (earlierLookups > 0)
        facts.received.prepend(negativeSince());
    for (std::size_t i = 0; i < periodMonths.size(); ++i)
        facts.periods[i] = countSince(facts.received, periodMonths[i]);
    return facts;
}

int earlierLookups(const SandboxState &state, const QString &userId)
{
    return state.config.changingFacts ? state.feedbackLookups.value(userId) : 0;
}

void countLookup(SandboxState &state, const QString &userId)
{
    if (state.config.changingFacts)
        ++state.feedbackLookups[userId];
}

} // namespace sandbox::TodayFacts
