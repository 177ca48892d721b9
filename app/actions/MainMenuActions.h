#pragma once

#include <array>

class QAction;
class QMenu;

// The menu commands of the main window, named as their menu items.
struct MainMenuActions
{
    QAction *fileNew = nullptr;
    QAction *filePrint = nullptr;
    QAction *filePrintAll = nullptr;
    QAction *fileExit = nullptr;

    QAction *editCut = nullptr;
    QAction *editCopy = nullptr;
    QAction *editPaste = nullptr;
    QAction *editFind = nullptr;

    QAction *navigateBack = nullptr;
    QAction *navigateForward = nullptr;
    QAction *navigateStop = nullptr;
    QAction *navigateCurrentTab = nullptr;
    QAction *navigateRefreshCurrent = nullptr;
    QAction *navigateRefreshAll = nullptr;

    QAction *toolsCheck = nullptr;
    QAction *toolsEmailUser = nullptr;
    QAction *favoritesAdd = nullptr;
    QAction *favoritesOrganize = nullptr;
    QAction *toolsMemberHistory = nullptr;
    QAction *toolsFavoritesGlance = nullptr;
    QAction *toolsToolbar = nullptr;

    QAction *optionsSaveCurrentSettings = nullptr;
    QAction *optionsRestoreDefaults = nullptr;
    QMenu *optionsRefreshMenu = nullptr;
    // Never, 10 s, 30 s, 1 min, 5 min, 15 min, 30 min, 1 h.
    std::array<QAction *, 8> optionsRefreshItems{};
    QMenu *optionsSiteMenu = nullptr;
    // One per site, in site table order.
    std::array<QAction *, 8> optionsSiteItems{};
    QMenu *optionsPagesMenu = nullptr;
    QAction *optionsPagesClassic = nullptr;
    QAction *optionsPagesToday = nullptr;
    QAction *optionsKeepHistory = nullptr;
    QAction *optionsTellFavoriteChanges = nullptr;

    QAction *helpContents = nullptr;
    QAction *helpHomePage = nullptr;
    QAction *helpSendFeedback = nullptr;
    QAction *helpAbout = nullptr;

    // Pop-up menus, not in the menu bar.
    QMenu *flagsMenu = nullptr;
    std::array<QAction *, 8> flagsItems{};
    QMenu *autoRefreshMenu = nullptr;
    std::array<QAction *, 8> autoRefreshItems{};
};
