#include "MemberCardText.h"

#include "MemberFactTable.h"

#include <algorithm>

namespace MemberCardText {

namespace {
using MemberFactTable::Descriptor;

// First hand first: the page kinds in the order of their enumeration.
QList<FactSource> firstHandFirst(QList<FactSource> pages)
{
    std::stable_sort(pages.begin(), pages.end(),
                     [](const FactSource &a, const FactSource &b) { return a.page < b.page; });
    return pages;
}

QString textOf(const Descriptor &descriptor, const QVariant &value)
{
    using MemberFactTable::translated;
    if (descriptor.kind == MemberFactTable::Kind::Flag)
        return translated(descriptor.cardText);
    if (descriptor.cardTextOfOne && descriptor.kind == MemberFactTable::Kind::Count &&
        value.toLongLong() == 1)
        return translated(descriptor.cardTextOfOne);
    return translated(descriptor.cardText).arg(MemberFactTable::valueText(descriptor.kind, value));
}
QString spokenChange(MemberFactChanges::Direction direction)
{
    using MemberFactChanges::Direction;
    switch (direction) {
    case Direction::Better:
        return MemberFactTable::translated(QT_TRANSLATE_NOOP("MemberFactTable", "%1, better: %2"));
    case Direction::Worse:
        return MemberFactTable::translated(QT_TRANSLATE_NOOP("MemberFactTable", "%1, worse: %2"));
    case Direction::Neither:
        break;
    }
    return MemberFactTable::translated(QT_TRANSLATE_NOOP("MemberFactTable", "%1, %2"));
}
} // namespace

MemberFacts merged(const QList<FactSource> &pages)
{
    MemberFacts all;
    for (const FactSource &page : firstHandFirst(pages))
        all.fillFrom(page.facts);
    return all;
}

QList<Item> items(const QList<FactSource> &pages, const QList<MemberFactChanges::Change> &changes)
{
    const QList<FactSource> ordered = firstHandFirst(pages);
    QList<Item> shown;
    for (const Descriptor &descriptor : MemberFactTable::all()) {
        const auto from =
            std::find_if(ordered.cbegin(), ordered.cend(), [&descriptor](const FactSource &page) {
                return page.facts.has(descriptor.fact);
            });
        if (from == ordered.cend())
            continue;
        const QVariant value = from->facts.value(descriptor.fact);
        Item item{descriptor.fact, from->source, textOf(descriptor, value), {}, {}, {}};
        for (const MemberFactChanges::Change &change : changes) {
            if (change.fact == descriptor.fact) {
                item.change = change.text;
                item.direction = change.direction;
            }
        }
        // A quiet month is no news, unless it was not quiet before.
        if (descriptor.quietWhenZero && value.toLongLong() == 0 && item.change.isEmpty())
            continue;
        item.spoken = descriptor.spokenText
                          ? MemberFactTable::translated(descriptor.spokenText).arg(item.text)
                          : item.text;
        if (!item.change.isEmpty())
            item.spoken = spokenChange(item.direction).arg(item.spoken, item.change);
        shown.append(item);
    }
    return shown;
}

} // namespace MemberCardText
