#pragma once

#include "MemberFactChanges.h"
#include "MemberFactRules.h"
#include "MemberFacts.h"

#include <QList>
#include <QString>

// What the member card says: each fact the pages read, in words, with the page that gave it
// and what changed since the user's previous lookup.
namespace MemberCardText {

// What one page said of the member. source names the page for whoever shows the card (its
// tab); the card gives it back with each fact that page gave.
struct FactSource
{
    MemberFactRules::Page page = MemberFactRules::Page::None;
    int source = -1;
    MemberFacts facts;
};

struct Item
{
    MemberFact fact;
    // The source of the page that gave the fact.
    int source = -1;
    // "Feedback score 2,512".
    QString text;
    // "+3 since 12 Dec", "from 99.5%"; empty when nothing changed or there is nothing to
    // compare with.
    QString change;
    MemberFactChanges::Direction direction = MemberFactChanges::Direction::Neither;
    // The whole item for a screen reader, the change and whether it is better or worse in words.
    QString spoken;
};

// The facts of every page in one. A fact read on more than one page is taken from the page kind
// that states it first hand (the feedback profile, then the member's profile, then the
// listings), and among pages of one kind from the first in the list.
MemberFacts merged(const QList<FactSource> &pages);

// In the card's order, each fact read once; facts not read have no item, nor a quiet zero that
// did not change.
QList<Item> items(const QList<FactSource> &pages, const QList<MemberFactChanges::Change> &changes);

} // namespace MemberCardText
