#include "MemberCardText.h"

#include <QCoreApplication>
#include <QLocale>

namespace MemberCardText {

namespace {
using MemberFactRules::Fact;

QString tr(const char *text)
{
    return QCoreApplication::translate("MemberCardText", text);
}

QString number(qint64 value)
{
    return QLocale().toString(value);
}

// The order in which pages are asked for a fact.
constexpr std::array<int, HomeTab> firstHand = {FeedbackTab, FeedbackLeftTab, BidderTab, SellerTab};

bool has(const MemberFacts &facts, Fact fact)
{
    switch (fact) {
    case Fact::FeedbackScore:
        return facts.feedbackScore.has_value();
    case Fact::PositivePercent:
        return facts.positivePercent.has_value();
    case Fact::NegativesLastMonth:
        return facts.negativesLastMonth.has_value();
    case Fact::NegativesLast12Months:
        return facts.negativesLast12Months.has_value();
    case Fact::MemberSince:
        return !facts.memberSince.isEmpty();
    case Fact::Country:
        return !facts.country.isEmpty();
    case Fact::ItemsForSale:
        return facts.itemsForSale.has_value();
    case Fact::TopRatedSeller:
        return facts.topRatedSeller;
    }
    return false;
}

int sourceTab(const TabFacts &facts, Fact fact)
{
    for (int tab : firstHand) {
        if (has(facts[static_cast<size_t>(tab)], fact))
            return tab;
    }
    return -1;
}

QString textOf(const MemberFacts &facts, Fact fact)
{
    switch (fact) {
    case Fact::FeedbackScore:
        return tr("Feedback score %1").arg(number(*facts.feedbackScore));
    case Fact::PositivePercent:
        return tr("%1% positive").arg(QLocale().toString(*facts.positivePercent, 'f', 1));
    case Fact::NegativesLast12Months:
        return *facts.negativesLast12Months == 1
                   ? tr("1 negative in 12 months")
                   : tr("%1 negatives in 12 months").arg(number(*facts.negativesLast12Months));
    case Fact::NegativesLastMonth:
        return *facts.negativesLastMonth == 1
                   ? tr("1 negative last month")
                   : tr("%1 negatives last month").arg(number(*facts.negativesLastMonth));
    case Fact::MemberSince:
        return tr("Member since %1").arg(facts.memberSince);
    case Fact::Country:
        return facts.country;
    case Fact::ItemsForSale:
        return *facts.itemsForSale == 1 ? tr("1 item for sale")
                                        : tr("%1 items for sale").arg(number(*facts.itemsForSale));
    case Fact::TopRatedSeller:
        return tr("Top-rated seller");
    }
    return {};
}
} // namespace

MemberFacts merged(const TabFacts &facts)
{
    MemberFacts all;
    for (int tab : firstHand)
        all.fillFrom(facts[static_cast<size_t>(tab)]);
    return all;
}

QList<Item> items(const TabFacts &facts, const QList<MemberFactChanges::Change> &changes)
{
    const MemberFacts all = merged(facts);
    QList<Item> shown;
    for (Fact fact : {Fact::FeedbackScore, Fact::PositivePercent, Fact::NegativesLast12Months,
                      Fact::NegativesLastMonth, Fact::MemberSince, Fact::Country,
                      Fact::ItemsForSale, Fact::TopRatedSeller}) {
        const int tab = sourceTab(facts, fact);
        if (tab < 0)
            continue;
        Item item{fact, tab, textOf(all, fact), {}, false, {}};
        for (const MemberFactChanges::Change &change : changes) {
            if (change.fact == fact) {
                item.change = change.text;
                item.worse = change.worse;
            }
        }
        // A quiet month is no news, unless it was not quiet before.
        if (fact == Fact::NegativesLastMonth && *all.negativesLastMonth == 0 &&
            item.change.isEmpty())
            continue;
        item.spoken = item.text;
        if (fact == Fact::Country)
            item.spoken = tr("Country: %1").arg(item.text);
        if (!item.change.isEmpty()) {
            item.spoken = item.worse ? tr("%1, worse: %2").arg(item.spoken, item.change)
                                     : tr("%1, %2").arg(item.spoken, item.change);
        }
        shown.append(item);
    }
    return shown;
}

} // namespace MemberCardText
