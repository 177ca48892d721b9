#include "MainWindow.h"

#include "AutoRefresh.h"
#include "BrowserTab.h"
#include "CheckedUserIds.h"
#include "CompactWindow.h"
#include "CreditLinks.h"
#include "DownloadPrompts.h"
#include "EditCommands.h"
#include "Favorites.h"
#include "FavoritesCommands.h"
#include "FavoritesStorage.h"
#include "FrontFirst.h"
#include "HelpCommands.h"
#include "HintActions.h"
#include "LoadingMarkers.h"
#include "LookupFlow.h"
#include "LookupPages.h"
#include "LookupTab.h"
#include "MailWindow.h"
#include "MainMenus.h"
#include "MainToolbar.h"
#include "MainWindowSettings.h"
#include "MemberCard.h"
#include "MemberCardFeed.h"
#include "MemberHistoryCommands.h"
#include "MenuAccessKeys.h"
#include "Navigation.h"
#include "PageDownloads.h"
#include "RememberedPlacement.h"
#include "SettingsStore.h"
#include "SharedFavorites.h"
#include "Sites.h"
#include "SiteSelection.h"
#include "StatusPanels.h"
#include "TabKeys.h"
#include "TabPages.h"
#include "TabSet.h"
#include "TopBand.h"
#include "UserIdBox.h"
#include "UserIdText.h"
#include "VersionCheck.h"
#include "WebBrowser.h"
#include "WindowLayout.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

// The pictures live in this static library; its resources need an explicit start.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

