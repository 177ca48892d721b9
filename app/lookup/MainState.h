#pragma once

#include "PageSet.h"

#include <QString>

class CheckedUserIds;

// The state fields of a main window that its collaborators share.
struct MainState
{
    QString currentTab = QStringLiteral("Seller");
    // The run's user IDs looked up, shared by every main window.
    CheckedUserIds *checkedUserIds = nullptr;
    bool newInstall = false;
    bool firstLookup = true;
    bool repostFeedback = false;
    bool repostFeedbackLeft = false;
    bool noRefreshWarning = false;
    // The page set chosen; a site without today's marketplace still shows classic pages.
    PageSet pageSet = PageSet::Classic;

    bool sellerCanGoBack = false;
    bool sellerCanGoForward = false;
    bool bidderCanGoBack = false;
    bool bidderCanGoForward = false;
    bool feedbackCanGoBack = false;
    bool feedbackCanGoForward = false;
    bool feedbackLeftCanGoBack = false;
    bool feedbackLeftCanGoForward = false;
    bool homeCanGoBack = false;
    bool homeCanGoForward = false;

    QString welcomePage;
};
