#pragma once

#include "PageSet.h"

#include <QString>

class CheckedUserIds;

// The state fields of a main window that its collaborators share.
struct MainState
{
    // The run's user IDs looked up, shared by every main window.
    CheckedUserIds *checkedUserIds = nullptr;
    bool newInstall = false;
    bool firstLookup = true;
    bool noRefreshWarning = false;
    // The page set chosen; a site without today's marketplace still shows classic pages.
    PageSet pageSet = PageSet::Classic;

    QString welcomePage;
};
