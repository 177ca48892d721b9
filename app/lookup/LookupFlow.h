#pragma once

#include <QObject>

class CheckedUserIds;
class LookupPages;
struct MainMenuActions;
struct MainToolbarActions;
class TabList;
class UserIdBox;

// From the user-ID box to the four lookup tabs: the lookup itself, and the commands that need
// a user ID, usable while the box holds one.
class LookupFlow final : public QObject
{
    Q_OBJECT

public:
    LookupFlow(UserIdBox &userIdBox, const MainToolbarActions &buttons,
               const MainMenuActions &menus, const TabList &tabs, CheckedUserIds &checkedUserIds,
               LookupPages &pages, QObject *parent = nullptr);

    void lookUp();
    // A lookup was made in this window.
    bool hasLookedUp() const { return m_lookedUp; }
    void onCheck();

Q_SIGNALS:
    // A lookup was made; its pages are asked for.
    void lookedUp();

private:
    void enableCommands(bool hasUserId);

    UserIdBox &m_userIdBox;
    const MainToolbarActions &m_buttons;
    const MainMenuActions &m_menus;
    const TabList &m_tabs;
    CheckedUserIds &m_checkedUserIds;
    LookupPages &m_pages;
    bool m_lookedUp = false;
};
