#include "Favorites.h"

const Favorite &Favorites::add(const QString &userId)
{
    m_items.append(Favorite(userId));
    return m_items.constLast();
}

int Favorites::count() const
{
    return static_cast<int>(m_items.size());
}

void Favorites::clear()
{
    m_items.clear();
}
