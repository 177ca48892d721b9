#pragma once

#include "MemberFacts.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What changed in a member's facts since the user's previous lookup, in words for the card.
// Only facts read both times count; a fact read only now is no change.
namespace MemberFactChanges {

// For whoever trades with the member; shown by words and signs, not colour alone.
enum class Direction
{
    Neither,
    Better,
    Worse,
};

struct Change
{
    MemberFact fact;
    // Said once, beside the value now: "+3 since 12 Dec", "from 99.5%".
    QString text;
    Direction direction = Direction::Neither;
};

// In the card's order. lookedUpNow, when given, lets a lookup earlier the same day be named
// by its hour.
QList<Change> since(const MemberFacts &before, const QDateTime &lookedUpBefore,
                    const MemberFacts &now, const QDateTime &lookedUpNow = {});

// The change with its fact's name and its mark, where changes of several facts stand in one
// list: "Positive ▼ from 99.5%", "Feedback score ▲ +3 since 12 Dec", "Items for sale from 10".
QString namedText(const Change &change);

// When the lookup before was, as the card says it: "12 Dec", or "09:30" on the same day.
QString whenText(const QDateTime &lookedUpBefore, const QDateTime &lookedUpNow = {});

} // namespace MemberFactChanges
