#pragma once

#include "Favorite.h"

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

// The favorites in the order they were added; duplicates are allowed.
class Favorites final
{
public:
    using const_iterator = QList<Favorite>::const_iterator;
    using ChangeHandler = std::function<void()>;

    Favorites() = default;
    // A copy holds the same favorites but tells nobody of its changes.
    Favorites(const Favorites &other);
    Favorites &operator=(const Favorites &other);

    const Favorite &add(const QString &userId);
    int count() const;
    // The user IDs from first to last.
    QStringList userIds() const;
    void clear();
    // Puts these user IDs in place of the list; a list that already holds exactly them, in
    // this order, is left alone and tells no change.
    void replace(const QStringList &userIds);

    // Called after each change, so that the list can be kept at once; a file read into the
    // list adds line by line, so the handler is set once the list is loaded.
    void setChangeHandler(ChangeHandler handler);

    // Iteration yields the items from first to last.
    const_iterator begin() const { return m_items.cbegin(); }
    const_iterator end() const { return m_items.cend(); }

private:
    void changed() const;

    QList<Favorite> m_items;
    ChangeHandler m_changed;
};
