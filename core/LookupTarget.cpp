#include "LookupTarget.h"

bool LookupTarget::isMember(const QString &userId) const
{
    return member.compare(userId, Qt::CaseInsensitive) == 0;
}

LookupTarget LookupTarget::onSite(const QString &otherSiteKey) const
{
    LookupTarget moved = *this;
    moved.siteKey = otherSiteKey;
    return moved;
}
