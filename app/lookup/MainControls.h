#pragma once

#include "BrowserTab.h"

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class StatusPanels;
class WebBrowser;

// Tab indexes of tabWidget, in tab order.
enum TabIndex
{
    SellerTab = 0,
    BidderTab = 1,
    FeedbackTab = 2,
    FeedbackLeftTab = 3,
    HomeTab = 4,
    TabCount = 5,
};

// The lookup option controls and the credit labels of the four lookup tabs.
struct LookupOptionControls
{
    QLabel *historyLabel = nullptr;
    QComboBox *historyBox = nullptr;
    QLabel *sellerPerPageLabel = nullptr;
    QComboBox *sellerPerPageBox = nullptr;
    QLabel *sellerSortLabel = nullptr;
    QComboBox *sellerSortBox = nullptr;

    QCheckBox *bidderCompletedBox = nullptr;
    QCheckBox *evenIfNotHighBidderBox = nullptr;
    QLabel *bidderPerPageLabel = nullptr;
    QComboBox *bidderPerPageBox = nullptr;
    QLabel *bidderSortLabel = nullptr;
    QComboBox *bidderSortBox = nullptr;

    QLabel *feedbackPerPageLabel = nullptr;
    QComboBox *feedbackPerPageBox = nullptr;
    QCheckBox *feedbackNegativeOnlyBox = nullptr;
    QLabel *feedbackCourtesyLabel = nullptr;
    QLabel *feedbackCreditLink = nullptr;
    QLabel *feedbackCreditParen = nullptr;

    QLabel *feedbackLeftPerPageLabel = nullptr;
    QComboBox *feedbackLeftPerPageBox = nullptr;
    QCheckBox *feedbackLeftNegativeOnlyBox = nullptr;
    QLabel *feedbackLeftCourtesyLabel = nullptr;
    QLabel *feedbackLeftCreditLink = nullptr;
    QLabel *feedbackLeftCreditParen = nullptr;
};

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

    QTabWidget *tabWidget = nullptr;
    std::array<BrowserTab *, TabCount> tabs{};
    LookupOptionControls options;
    QLineEdit *addressEdit = nullptr;
    QPushButton *goButton = nullptr;

    WebBrowser *newInstallBrowser = nullptr;
    StatusPanels *statusPanels = nullptr;
    QTimer *markerTimer = nullptr;
    QTimer *refreshTimer = nullptr;

    MainMenuActions menus;

    WebBrowser *browser(int tabIndex) const;
    WebBrowser *sellerBrowser() const { return tabs[SellerTab]->browser(); }
    WebBrowser *bidderBrowser() const { return tabs[BidderTab]->browser(); }
    WebBrowser *feedbackBrowser() const { return tabs[FeedbackTab]->browser(); }
    WebBrowser *feedbackLeftBrowser() const { return tabs[FeedbackLeftTab]->browser(); }
    WebBrowser *homeBrowser() const { return tabs[HomeTab]->browser(); }
};
