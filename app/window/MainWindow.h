#pragma once

#include "GlanceCommands.h"
#include "MainMenuActions.h"
#include "MainServices.h"
#include "TabList.h"
#include "TopBand.h"

#include <memory>
#include <QMainWindow>
#include <QPointer>

class AutoRefresh;
class CheckedUserIds;
class CompactWindow;
class CreditLinks;
class DownloadPrompts;
class EditCommands;
class Favorites;
class FavoritesCommands;
class FavoritesStorage;
class FrontFirst;
class HelpCommands;
class LoadingMarkers;
class LookupFlow;
class LookupPages;
struct MailServices;
class MainToolbar;
class MemberCardFeed;
class MemberHistoryCommands;
class MainWindowSettings;
class Navigation;
class PageDownloads;
class SiteSelection;
class StatusPanels;
class TabSet;
class UserIdBox;
class VersionCheck;
class WindowLayout;

// The main window. It owns the controls and the state, and hands each concern to its own
// collaborator: sites, settings, lookup pages and flow, tab set, navigation, layout.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const MainServices &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The load steps; the program's entry runs them once before showing the window.
    void load();

    // What the window is made of, named: its top band, tabs and menu commands.
    const TopBand &topBand() const { return m_topBand; }
    const TabList &tabs() const { return m_tabs; }
    const MainMenuActions &menus() const { return m_menus; }

    void mailUser();
    // In today's page set: the member's contact page in the Home tab, in front; false in the
    // classic set, which mails through the mail window.
    bool openContactPage(const QString &userId);
    // Hides this window behind the compact toolbar window.
    void showCompactWindow();
    void restoreFromCompactWindow(const QString &userId, bool endProgram);
    // Writes the run's favorites; false, told once, when they could not be written.
    bool saveFavorites();
    // Closes this window's mail windows as the user would, so they keep what they hold.
    void closeMailWindows();

Q_SIGNALS:
    // Closing a main window ends the whole program.
    void programEndRequested();
    // File > New asks for a further, independent main window.
    void newWindowRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildControls();
    void connectMenus();
    // Offers a user ID looked up in any main window in this window's box.
    void offerCheckedUserId(const QString &userId);
    void unload();
    void showWelcomePages();
    QString welcomePage() const;
    void fitLayout();
    void onUpdaterStarted();
    void onLookedUp();
    MailServices mailServices() const;
    GlanceCommands::Services glanceServices();

    MainServices m_services;
    MainMenuActions m_menus;
    TopBand m_topBand;
    TabList m_tabs;
    StatusPanels *m_statusPanels = nullptr;
    CheckedUserIds *m_checkedUserIds = nullptr;
    FavoritesStorage *m_favorites = nullptr;
    bool m_unloaded = false;

    std::unique_ptr<WindowLayout> m_layout;
    FrontFirst *m_frontFirst = nullptr;
    UserIdBox *m_userIdBox = nullptr;
    SiteSelection *m_siteSelection = nullptr;
    LookupPages *m_lookupPages = nullptr;
    VersionCheck *m_versionCheck = nullptr;
    LookupFlow *m_lookupFlow = nullptr;
    TabSet *m_tabSet = nullptr;
    Navigation *m_navigation = nullptr;
    CreditLinks *m_creditLinks = nullptr;
    MemberCardFeed *m_memberCardFeed = nullptr;
    MemberHistoryCommands *m_memberHistoryCommands = nullptr;
    GlanceCommands *m_glanceCommands = nullptr;
    MainToolbar *m_mainToolbar = nullptr;
    LoadingMarkers *m_loadingMarkers = nullptr;
    EditCommands *m_editCommands = nullptr;
    AutoRefresh *m_autoRefresh = nullptr;
    FavoritesCommands *m_favoritesCommands = nullptr;
    QPointer<CompactWindow> m_compactWindow;
    HelpCommands *m_helpCommands = nullptr;
    std::unique_ptr<DownloadPrompts> m_desktopDownloadPrompts;
    PageDownloads *m_pageDownloads = nullptr;
    std::unique_ptr<MainWindowSettings> m_settings;
};
