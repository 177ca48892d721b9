#include "LookupFlow.h"

#include "CheckedUserIds.h"
#include "FrontFirst.h"
#include "LookupPages.h"
#include "MainMenuActions.h"
#include "MainToolbarActions.h"
#include "TabList.h"
#include "UserIdBox.h"

#include <QAction>
#include <QComboBox>

LookupFlow::LookupFlow(UserIdBox &userIdBox, const MainToolbarActions &buttons,
                       const MainMenuActions &menus, const TabList &tabs,
                       CheckedUserIds &checkedUserIds, LookupPages &pages, QObject *parent)
    : QObject(parent)
    , m_userIdBox(userIdBox)
    , m_buttons(buttons)
    , m_menus(menus)
    , m_tabs(tabs)
    , m_checkedUserIds(checkedUserIds)
    , m_pages(pages)
{
    connect(&m_userIdBox, &UserIdBox::userIdChanged, this, &LookupFlow::enableCommands);
    connect(&m_userIdBox, &UserIdBox::lookUpRequested, this, &LookupFlow::lookUp);
    connect(m_menus.toolsCheck, &QAction::triggered, this, &LookupFlow::onCheck);
    connect(m_buttons.check, &QAction::triggered, this, &LookupFlow::onCheck);
}

void LookupFlow::enableCommands(bool hasUserId)
{
    for (QAction *command :
         {m_menus.toolsCheck, m_menus.favoritesAdd, m_buttons.check, m_buttons.favorite})
        command->setEnabled(hasUserId);
}

void LookupFlow::onCheck()
{
    if (m_userIdBox.hasUserId())
        lookUp();
}

void LookupFlow::lookUp()
{
    if (!m_userIdBox.hasUserId())
        return;
    const QString userId = m_userIdBox.box()->currentText();
    // Every main window's box offers it from now on.
    m_checkedUserIds.add(userId);
    const bool first = !m_lookedUp;
    m_lookedUp = true;
    {
        // The page the user looks at first; the others follow once it is in, and the home page
        // the first lookup brings along once they are in too.
        const FrontFirst::Lookup lookup(m_pages.frontFirst(), m_tabs.currentIndex(), HomeTab);
        m_pages.lookUp(m_userIdBox.userId());
        if (first)
            m_pages.loadHomePage();
    }
    Q_EMIT lookedUp();
}
