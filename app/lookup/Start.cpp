#include "Start.h"

#include "FMain.h"
#include "NetworkTransfer.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "Shell.h"
#include "WebEngineBrowser.h"

#include <QApplication>

Start::Start()
    : m_settings(std::make_unique<SettingsStore>())
    , m_shell(std::make_unique<DesktopShell>())
    , m_secrets(std::make_unique<KeychainSecretStore>())
{
}

Start::~Start()
{
    // Web views go before the settings and the application that they hang on.
    for (const QPointer<FMain> &window : std::as_const(m_windows))
        delete window.data();
}

void Start::Main()
{
    openMainWindow();
}

FMain *Start::openMainWindow()
{
    MainServices services;
    services.settings = m_settings.get();
    services.shell = m_shell.get();
    services.createBrowser = [](QWidget *parent) -> WebBrowser * {
        return new WebEngineBrowser(parent);
    };
    services.createTransfer = [](QObject *parent) -> Transfer * {
        return new NetworkTransfer(parent);
    };
    services.secrets = m_secrets.get();
    services.programFolder = QCoreApplication::applicationDirPath();

    auto *window = new FMain(services);
    m_windows.append(window);
    connect(window, &FMain::programEndRequested, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(window, &FMain::newWindowRequested, this, [this] { openMainWindow(); });
    window->OnFormLoad();
    window->show();
    return window;
}
