#include "MainWindow.h"

#include "AutoRefresh.h"
#include "Favorites.h"
#include "CreditLinks.h"
#include "EditCommands.h"
#include "FavoritesCommands.h"
#include "FavoritesFile.h"
#include "CompactWindow.h"
#include "MailWindow.h"
#include "HelpCommands.h"
#include "LoadingMarkers.h"
#include "LookupFlow.h"
#include "LookupOptionControlsBuilder.h"
#include "LookupPages.h"
#include "MainMenus.h"
#include "MainToolbar.h"
#include "Navigation.h"
#include "MainWindowSettings.h"
#include "SettingsStore.h"
#include "SiteSelection.h"
#include "StatusPanels.h"
#include "TabPages.h"
#include "TabSet.h"
#include "TopBand.h"
#include "VersionCheck.h"
#include "WebBrowser.h"
#include "WindowLayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>

// The pictures live in this static library; its resources need an explicit start.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

WebBrowser *MainControls::browser(int tabIndex) const
{
    if (tabIndex < 0 || tabIndex >= TabCount)
        return nullptr;
    return tabs[static_cast<size_t>(tabIndex)].browser;
}

MainWindow::MainWindow(const MainServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_favorites(std::make_unique<Favorites>())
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

    m_siteSelection = new SiteSelection(m_controls, m_state, *m_lookupPages, this);
    m_versionCheck = new VersionCheck(m_controls, m_state, m_services, this, this);
    connect(m_versionCheck, &VersionCheck::updaterStarted, this, &MainWindow::onUpdaterStarted);
    m_helpCommands = new HelpCommands(*m_services.shell, m_services.programFolder, this);
    m_lookupFlow = new LookupFlow(m_controls, m_state, *m_lookupPages, *m_siteSelection,
                                  *m_versionCheck, this);
    m_tabSet = new TabSet(m_controls, m_state, *m_siteSelection, this);
    m_navigation = new Navigation(m_controls, m_state, *m_lookupPages, *m_siteSelection, this);
    m_creditLinks = new CreditLinks(m_controls, *m_services.shell, this);
    m_loadingMarkers = new LoadingMarkers(m_controls, *this, this);
    m_editCommands = new EditCommands(m_controls, this);
    // The favorites are asked for at each use: loading replaces them.
    m_favoritesCommands = new FavoritesCommands(
        *m_controls.cmbUserID, [this]() -> Favorites & { return *m_favorites; },
        *m_services.settings, [this] { m_lookupFlow->GetData(); }, this);
    m_autoRefresh = new AutoRefresh(m_controls, m_state, *m_services.settings, this, this);
    m_mainToolbar = new MainToolbar(m_controls, *m_siteSelection, *m_navigation, this);
    m_settings =
        std::make_unique<MainWindowSettings>(m_controls, *m_services.settings, *m_siteSelection);
    connectMenus();

    const QSize designedClient(Twips::toPixels(8895), Twips::toPixels(6465));
    resize(designedClient.width(), designedClient.height() + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    MainControls &c = m_controls;
    c.menus = buildMainMenus(this);
    c.central = new QWidget(this);
    c.central->setObjectName(QStringLiteral("central"));
    setCentralWidget(c.central);

    buildTopBand(c.central, c);
    buildTabPages(c.central, c, m_services.createBrowser);
    buildLookupOptionControls(c.tabs, c.options);

    c.sbrLookwell = new StatusPanels(this);
    setStatusBar(c.sbrLookwell);

    c.timStar = new QTimer(this);
    c.timStar->setObjectName(QStringLiteral("timStar"));
    c.timStar->setInterval(300);
    c.timRefresh = new QTimer(this);
    c.timRefresh->setObjectName(QStringLiteral("timRefresh"));
    c.timRefresh->setInterval(5000);

    m_layout = std::make_unique<WindowLayout>(c);
    m_layout->placeDesigned();

    m_lookupPages = new LookupPages(
        c, m_state, [this] { return m_siteSelection->ChooseServer(); }, this);
}

void MainWindow::connectMenus()
{
    const MainMenuActions &m = m_controls.menus;
    connect(m.mnuFileNew, &QAction::triggered, this, &MainWindow::newWindowRequested);
    connect(m.mnuFileExit, &QAction::triggered, this, &MainWindow::close);
    connect(m.mnuToolsEmailUser, &QAction::triggered, this, &MainWindow::OnEmail);
    connect(m.mnuToolsToolbar, &QAction::triggered, this, &MainWindow::ShowCompactToolbar);
    connect(m.mnuFavoritesAdd, &QAction::triggered, m_favoritesCommands,
            &FavoritesCommands::AddToFavorites);
    connect(m.mnuFavoritesOrganize, &QAction::triggered, m_favoritesCommands,
            &FavoritesCommands::OnViewFavorites);
    connect(m.mnuHelpContents, &QAction::triggered, m_helpCommands, &HelpCommands::OnHelpContents);
    connect(m.mnuHelpTessaly, &QAction::triggered, m_helpCommands, &HelpCommands::OnHelpHomepage);
    connect(m.mnuHelpSendFeedback, &QAction::triggered, m_helpCommands,
            &HelpCommands::OnHelpSendFeedback);
    connect(m.mnuHelpAbout, &QAction::triggered, m_helpCommands, &HelpCommands::OnHelpAbout);
    connect(m.mnuOptionsSaveCurrentSettings, &QAction::triggered, this,
            [this] { m_settings->SaveCurrentSettings(); });
    connect(m.mnuOptionsRestoreDefaults, &QAction::triggered, this, [this] {
        m_settings->RegisterDefaultSettings();
        m_settings->LoadSettings();
    });
    connect(m_controls.picFlag, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                m_controls.menus.mnuFlags->popup(m_controls.picFlag->mapToGlobal(pos));
            });
}

