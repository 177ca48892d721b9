#pragma once

#include "BrowserTab.h"
#include "MainMenuActions.h"
#include "TabList.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class StatusPanels;
class WebBrowser;

// Every control of the main window. The window owns the widgets; this only names them.
struct MainControls
{
    QWidget *central = nullptr;

    QToolBar *mainToolbar = nullptr;
    QFrame *greyLine = nullptr;
    QFrame *whiteLine = nullptr;
    QLabel *userIdLabel = nullptr;
    QComboBox *userIdBox = nullptr;
    QFrame *checkFrame = nullptr;
    QToolBar *checkToolbar = nullptr;
    QLabel *refreshLabel = nullptr;
    QLabel *refreshStateLabel = nullptr;
    QLabel *flagLabel = nullptr;

    TabList tabs;
    QLineEdit *addressEdit = nullptr;
    QPushButton *goButton = nullptr;

    StatusPanels *statusPanels = nullptr;
    QTimer *markerTimer = nullptr;
    QTimer *refreshTimer = nullptr;

    MainMenuActions menus;
};