MainWindow::MainWindow(const MainServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    initResources();
    setObjectName(QStringLiteral("FMain"));
    // The designed positions assume a compact dialog font.
    QFont compact = font();
    compact.setPointSize(8);
    setFont(compact);
    setWindowTitle(tr("Lookwell Pro"));
    setWindowIcon(QIcon(QStringLiteral(":/app/lookwell.png")));
    buildControls();
    m_favorites = new FavoritesStorage(m_services.favorites ? m_services.favorites
                                                            : std::make_shared<SharedFavorites>(),
                                       m_services.programFolder, this, this);
    m_checkedUserIds = services.checkedUserIds ? services.checkedUserIds : new CheckedUserIds(this);
    connect(m_checkedUserIds, &CheckedUserIds::added, this, &MainWindow::offerCheckedUserId);

    m_siteSelection = new SiteSelection(m_menus, m_topBand.flagLabel, m_topBand.actions.site, this);
    m_lookupPages =
        new LookupPages(m_tabs, *m_frontFirst, *m_siteSelection, m_topBand.userIdBox, this);
    connect(m_siteSelection, &SiteSelection::siteSelected, m_lookupPages,
            &LookupPages::onSiteSelected);
    connect(m_siteSelection, &SiteSelection::pageSetChanged, m_lookupPages,
            &LookupPages::onPageSetChanged);
    m_userIdBox = new UserIdBox(m_topBand.userIdBox, UserIdBox::Pick::LooksUp, this);
    m_versionCheck = new VersionCheck({m_services.shell, m_services.programFolder,
                                       m_services.createTransfer, m_services.createBrowser},
                                      this, centralWidget(), this);
    connect(m_versionCheck, &VersionCheck::updaterStarted, this, &MainWindow::onUpdaterStarted);
    m_helpCommands = new HelpCommands(*m_services.shell, m_services.programFolder, this);
    m_lookupFlow = new LookupFlow(*m_userIdBox, m_topBand.actions, m_menus, m_tabs,
                                  *m_checkedUserIds, *m_lookupPages, this);
    connect(m_lookupFlow, &LookupFlow::lookedUp, this, &MainWindow::onLookedUp);
    m_tabSet =
        new TabSet(m_tabs, m_menus, m_topBand.userIdBox, m_statusPanels, *m_lookupPages, this);
    QList<QWidget *> pages;
    for (const BrowserTab *tab : m_tabs)
        pages.append(tab->browser()->widget());
    new TabKeys(m_tabs.widget(), this, pages, this);
    new HintActions(m_tabs, *m_lookupPages, *m_siteSelection, this);
    m_memberCardFeed = new MemberCardFeed(m_tabs.lookupTabs(), m_topBand.memberCard,
                                          m_services.memberHistory, this);
    connect(m_lookupPages, &LookupPages::lookupBegun, m_memberCardFeed,
            &MemberCardFeed::onLookupBegun);
    connect(m_lookupPages, &LookupPages::targetChanged, m_memberCardFeed,
            &MemberCardFeed::onTargetChanged);
    connect(m_memberCardFeed, &MemberCardFeed::tabRequested, m_tabs.widget(),
            &QTabWidget::setCurrentWidget);
    m_navigation = new Navigation(m_tabs, m_menus, *m_lookupPages, this);
    m_creditLinks = new CreditLinks(m_tabs, *m_services.shell, this);
    m_loadingMarkers = new LoadingMarkers(m_tabs, m_statusPanels, *this, *m_frontFirst, this);
    // A tab brought to the front while its page waits starts that page at once.
    connect(m_tabs.widget(), &QTabWidget::currentChanged, m_frontFirst, &FrontFirst::bringToFront);
    m_editCommands = new EditCommands(m_tabs, m_menus, this);
    m_favoritesCommands = new FavoritesCommands(
        *m_topBand.userIdBox, [this]() -> Favorites & { return m_favorites->favorites(); },
        *m_services.settings, [this] { m_lookupFlow->lookUp(); }, this);
    m_autoRefresh = new AutoRefresh(
        m_topBand.actions.refresh, m_menus, m_topBand.refreshStateLabel, m_statusPanels,
        *m_services.settings, this, m_tabs.lookupTabs(),
        [this](int tab) { m_frontFirst->refresh(tab); }, this);
    m_mainToolbar = new MainToolbar(m_topBand.actions, m_tabs, m_menus, this);
    connect(m_mainToolbar, &MainToolbar::refreshAllRequested, m_navigation,
            [this] { m_navigation->onNavigateCommand(NavigationCommand::RefreshAll); });
    connect(m_mainToolbar, &MainToolbar::homePageRequested, m_lookupPages,
            &LookupPages::loadHomePage);
    connect(m_mainToolbar, &MainToolbar::siteChosen, m_siteSelection,
            &SiteSelection::onOptionsSiteClicked);
    DownloadPrompts *downloadPrompts = m_services.downloadPrompts;
    if (!downloadPrompts) {
        m_desktopDownloadPrompts = std::make_unique<DesktopDownloadPrompts>(this);
        downloadPrompts = m_desktopDownloadPrompts.get();
    }
    m_pageDownloads = new PageDownloads(m_tabs.browsers(), m_statusPanels, *downloadPrompts, this);
    m_settings =
        std::make_unique<MainWindowSettings>(m_tabs, *m_services.settings, *m_siteSelection);
    m_memberHistoryCommands =
        new MemberHistoryCommands(*m_memberCardFeed, m_services.memberHistory, *m_services.settings,
                                  m_menus.toolsMemberHistory, m_menus.optionsKeepHistory, this);
    connect(m_topBand.memberCard, &MemberCard::historyRequested, m_memberHistoryCommands,
            &MemberHistoryCommands::showHistory);
    m_glanceCommands = new GlanceCommands(glanceServices(), m_menus.toolsFavoritesGlance,
                                          m_menus.optionsTellFavoriteChanges, this);
    connect(m_siteSelection, &SiteSelection::siteSelected, m_glanceCommands,
            &GlanceCommands::onSiteSelected);
    connectMenus();
    new MenuAccessKeys(menuBar(), this, this);

    // The designed size, widened where the texts of this desktop need more room.
    const QSize designedClient(qMax(Twips::toPixels(8895), m_layout->fittingOuterWidth()),
                               Twips::toPixels(6465));
    resize(designedClient.width(), designedClient.height() + menuBar()->sizeHint().height());
    // Smaller than that, the window would cut off the site button, the last tab or an option.
    setMinimumSize(m_layout->fittingOuterWidth(),
                   WindowLayout::smallestClientHeight() + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    m_menus = buildMainMenus(this);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);

    m_topBand = buildTopBand(central);
    m_tabs = buildTabPages(central, m_services.createBrowser);
    // Every page of the five tabs goes through it, so a lookup can start the front tab first.
    m_frontFirst =
        new FrontFirst(m_tabs.browsers(), FrontFirst::releaseFor(QThread::idealThreadCount()),
                       FrontFirst::defaultGraceMs, this);

    m_statusPanels = new StatusPanels(this);
    setStatusBar(m_statusPanels);

    m_layout = std::make_unique<WindowLayout>(m_topBand, m_tabs.widget(), central);
    m_layout->placeDesigned();
}

