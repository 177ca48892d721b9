#pragma once

#include "MemberFacts.h"
#include "PageFacts.h"

#include <optional>
#include <QDate>
#include <QList>
#include <QString>

// How member facts are read from the pages of today's marketplace: which page kind an address
// shows, whose page it is, what to ask it and how its answers are parsed. Which element holds
// which fact is each fact's own reading in MemberFactTable. Sources: docs/marketplace-pages.md.
namespace MemberFactRules {

// The page kinds that tell facts, in the order their word counts: a page that states a fact
// first hand comes before one that repeats it.
enum class Page
{
    None,
    // /fdbk/feedback_profile/<ID>: score, positive share, the ratings table, member since.
    FeedbackProfile,
    // /usr/<ID>: positive share, and in its About part location and member since.
    Profile,
    // /sch/i.html?_ssn=<ID>, current listings: how many items the member has for sale.
    SellerItems,
};

enum class Parse
{
    // The whole number in the text, whatever its group separators ("2,512", "23.560",
    // "2 329"); "-" is none, 0.
    Count,
    // The number before "%", with either decimal sign ("99.5%", "97,7 %").
    Percent,
    // "Member since: <date> in <country>": the date.
    DateBeforeIn,
    // "Member since: <date> in <country>": the country, where given.
    CountryAfterIn,
    // "<label>: <value>": the value.
    AfterLabel,
    // The element is there.
    Present,
};

// One way of reading a fact: what to ask a page of that kind and how to parse its answer.
struct Reading
{
    Page page;
    // Its name is unique among the page's questions, unless two readings parse one answer.
    PageFact question;
    Parse parse;
};

// Which page kind an address of today's marketplace shows; None for any other page, and for
// a seller's ended listings, which say nothing of the items for sale.
Page pageOf(const QString &url);

// The member whose page the address asks for, as the address names them; empty for an address
// of no page kind.
QString memberOf(const QString &url);

// Whether a page of that kind says so when there is no such member: the listings of a member
// that does not exist are merely empty.
bool tellsWhetherMemberExists(Page page);

// What to ask a page of that kind, each name once.
QList<PageFact> questions(Page page);

// The facts in the page's answers; of two readings of one fact, the first that reads wins.
MemberFacts read(Page page, const PageFacts &answers);

std::optional<qint64> parseCount(const QString &text);
std::optional<double> parsePercent(const QString &text);
// A date as the sites write it: "Apr-06-16" (month first, .com and .ca), "18-Jul-04" (day
// first, the other sites), "Jan 12, 2009" (the profile); English months, two-digit years from
// 1995 on. A form with no month name ("06/04/16") is ambiguous and, like any other form, not
// read.
std::optional<QDate> parseDate(const QString &text);
// The date, where the text reads as one; else the text as written; null for no text.
QVariant dateOrText(const QString &text);

} // namespace MemberFactRules
