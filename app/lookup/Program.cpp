#include "Program.h"

#include "MainWindow.h"
#include "NetworkTransfer.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "SharedFavorites.h"
#include "Shell.h"
#include "WebEngineBrowser.h"

#include <QApplication>
#include <QDir>

Program::Program()
    : m_settings(std::make_unique<SettingsStore>())
    , m_shell(std::make_unique<DesktopShell>())
    , m_secrets(std::make_unique<KeychainSecretStore>())
    , m_favorites(std::make_shared<SharedFavorites>())
{
}

Program::~Program()
{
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
    QApplication::setApplicationVersion(QStringLiteral("1.0.1"));
}

void Program::start()
{
    openMainWindow();
}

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
        return new NetworkTransfer(parent);
    };
    services.secrets = secrets;
    services.programFolder = programFolder;
    return services;
}

MainWindow *Program::openMainWindow()
{
    MainServices services = desktopServices(m_settings.get(), m_shell.get(), m_secrets.get(),
                                            QCoreApplication::applicationDirPath());
    services.favorites = m_favorites;
    auto *window = new MainWindow(services);
    m_windows.append(window);
    connect(window, &MainWindow::programEndRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(window, &MainWindow::newWindowRequested, this, [this] { openMainWindow(); });
    window->load();
    window->show();
    return window;
}