QString MainWindow::favoritesPath() const
{
    const QString name = QString::fromLatin1(FavoritesFile::fileName);
    // The file lives beside the program; an installation the user cannot write to keeps it
    // in the user's own data folder instead.
    if (QFileInfo(m_services.programFolder).isWritable())
        return QDir(m_services.programFolder).filePath(name);
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataFolder);
    return QDir(dataFolder).filePath(name);
}

void MainWindow::OnFormLoad()
{
    m_controls.timStar->start();
    m_controls.timRefresh->stop();
    m_controls.sbrLookwell->setPanelText(0, tr("Seller History Tab"));
    m_state.colCheckedUserIDs.clear();
    m_state.bNewInstall = false;
    m_state.bFirstCheck = true;
    m_state.sCurrentTab = QStringLiteral("Seller");
    m_tabSet->SetNavigateMenu(m_state.sCurrentTab);
    if (m_services.settings->read(QStringLiteral("Main"), QStringLiteral("RefreshWarning")) ==
        QLatin1String("Y"))
        m_state.bNoRefreshWarning = true;
    m_state.sWelcomePage =
        QDir(m_services.programFolder).filePath(QStringLiteral("OpeningScreen.htm"));
    LoadFavorites();

    if (!m_settings->CheckIfInstalled()) {
        m_settings->RegisterDefaultSettings();
        m_settings->LoadSettings();
        m_settings->RegisterInstall();
        m_state.bNewInstall = true;
    } else {
        m_settings->LoadSettings();
    }

    // Index 0 is already current, so the switch runs without a change of index.
    m_controls.SSTab1->setCurrentIndex(SellerTab);
    m_tabSet->OnTabClick();

    for (int i = 0; i < TabCount; ++i)
        m_controls.browser(i)->navigate(m_state.sWelcomePage);
}

void MainWindow::LoadFavorites()
{
    m_favorites = std::make_unique<Favorites>();
    QString path = favoritesPath();
    // A list left beside a read-only program is where the user's own copy starts from.
    const QString besideProgram =
        QDir(m_services.programFolder).filePath(QString::fromLatin1(FavoritesFile::fileName));
    if (!QFileInfo::exists(path) && QFileInfo::exists(besideProgram))
        path = besideProgram;
    const FavoritesFile::LoadResult result = FavoritesFile::load(path, *m_favorites);
    m_favoritesUnreadable = result == FavoritesFile::LoadResult::Unreadable;
}

bool MainWindow::SaveFavorites()
{
    // A file that could not be read is kept as it is rather than overwritten with nothing.
    if (m_favoritesUnreadable)
        return false;
    QString error;
    if (FavoritesFile::save(favoritesPath(), *m_favorites, &error))
        return true;
    QMessageBox::warning(this, tr("Lookwell Pro"),
                         tr("Your favorites could not be saved to %1:\n%2")
                             .arg(QDir::toNativeSeparators(favoritesPath()), error));
    return false;
}

void MainWindow::OnformUnload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Open mail windows keep their settings and password as if closed by hand.
    for (MailWindow *mail : findChildren<MailWindow *>(Qt::FindDirectChildrenOnly))
        mail->close();
    SaveFavorites();
    Q_EMIT programEndRequested();
}

MailServices MainWindow::mailServices() const
{
    MailServices mail;
    mail.settings = m_services.settings;
    mail.createTransfer = m_services.createTransfer;
    mail.secrets = m_services.secrets;
    return mail;
}

void MainWindow::OnEmail()
{
    auto *window = new MailWindow(mailServices(), this);
    window->ShowForUser(m_controls.cmbUserID->currentText());
}

void MainWindow::ShowCompactToolbar()
{
    const int nLeft = Twips::fromPixels(frameGeometry().left());
    const int nTop = Twips::fromPixels(frameGeometry().top()) + 350;
    // Hidden, not closed: timers, page loads and auto-refresh go on.
    hide();
    CompactWindow::Services services;
    services.mail = mailServices();
    services.settings = m_services.settings;
    m_frmButton = new CompactWindow(services, this);
    connect(m_frmButton, &CompactWindow::Maximize, this, &MainWindow::frmButton_Maximize);
    m_frmButton->ShowToolbar(m_state.colCheckedUserIDs, *m_favorites, nTop, nLeft);
}

CompactWindow *MainWindow::frmButton() const
{
    return m_frmButton.data();
}

void MainWindow::frmButton_Maximize(const QString &sUserID, bool bEndApp)
{
    if (bEndApp) {
        // Saves the favorites and ends the program, also while this window is hidden.
        OnformUnload();
        close();
        return;
    }
    show();
    m_controls.cmbUserID->setEditText(sUserID);
    m_lookupFlow->GetData();
}

void MainWindow::onUpdaterStarted()
{
    // The updater must find the program's files free, so the window's other closing steps
    // are skipped; the favorites are still written, or this run's additions would be lost.
    if (m_unloaded)
        return;
    m_unloaded = true;
    SaveFavorites();
    Q_EMIT programEndRequested();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    OnformUnload();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    OnFormResize();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    OnFormResize();
}

void MainWindow::OnFormResize()
{
    // The designed client area holds the status bar too.
    const int clientHeight = m_controls.central->height() + m_controls.sbrLookwell->height();
    m_layout->OnFormResize(frameGeometry().width(), m_controls.central->width(), clientHeight);
}
