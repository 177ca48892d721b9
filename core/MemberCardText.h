#pragma once

#include "MemberFactChanges.h"
#include "MemberFacts.h"
#include "TabIndex.h"

#include <array>
#include <QList>
#include <QString>

// What the member card says: each fact the lookup tabs read, in words, with the tab whose page
// gave it and what changed since the user's previous lookup.
namespace MemberCardText {

// The facts each lookup tab read, by tab index.
using TabFacts = std::array<MemberFacts, HomeTab>;

struct Item
{
    MemberFactRules::Fact fact;
    // The lookup tab whose page gave the fact.
    int tab = FeedbackTab;
    // "Feedback score 2,512".
    QString text;
    // "+3 since 12 Dec"; empty when nothing changed or there is nothing to compare with.
    QString change;
    bool worse = false;
    // The whole item for a screen reader, the change and whether it is worse in words.
    QString spoken;
};

// The facts of every tab in one. A fact read on more than one page is taken from the page that
// states it first hand: the feedback profile, then the member's profile, then the listings.
MemberFacts merged(const TabFacts &facts);

// In the card's order: score, positive share, negatives in 12 months, negatives in the last
// month (only when there were any, or they changed), member since, country, items for sale,
// top-rated. Facts not read have no item.
QList<Item> items(const TabFacts &facts, const QList<MemberFactChanges::Change> &changes);

} // namespace MemberCardText
