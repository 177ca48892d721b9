#include "Program.h"

#include "CheckedUserIds.h"
#include "MailSettings.h"
#include "MainWindow.h"
#include "MemberHistory.h"
#include "MemberHistoryCommands.h"
#include "NetworkTransfer.h"
#include "ProgramInfo.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "SharedFavorites.h"
#include "Shell.h"
#include "SingleInstance.h"
#include "WebEngineBrowser.h"
#include "WindowPlacement.h"

#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QStyle>

Program::Program()
    : Program(QCoreApplication::applicationDirPath())
{
}

Program::Program(const QString &programFolder)
    : m_programFolder(programFolder)
    , m_settings(std::make_unique<SettingsStore>())
    , m_shell(std::make_unique<DesktopShell>())
    , m_secrets(std::make_unique<KeychainSecretStore>())
    , m_favorites(std::make_shared<SharedFavorites>())
    , m_checkedUserIds(new CheckedUserIds(this))
{
}

Program::~Program()
{
    m_favorites->list.setChangeHandler({});
    // Web views go before the settings and the application that they hang on.
    for (const QPointer<MainWindow> &window : std::as_const(m_windows))
        delete window.data();
}

void Program::prepareProcess()
{
    // The engine's own process model, a renderer per tab: with one renderer per site the
    // four lookup pages, all of one site, ran their scripts one after another on its one main
    // thread. It costs what a bare engine's five views cost in memory.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void Program::nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("LookwellPro"));
    QApplication::setOrganizationName(QStringLiteral("LookwellPro"));
    QApplication::setApplicationVersion(ProgramInfo::builtInVersion());
    // Taskbars and Wayland match the windows to the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LOOKWELL_APP_ID));
}

bool Program::start()
{
    m_instance = new SingleInstance(m_programFolder, this);
    if (m_instance->handOver())
        return false;
    connect(m_instance, &SingleInstance::newWindowRequested, this, [this] {
        MainWindow *window = openMainWindow();
        // The user just asked for it from elsewhere: it comes to the front.
        window->raise();
        window->activateWindow();
        qCDebug(lcSingleInstance, "main window %d opened for a later start", openWindowCount());
    });
    // A password an earlier version kept in the clear leaves the settings file now, not when
    // a mail window closes some day.
    MailSettings::moveLegacyPassword(m_settings.get(), m_secrets.get());
    MainWindow *window = openMainWindow();
    // A settings file set aside is told over the first window, once it is up.
    if (!m_settings->problem().isEmpty()) {
        auto *box = new QMessageBox(QMessageBox::Warning, tr("Lookwell Pro"), m_settings->problem(),
                                    QMessageBox::Ok, window);
        box->setObjectName(QStringLiteral("SettingsSetAside"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return true;
}

namespace {
QList<QSslCertificate> extraCaCertificates()
{
    // Authorities the user adds to the system's, as for other programs that speak HTTPS: a
    // test marketplace on this machine, say. The web views read theirs from the NSS store.
    static const QList<QSslCertificate> certificates = [] {
        const QString path = qEnvironmentVariable("LOOKWELL_EXTRA_CA_CERTS");
        return path.isEmpty() ? QList<QSslCertificate>()
                              : QSslCertificate::fromPath(path, QSsl::Pem);
    }();
    return certificates;
}
} // namespace

MainServices Program::desktopServices(SettingsStore *settings, Shell *shell, SecretStore *secrets,
                                      const QString &programFolder)
{
    MainServices services;
    services.settings = settings;
    services.shell = shell;
    // The welcome page beside the program shows its pictures by a script of its own.
    const QString welcomePage = QDir(programFolder).filePath(QStringLiteral("OpeningScreen.htm"));
    services.createBrowser = [welcomePage](QWidget *parent) -> WebBrowser * {
        auto *browser = new WebEngineBrowser(parent);
        browser->trustLocalPage(welcomePage);
        return browser;
    };
    services.createTransfer = [](QObject *parent) -> Transfer * {
        auto *transfer = new NetworkTransfer(parent);
        transfer->addCaCertificates(extraCaCertificates());
        return transfer;
    };
    services.secrets = secrets;
    services.programFolder = programFolder;
    return services;
}

MemberHistory *Program::memberHistory()
{
    if (!m_memberHistory) {
        // Made with the first window, when the application has its name and folders; the
        // file opens at the first lookup that gives facts.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        m_memberHistory =
            new MemberHistory(QDir(folder).filePath(QStringLiteral("MemberHistory.sqlite")), this);
        m_memberHistory->setKeeping(MemberHistoryCommands::readKeeping(*m_settings));
    }
    return m_memberHistory;
}

MainWindow *Program::openMainWindow()
{
    MainServices services =
        desktopServices(m_settings.get(), m_shell.get(), m_secrets.get(), m_programFolder);
    services.favorites = m_favorites;
    services.checkedUserIds = m_checkedUserIds;
    services.memberHistory = memberHistory();
    const QPointer<MainWindow> previous = newestShownWindow();
    auto *window = new MainWindow(services);
    m_windows.append(window);
    connect(window, &MainWindow::programEndRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    // A start from now on runs on its own rather than handing over to a program that ends.
    // The other windows' mail windows close as the user would close them, before they go.
    connect(window, &MainWindow::programEndRequested, this, [this] {
        if (m_instance)
            m_instance->stop();
        for (const QPointer<MainWindow> &other : std::as_const(m_windows)) {
            if (other)
                other->closeMailWindows();
        }
    });
    connect(window, &MainWindow::newWindowRequested, this, [this] { openMainWindow(); });
    window->load();
    // The first window has read the list: from here on each change goes to the file at once,
    // so that a program killed later keeps it.
    m_favorites->list.setChangeHandler([this] { saveFavorites(); });
    // Every window comes back where the last one closed: a further one steps aside from the
    // newest, as desktop programs cascade theirs, instead of hiding it exactly.
    if (previous && !previous->isMaximized() && !previous->isFullScreen()) {
        const QScreen *screen = previous->screen();
        const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        window->move(WindowPlacement::cascaded(previous->frameGeometry(),
                                               screen->availableGeometry(), std::max(step, 1)));
    }
    window->show();
    return window;
}

MainWindow *Program::newestShownWindow() const
{
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it) {
        if (*it && (*it)->isVisible())
            return it->data();
    }
    return nullptr;
}

void Program::saveFavorites()
{
    // Any main window writes the run's one list, and tells a failure once for the run.
    for (const QPointer<MainWindow> &window : std::as_const(m_windows)) {
        if (window) {
            window->saveFavorites();
            return;
        }
    }
}

int Program::openWindowCount() const
{
    return static_cast<int>(
        std::count_if(m_windows.cbegin(), m_windows.cend(),
                      [](const QPointer<MainWindow> &window) { return !window.isNull(); }));
}
