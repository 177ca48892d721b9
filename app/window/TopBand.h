#pragma once

#include "MainToolbarActions.h"

class MemberCard;
class QComboBox;
class QFrame;
class QLabel;
class QToolBar;
class QWidget;

// The controls above the tab set: main toolbar, separator lines, user-ID box, Check button,
// auto-refresh labels, the site flag and, below them, the member card. The window owns the
// widgets; this only names them.
struct TopBand
{
    QToolBar *mainToolbar = nullptr;
    MainToolbarActions actions;
    QFrame *greyLine = nullptr;
    QFrame *whiteLine = nullptr;
    QLabel *userIdLabel = nullptr;
    QComboBox *userIdBox = nullptr;
    QFrame *checkFrame = nullptr;
    QToolBar *checkToolbar = nullptr;
    QLabel *refreshLabel = nullptr;
    QLabel *refreshStateLabel = nullptr;
    QLabel *flagLabel = nullptr;
    MemberCard *memberCard = nullptr;
};

// Creates the top band's controls on central with their designed captions and pictures.
TopBand buildTopBand(QWidget *central);
