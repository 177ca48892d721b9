#pragma once

#include "MemberFacts.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What changed in a member's facts since the user's previous lookup, in words for the card.
// Only facts read both times count; a fact read only now is no change.
namespace MemberFactChanges {

struct Change
{
    MemberFact fact;
    // "+3 since 12 Dec", "negatives 1 → 2", "positive 99.5% → 99.1%".
    QString text;
    // Worse for whoever trades with the member; shown by words and signs, not colour alone.
    bool worse = false;
};

// In the card's order. lookedUpNow, when given, lets a lookup earlier the same day be named
// by its hour.
QList<Change> since(const MemberFacts &before, const QDateTime &lookedUpBefore,
                    const MemberFacts &now, const QDateTime &lookedUpNow = {});

// When the lookup before was, as the card says it: "12 Dec", or "09:30" on the same day.
QString whenText(const QDateTime &lookedUpBefore, const QDateTime &lookedUpNow = {});

} // namespace MemberFactChanges
