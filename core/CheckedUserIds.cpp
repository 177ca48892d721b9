#include "CheckedUserIds.h"

bool CheckedUserIds::add(const QString &userId)
{
    if (m_ids.contains(userId))
        return false;
    m_ids.append(userId);
    Q_EMIT added(userId);
    return true;
}
