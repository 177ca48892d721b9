#pragma once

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

// Tab indexes of SSTab1, in tab order.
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
    QLabel *lblHistory = nullptr;
    QComboBox *cmbHistory = nullptr;
    QLabel *lblAuctionsPerPage = nullptr;
    QComboBox *cmbAuctionsPerPage = nullptr;
    QLabel *lblSortBy = nullptr;
    QComboBox *cmbSellerSortBy = nullptr;

    QCheckBox *chkBidderCompletedItems = nullptr;
    QCheckBox *chkEvenIfNotHighBidder = nullptr;
    QLabel *lblBidderAuctionsPerPage = nullptr;
    QComboBox *cboBidderAuctionsPerPage = nullptr;
    QLabel *lblBidderSortBy = nullptr;
    QComboBox *cmbBidderSortBy = nullptr;

    QLabel *lblFeedbackPerPage = nullptr;
    QComboBox *cmbFeedbackPerPage = nullptr;
    QCheckBox *chkFeedbackNegOnly = nullptr;
    QLabel *lblCourtesyOf = nullptr;
    QLabel *lblWendoverRobets1 = nullptr;
    QLabel *lblParen1 = nullptr;

    QLabel *lblFeedbackLeftPerPage = nullptr;
    QComboBox *cmbFeedbackLeftPerPage = nullptr;
    QCheckBox *chkFeedbackLeftNegOnly = nullptr;
    QLabel *lblCourtesy2 = nullptr;
    QLabel *lblWendover2 = nullptr;
    QLabel *lblParen2 = nullptr;
};

// The menu commands of the main window, named as their menu items.
struct MainMenuActions
{
    QAction *mnuFileNew = nullptr;
    QAction *mnuFilePrint = nullptr;
    QAction *mnuFilePrintAll = nullptr;
    QAction *mnuFileExit = nullptr;

    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
    QAction *mnuEditFind = nullptr;

    QAction *mnuNavigateBack = nullptr;
    QAction *mnuNavigateForward = nullptr;
    QAction *mnuNavigateStop = nullptr;
    QAction *mnuNavigateCurrentTab = nullptr;
    QAction *mnuNavigateRefreshCurrent = nullptr;
    QAction *mnuNavigateRefreshAll = nullptr;

    QAction *mnuToolsCheck = nullptr;
    QAction *mnuToolsEmailUser = nullptr;
    QAction *mnuFavoritesAdd = nullptr;
    QAction *mnuFavoritesOrganize = nullptr;
    QAction *mnuToolsToolbar = nullptr;

    QAction *mnuOptionsSaveCurrentSettings = nullptr;
    QAction *mnuOptionsRestoreDefaults = nullptr;
    QMenu *mnuOptionsRefresh = nullptr;
    // Never, 10 s, 30 s, 1 min, 5 min, 15 min, 30 min, 1 h.
    std::array<QAction *, 8> mnuOptionsRefreshItems{};
    QMenu *mnuOptionsSite = nullptr;
    // One per site, in site table order.
    std::array<QAction *, 8> mnuOptionsSiteItems{};

    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpTessaly = nullptr;
    QAction *mnuHelpSendFeedback = nullptr;
    QAction *mnuHelpAbout = nullptr;

    // Pop-up menus, not in the menu bar.
    QMenu *mnuFlags = nullptr;
    std::array<QAction *, 8> mnuFlagsItems{};
    QMenu *mnuAutoRefresh = nullptr;
    std::array<QAction *, 8> mnuAutoRefreshItems{};
};

// One tab page: its browser, navigation toolbar and loading marker.
struct TabPage
{
    QWidget *page = nullptr;
    WebBrowser *browser = nullptr;
    QToolBar *toolbar = nullptr;
    QLabel *star = nullptr;
};

// Every control of the main window. The window owns the widgets; this only names them.
struct MainControls
{
    QWidget *central = nullptr;

    QToolBar *tbLookwell = nullptr;
    QFrame *linGrey = nullptr;
    QFrame *linWhite = nullptr;
    QLabel *lblUserID = nullptr;
    QComboBox *cmbUserID = nullptr;
    QFrame *Picture1 = nullptr;
    QToolBar *tbCheck = nullptr;
    QLabel *lblRefresh = nullptr;
    QLabel *lblOnOff = nullptr;
    QLabel *picFlag = nullptr;

    QTabWidget *SSTab1 = nullptr;
    std::array<TabPage, TabCount> tabs{};
    LookupOptionControls options;
    QLineEdit *txtAddress = nullptr;
    QPushButton *cmdGo = nullptr;

    WebBrowser *webHitCounter = nullptr;
    StatusPanels *sbrLookwell = nullptr;
    QTimer *timStar = nullptr;
    QTimer *timRefresh = nullptr;

    MainMenuActions menus;

    WebBrowser *browser(int tabIndex) const;
    WebBrowser *sellerBrowser() const { return tabs[SellerTab].browser; }
    WebBrowser *bidderBrowser() const { return tabs[BidderTab].browser; }
    WebBrowser *feedbackBrowser() const { return tabs[FeedbackTab].browser; }
    WebBrowser *feedbackLeftBrowser() const { return tabs[FeedbackLeftTab].browser; }
    WebBrowser *homeBrowser() const { return tabs[HomeTab].browser; }
};
