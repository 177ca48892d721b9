#include "CFavorites.h"

CFavorite::CFavorite(const QString &favorite)
    : m_favorite(favorite)
{
}

const CFavorite &CFavorites::Add(const QString &favorite)
{
    m_items.append(CFavorite(favorite));
    return m_items.constLast();
}

int CFavorites::Count() const
{
    return static_cast<int>(m_items.size());
}

void CFavorites::Clear()
{
    m_items.clear();
}
