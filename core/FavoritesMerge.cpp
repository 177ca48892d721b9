#include "FavoritesMerge.h"

#include <QHash>

QStringList FavoritesMerge::merged(const QStringList &base, const QStringList &mine,
                                   const QStringList &theirs)
{
    if (theirs == base)
        return mine;
    // How many of each user ID theirs has more (or fewer) than base.
    QHash<QString, qsizetype> theirChange;
    for (const QString &userId : theirs)
        ++theirChange[userId];
    for (const QString &userId : base)
        --theirChange[userId];

    QHash<QString, qsizetype> dropLeft;
    for (auto it = theirChange.cbegin(); it != theirChange.cend(); ++it) {
        if (it.value() < 0)
            dropLeft.insert(it.key(), -it.value());
    }
    // What they removed goes from the end of mine, so the first place of each stays.
    QStringList result;
    result.reserve(mine.size());
    for (auto it = mine.crbegin(); it != mine.crend(); ++it) {
        auto drop = dropLeft.find(*it);
        if (drop != dropLeft.end() && drop.value() > 0) {
            --drop.value();
            continue;
        }
        result.prepend(*it);
    }
    for (const QString &userId : theirs) {
        auto added = theirChange.find(userId);
        if (added != theirChange.end() && added.value() > 0) {
            --added.value();
            result.append(userId);
        }
    }
    return result;
}
