#pragma once

#include "MemberFactRules.h"
#include "MemberFacts.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// One descriptor per member fact: how the pages give it, where the history keeps it, how the
// card and the history dialog show it and how a change of it is told. A new fact is a value of
// MemberFact and a row here.
namespace MemberFactTable {

enum class Kind
{
    Count,   // a whole number
    Percent, // a share in percent, one decimal shown
    Text,    // as the page writes it
    // A QDate where the page's text reads as one (MemberFactRules::parseDate), else the text as
    // written.
    Date,
    Flag, // there or not
};

// How a change since the lookup before is told.
enum class Change
{
    None,
    // "+3 since 12 Dec": the difference and when the lookup before was.
    Since,
    // "from 2": the value before, beside the value now.
    FromTo,
};

// For whoever trades with the member; a change the other way is better.
enum class Worse
{
    Never,
    WhenHigher,
    WhenLower,
};

// The values a fact can truly have. A store written by another program, or damaged, can hold
// anything: what lies outside is not read.
struct Range
{
    double lowest = 0;
    double highest = 0;
};

struct Descriptor
{
    MemberFact fact;
    Kind kind;
    // Counts and shares only.
    Range range;
    // Tried in order; the first that reads gives the fact.
    QList<MemberFactRules::Reading> readings;
    // Its column in the history store.
    const char *column;
    // The object name of its text on the card.
    const char *cardName;
    // Its text on the card, "%1" the value; for a count of one, cardTextOfOne where given.
    const char *cardText;
    const char *cardTextOfOne;
    // What a screen reader hears in place of the card's text; null: the card's text.
    const char *spokenText;
    // Its column heading in the history dialog and the heading's tooltip; null: not shown there.
    const char *historyHeading;
    const char *historyToolTip;
    Change change;
    // For FromTo, "%1" the value before.
    const char *changeText;
    Worse worse;
    // A zero that did not change is no news: the card leaves it out.
    bool quietWhenZero;
};

// In the card's order.
const QList<Descriptor> &all();
const Descriptor &of(MemberFact fact);

// Texts of the table are translated in this context.
QString translated(const char *text);

// The value as a fact of its kind, or null when it is none: a count that is no whole number, a
// number outside the fact's range (NaN and the infinities are), a number given as text, an
// empty text.
QVariant saneValue(const Descriptor &descriptor, const QVariant &value);

// The fact as files keep it, whatever the locale: a count or share as a plain number (98.7), a
// flag as 1 or 0, a date as yyyy-MM-dd, a text as read; empty when not read.
QString plainText(const Descriptor &descriptor, const MemberFacts &facts);

// The member's lookups as comma-separated values, oldest first: when (UTC, ISO form) and each
// fact the history dialog shows, by plainText.
QByteArray lookupsCsv(const QList<std::pair<QDateTime, MemberFacts>> &lookups);

// The value as the user's locale writes it: counts with group separators, shares with one
// decimal and no sign, dates in the short form (a date not read as the page wrote it); empty
// for a flag.
QString valueText(Kind kind, const QVariant &value);

} // namespace MemberFactTable
