#pragma once

#include "PageFacts.h"

#include <optional>
#include <QList>
#include <QString>

// What today's marketplace pages say about a member. A fact the pages did not give is not
// read (empty), never a guess.
struct MemberFacts
{
    std::optional<qint64> feedbackScore;
    // Positive share of the last 12 months, in percent.
    std::optional<double> positivePercent;
    std::optional<qint64> negativesLastMonth;
    std::optional<qint64> negativesLast12Months;
    // As the page writes it: the date's form differs by site ("Apr-06-16", "18-Jul-04",
    // "Jan 12, 2009").
    QString memberSince;
    QString country;
    std::optional<qint64> itemsForSale;
    // Read only where the page says so; its absence is no "no".
    bool topRatedSeller = false;

    bool isEmpty() const;
    // Fills what this has not read from other, read from another page of the same member.
    void fillFrom(const MemberFacts &other);
};

// The rules that read member facts from the pages of today's marketplace: per page kind, which
// element holds which fact and how its text is parsed. Sources: docs/marketplace-pages.md.
namespace MemberFactRules {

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
    // "Member since: <date> in <country>": the date, and the country where given.
    MemberSinceAndCountry,
    // "<label>: <value>": the value.
    AfterLabel,
    // The element is there.
    Present,
};

enum class Fact
{
    FeedbackScore,
    PositivePercent,
    NegativesLastMonth,
    NegativesLast12Months,
    MemberSince,
    Country,
    ItemsForSale,
    TopRatedSeller,
};

struct Rule
{
    Page page;
    Fact fact;
    // What to ask the page; its name is unique among the page's rules.
    PageFact question;
    Parse parse;
};

const QList<Rule> &rules();

// Which page kind an address of today's marketplace shows; None for any other page, and for
// a seller's ended listings, which say nothing of the items for sale.
Page pageOf(const QString &url);

// The member whose page the address asks for, as the address names them; empty for an address
// of no page kind.
QString memberOf(const QString &url);

// What to ask a page of that kind.
QList<PageFact> questions(Page page);

// The facts in the page's answers; of two rules for one fact, the first that reads wins.
MemberFacts read(Page page, const PageFacts &answers);

std::optional<qint64> parseCount(const QString &text);
std::optional<double> parsePercent(const QString &text);

} // namespace MemberFactRules
