#pragma once

#include <QActionGroup>

// A group of checkable items of which at most one is chosen; menus show them with radio marks.
inline QActionGroup *oneOf(QObject *parent, QActionGroup::ExclusionPolicy policy)
{
    auto *group = new QActionGroup(parent);
    group->setExclusionPolicy(policy);
    return group;
}
