#pragma once

#include "PageSet.h"

#include <QMetaType>
#include <QString>

// What a lookup is about: a member, on a site, in a page set. Every page a lookup tab is sent
// to carries the target it was asked for, and whatever the window shows of a lookup comes from
// the target in force.
struct LookupTarget
{
    // As typed: no trimming, no encoding.
    QString member;
    // A site key of the site table; empty before any site is known.
    QString siteKey;
    PageSet pageSet = PageSet::Classic;

    bool isEmpty() const { return member.isEmpty(); }
    // The marketplace knows a member's ID whatever its case.
    bool isMember(const QString &userId) const;
    // The same member on another site.
    LookupTarget onSite(const QString &otherSiteKey) const;

    // The same member (whatever the case), site and page set.
    friend bool operator==(const LookupTarget &a, const LookupTarget &b)
    {
        return a.isMember(b.member) && a.siteKey == b.siteKey && a.pageSet == b.pageSet;
    }
    friend bool operator!=(const LookupTarget &a, const LookupTarget &b) { return !(a == b); }
};

Q_DECLARE_METATYPE(LookupTarget)
