#pragma once

#include "UserIdCompleter.h"

#include <memory>
#include <QObject>

class CheckedUserIds;
class LookupPages;
struct MainMenuActions;
class QComboBox;
class QMimeData;
class QToolBar;
class SiteSelection;
class TabList;
class VersionCheck;

// From the user-ID box to the four lookup tabs: the lookup itself, the box's events and the
// commands that need a user ID.
class LookupFlow final : public QObject
{
    Q_OBJECT

public:
    LookupFlow(QComboBox *userIdBox, QToolBar *checkToolbar, QToolBar *mainToolbar,
               const MainMenuActions &menus, const TabList &tabs, CheckedUserIds &checkedUserIds,
               LookupPages &pages, SiteSelection &sites, VersionCheck &versionCheck,
               QObject *parent = nullptr);

    void lookUp();
    // A lookup was made in this window.
    bool hasLookedUp() const { return m_lookedUp; }
    void onCheck();
    // Puts the dropped text into the user-ID box; anything else is ignored.
    void onUserIdDropped(const QMimeData *data);

Q_SIGNALS:
    // A lookup of the member begins, before any of its pages is asked for.
    void lookedUp(const QString &userId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onUserIdTextChanged(const QString &text);
    UserIdCompleter &completer();

    QComboBox *m_userIdBox;
    QToolBar *m_checkToolbar;
    QToolBar *m_mainToolbar;
    const MainMenuActions &m_menus;
    const TabList &m_tabs;
    CheckedUserIds &m_checkedUserIds;
    LookupPages &m_pages;
    SiteSelection &m_sites;
    VersionCheck &m_versionCheck;
    // Made on the box's first change or key release, kept for the run.
    std::unique_ptr<UserIdCompleter> m_completer;
    QObject *m_userIdEdit = nullptr;
    bool m_lookedUp = false;
};
