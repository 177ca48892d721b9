#pragma once

#include "MemberData.h"
#include "SandboxState.h"

#include <QList>
#include <QString>

#include <array>

// What the head of today's member pages says about a member: the score, the ratings of the
// last 1, 6 and 12 months, the positive share and the top-rated mark. With --changing-facts
// they move on a little each time the member's feedback page is served.
namespace sandbox::TodayFacts {

// The periods of the ratings table, as the live page orders them.
inline constexpr std::array<int, 3> periodMonths = {1, 6, 12};
// A top-rated seller has at least this score and share (in tenths of a percent).
inline constexpr int topRatedScore = 500;
inline constexpr int topRatedShareTenths = 980;
// With --changing-facts the score grows by this much per earlier lookup.
inline constexpr int scoreGainPerLookup = 3;

struct RatingCounts
{
    int positive = 0;
    int neutral = 0;
    int negative = 0;
};

struct Facts
{
    MemberProfile profile;           // the score grown by the earlier lookups
    QList<FeedbackComment> received; // newest first, with what came in since
    std::array<RatingCounts, 3> periods;

    // Positive out of positive and negative ratings of the last 12 months, in tenths of a
    // percent, rounded down; 1000 without a negative.
    int shareTenths() const;
    // As the pages write it: "99.5%", "100%".
    QString share() const;
    bool topRated() const;
};

// The member's facts on a site after that many earlier lookups of their feedback page.
Facts of(const QString &siteKey, const QString &userId, int earlierLookups);

// The member's feedback pages served so far; always 0 without --changing-facts.
int earlierLookups(const SandboxState &state, const QString &userId);
// One more served; counted with --changing-facts only, so pages stay as they were without.
void countLookup(SandboxState &state, const QString &userId);

} // namespace sandbox::TodayFacts