void MainWindow::connectMenus()
{
    const MainMenuActions &m = m_menus;
    connect(m.fileNew, &QAction::triggered, this, &MainWindow::newWindowRequested);
    connect(m.fileExit, &QAction::triggered, this, &MainWindow::close);
    connect(m.toolsEmailUser, &QAction::triggered, this, &MainWindow::mailUser);
    connect(m.toolsToolbar, &QAction::triggered, this, &MainWindow::showCompactWindow);
    connect(m.favoritesAdd, &QAction::triggered, m_favoritesCommands,
            &FavoritesCommands::addToFavorites);
    connect(m.favoritesOrganize, &QAction::triggered, m_favoritesCommands,
            &FavoritesCommands::viewFavorites);
    connect(m.helpContents, &QAction::triggered, m_helpCommands, &HelpCommands::showContents);
    connect(m_helpCommands, &HelpCommands::showInProgram, m_navigation, &Navigation::openInHomeTab);
    connect(m.helpHomePage, &QAction::triggered, m_helpCommands, &HelpCommands::openHomePage);
    connect(m.helpSendFeedback, &QAction::triggered, m_helpCommands, &HelpCommands::sendFeedback);
    connect(m.helpAbout, &QAction::triggered, m_helpCommands, &HelpCommands::showAbout);
    connect(m.optionsSaveCurrentSettings, &QAction::triggered, this,
            [this] { m_settings->save(); });
    connect(m.optionsRestoreDefaults, &QAction::triggered, this, [this] {
        m_settings->writeDefaults();
        m_settings->load();
    });
    connect(m_topBand.flagLabel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                m_menus.flagsMenu->popup(m_topBand.flagLabel->mapToGlobal(pos));
            });
}

void MainWindow::load()
{
    m_loadingMarkers->timer()->start();
    m_statusPanels->setPanelText(0, tr("Seller History Tab"));
    for (const QString &userId : m_checkedUserIds->ids())
        offerCheckedUserId(userId);
    m_tabSet->setNavigateCaptions(SellerTab);
    m_autoRefresh->readWarningChoice();
    m_favorites->load();

    if (!m_settings->isInstalled()) {
        m_settings->writeDefaults();
        m_settings->load();
        m_settings->markInstalled();
        m_versionCheck->setNewInstall();
    } else {
        m_settings->load();
    }

    // Index 0 is already current, so the switch runs without a change of index.
    m_tabs.setCurrentIndex(SellerTab);
    m_tabSet->onTabChanged();

    showWelcomePages();

    RememberedPlacement::restore(*this, *m_services.settings, WindowPlacement::mainWindowKey);
}

void MainWindow::showWelcomePages()
{
    // Like a lookup: the tab in front shows its page first, the pages out of sight follow once
    // it is in, so that five renderers starting at once do not hold up the one the user sees.
    FrontFirst &pages = *m_frontFirst;
    const FrontFirst::Lookup opening(pages, m_tabs.currentIndex());
    const QString page = welcomePage();
    for (int i = 0; i < TabCount; ++i) {
        WebBrowser *browser = m_tabs.browser(i);
        pages.load(i, page, [browser, page] { browser->navigate(page); });
    }
}

QString MainWindow::welcomePage() const
{
    return QDir(m_services.programFolder).filePath(QStringLiteral("OpeningScreen.htm"));
}

bool MainWindow::saveFavorites()
{
    return m_favorites->save();
}

void MainWindow::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    closeMailWindows();
    RememberedPlacement::save(*this, *m_services.settings, WindowPlacement::mainWindowKey);
    m_favorites->save();
    Q_EMIT programEndRequested();
}

void MainWindow::closeMailWindows()
{
    // Open mail windows keep their settings and password as if closed by hand.
    for (MailWindow *mail : findChildren<MailWindow *>(Qt::FindDirectChildrenOnly))
        mail->close();
}

GlanceCommands::Services MainWindow::glanceServices()
{
    GlanceCommands::Services glance;
    glance.settings = m_services.settings;
    glance.history = m_services.memberHistory;
    glance.favorites = [this] {
        QStringList members;
        for (const Favorite &favorite : m_favorites->favorites())
            members.append(favorite.userId());
        return members;
    };
    glance.createBrowser = m_services.createBrowser;
    glance.siteKey = [this] {
        return m_siteSelection->siteKey();
    };
    glance.siteCaption = [this] {
        return m_siteSelection->site().flagCaption;
    };
    glance.siteHasTodaysPages = [this] {
        return !m_siteSelection->site().todayHost.isEmpty();
    };
    glance.lookUp = [this](const QString &member) {
        m_topBand.userIdBox->setEditText(member);
        m_lookupFlow->lookUp();
        raise();
        activateWindow();
    };
    glance.showInStatusBar = [this](const QString &text) {
        m_statusPanels->showMessage(text, 30000);
    };
    return glance;
}

