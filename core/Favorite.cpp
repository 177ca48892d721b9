#include "Favorite.h"

Favorite::Favorite(const QString &userId)
    : m_userId(userId)
{
}
