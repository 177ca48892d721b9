#include "Favorites.h"

#include <algorithm>
#include <utility>

Favorites::Favorites(const Favorites &other)
    : m_items(other.m_items)
{
}

Favorites &Favorites::operator=(const Favorites &other)
{
    if (this != &other) {
        m_items = other.m_items;
        changed();
    }
    return *this;
}

const Favorite &Favorites::add(const QString &userId)
{
    m_items.append(Favorite(userId));
    changed();
    return m_items.constLast();
}

int Favorites::count() const
{
    return static_cast<int>(m_items.size());
}

QStringList Favorites::userIds() const
{
    QStringList userIds;
    userIds.reserve(m_items.size());
    for (const Favorite &item : m_items)
        userIds.append(item.userId());
    return userIds;
}

void Favorites::clear()
{
    if (m_items.isEmpty())
        return;
    m_items.clear();
    changed();
}

void Favorites::replace(const QStringList &userIds)
{
    const bool same = std::equal(
        m_items.cbegin(), m_items.cend(), userIds.cbegin(), userIds.cend(),
        [](const Favorite &item, const QString &userId) { return item.userId() == userId; });
    if (same)
        return;
    m_items.clear();
    m_items.reserve(userIds.size());
    for (const QString &userId : userIds)
        m_items.append(Favorite(userId));
    changed();
}

void Favorites::setChangeHandler(ChangeHandler handler)
{
    m_changed = std::move(handler);
}

void Favorites::changed() const
{
    if (m_changed)
        m_changed();
}
