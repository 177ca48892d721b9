#pragma once

#include "Favorite.h"

#include <QList>
#include <QString>

// The favorites in the order they were added; duplicates are allowed.
class Favorites final
{
public:
    using const_iterator = QList<Favorite>::const_iterator;

    const Favorite &add(const QString &userId);
    int count() const;
    void clear();

    // Iteration yields the items from first to last.
    const_iterator begin() const { return m_items.cbegin(); }
    const_iterator end() const { return m_items.cend(); }

private:
    QList<Favorite> m_items;
};