MailServices MainWindow::mailServices() const
{
    MailServices mail;
    mail.settings = m_services.settings;
    mail.createTransfer = m_services.createTransfer;
    mail.secrets = m_services.secrets;
    return mail;
}

void MainWindow::mailUser()
{
    const QString userId = UserIdText::orEmpty(m_topBand.userIdBox->currentText());
    if (openContactPage(userId))
        return;
    auto *window = new MailWindow(mailServices(), this);
    window->showForUser(userId);
}

bool MainWindow::openContactPage(const QString &userId)
{
    // Today's marketplace takes messages only from members signed in on its own pages: the
    // user signs in there, and the program never sees the marketplace password.
    if (m_siteSelection->pageSet() != PageSet::Today)
        return false;
    const QString page = LookupAddresses::address(
        PageSet::Today, MarketPage::Contact, m_siteSelection->pageBase(), userId, LookupOptions());
    show();
    m_tabs.setCurrentIndex(HomeTab);
    m_lookupPages->navigateHome(page);
    return true;
}

void MainWindow::showCompactWindow()
{
    const int left = Twips::fromPixels(frameGeometry().left());
    const int top = Twips::fromPixels(frameGeometry().top()) + 350;
    // Hidden, not closed: timers, page loads and auto-refresh go on.
    hide();
    CompactWindow::Services services;
    services.mail = mailServices();
    services.settings = m_services.settings;
    services.openContactPage = [this](const QString &userId) {
        return openContactPage(userId);
    };
    m_compactWindow = new CompactWindow(services, this);
    connect(m_compactWindow, &CompactWindow::mainWindowRequested, this,
            &MainWindow::restoreFromCompactWindow);
    m_compactWindow->showWithHistory(m_checkedUserIds->ids(), m_favorites->favorites(), top, left);
}

void MainWindow::offerCheckedUserId(const QString &userId)
{
    // Adding an item must not change what the box shows, nor complete or look anything up.
    QComboBox *box = m_topBand.userIdBox;
    const QSignalBlocker blocker(box);
    const QString shown = box->currentText();
    box->addItem(userId);
    // Set again only when it changed: a box redrawn for nothing costs a frame while the
    // lookup's pages start.
    if (box->currentText() != shown)
        box->setEditText(shown);
}

void MainWindow::restoreFromCompactWindow(const QString &userId, bool endProgram)
{
    if (endProgram) {
        // Saves the favorites and ends the program, also while this window is hidden.
        unload();
        close();
        return;
    }
    show();
    m_topBand.userIdBox->setEditText(UserIdText::orEmpty(userId));
    m_lookupFlow->lookUp();
}

void MainWindow::onLookedUp()
{
    // The version check (and a new install's count) is no page the user asked for: it waits
    // until every page of the lookup has started, so its answer never lands on the main
    // thread while the page in front is on its way.
    if (!m_frontFirst->holdsPages()) {
        m_versionCheck->onLookup();
        return;
    }
    connect(m_frontFirst, &FrontFirst::allStarted, m_versionCheck, &VersionCheck::onLookup,
            Qt::ConnectionType(Qt::SingleShotConnection | Qt::UniqueConnection));
}

void MainWindow::onUpdaterStarted()
{
    // The updater must find the program's files free, so the window's other closing steps
    // are skipped; the favorites are still written, or this run's additions would be lost.
    if (m_unloaded)
        return;
    m_unloaded = true;
    RememberedPlacement::save(*this, *m_services.settings, WindowPlacement::mainWindowKey);
    m_favorites->save();
    Q_EMIT programEndRequested();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    fitLayout();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    fitLayout();
}

bool MainWindow::focusNextPrevChild(bool next)
{
    return m_tabSet->moveFocus(next) || QMainWindow::focusNextPrevChild(next);
}

void MainWindow::fitLayout()
{
    // The designed client area holds the status bar too.
    const int clientHeight = centralWidget()->height() + m_statusPanels->height();
    m_layout->fitToWindow(frameGeometry().width(), centralWidget()->width(), clientHeight);
}
