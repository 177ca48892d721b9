#pragma once

#include <QObject>

class CheckedUserIds;
class LookupPages;
struct MainMenuActions;
struct MainToolbarActions;
class TabList;
class UserIdBox;
class VersionCheck;

// From the user-ID box to the four lookup tabs: the lookup itself, and the commands that need
// a user ID, usable while the box holds one.
class LookupFlow final : public QObject
{
    Q_OBJECT

public:
    LookupFlow(UserIdBox &userIdBox, const MainToolbarActions &buttons,
               const MainMenuActions &menus, const TabList &tabs, CheckedUserIds &checkedUserIds,
               LookupPages &pages, VersionCheck &versionCheck, QObject *parent = nullptr);

    void lookUp();
    // A lookup was made in this window.
    bool hasLookedUp() const { return m_lookedUp; }
    void onCheck();

private:
    void enableCommands(bool hasUserId);

    UserIdBox &m_userIdBox;
    const MainToolbarActions &m_buttons;
    const MainMenuActions &m_menus;
    const TabList &m_tabs;
    CheckedUserIds &m_checkedUserIds;
    LookupPages &m_pages;
    VersionCheck &m_versionCheck;
    bool m_lookedUp = false;
};
