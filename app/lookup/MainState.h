#pragma once

#include <QString>
#include <QStringList>

// The state fields of a main window that its collaborators share.
struct MainState
{
    QString sCurrentTab = QStringLiteral("Seller");
    QStringList colCheckedUserIDs;
    bool bNewInstall = false;
    bool bFirstCheck = true;
    bool bRepostFeedback = false;
    bool bRepostFeedbackLeft = false;
    bool bNoRefreshWarning = false;

    bool bSellerBack = false;
    bool bSellerForward = false;
    bool bBidderBack = false;
    bool bBidderForward = false;
    bool bFeedbackBack = false;
    bool bFeedbackForward = false;
    bool bFeedbackLeftBack = false;
    bool bFeedbackLeftForward = false;
    bool bHomeBack = false;
    bool bHomeForward = false;

    QString sWelcomePage;
};
