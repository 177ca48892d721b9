#include "Favorites.h"

const Favorite &Favorites::Add(const QString &favorite)
{
    m_items.append(Favorite(favorite));
    return m_items.constLast();
}

int Favorites::Count() const
{
    return static_cast<int>(m_items.size());
}

void Favorites::Clear()
{
    m_items.clear();
}
