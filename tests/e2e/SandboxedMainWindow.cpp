#include "SandboxedMainWindow.h"
#include "BrowserTab.h"
#include "LookupTab.h"
#include "WindowParts.h"

#include "EventLoopWait.h"
#include "FrontFirst.h"
#include "HintBar.h"
#include "LookupPages.h"
#include "MainWindow.h"
#include "Program.h"
#include "SettingsStore.h"
#include "WebBrowser.h"

#include <QDir>
#include <QFile>

SandboxedMainWindow::SandboxedMainWindow() = default;

SandboxedMainWindow::~SandboxedMainWindow()
{
    close();
}

bool SandboxedMainWindow::open(bool https)
{
    if (!m_sandbox.start(m_sandboxOptions))
        return false;
    // The engine reads the proxy when its first page is made.
    const QByteArray proxy = m_sandbox.proxyUrl().toString().toUtf8();
    qputenv("http_proxy", proxy);
    if (https) {
        if (!m_sandbox.trustInHome(m_home.path(), &m_error))
            return false;
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("https_proxy", proxy);
    }
    // Read when the engine's profile is made, with the window's first page.
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = m_home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    return showWindow();
}

bool SandboxedMainWindow::openOn(const QUrl &proxy)
{
    const QByteArray address = proxy.toString().toUtf8();
    qputenv("http_proxy", address);
    qputenv("https_proxy", address);
    return showWindow();
}

bool SandboxedMainWindow::showWindow()
{
    m_settings = std::make_unique<SettingsStore>(m_folder.filePath(QStringLiteral("settings.ini")));
    MainServices services =
        Program::desktopServices(m_settings.get(), &m_shell, nullptr, m_folder.path());
    services.downloadPrompts = m_downloadPrompts;
    services.memberHistory = m_memberHistory;
    m_window = std::make_unique<MainWindow>(services);
    m_window->load();
    m_window->show();
    const bool opened = waitForOpeningPages(*m_window);
    if (!opened)
        m_error = QStringLiteral("the window's opening pages did not load");
    return opened;
}

void SandboxedMainWindow::close()
{
    m_window.reset();
    m_sandbox.stop();
}

bool SandboxedMainWindow::waitForOpeningPages(MainWindow &window, int timeoutMs)
{
    const FrontFirst &pages = part<LookupPages>(window).frontFirst();
    return waitInEventLoop(
        [&] {
            for (int tab = 0; tab < TabCount; ++tab) {
                if (window.tabs().browser(tab)->busy() || pages.isWaiting(tab))
                    return false;
            }
            return true;
        },
        timeoutMs);
}

bool SandboxedMainWindow::tabSettles(int tab, const QString &hint, int timeoutMs)
{
    const FrontFirst &held = part<LookupPages>(*m_window).frontFirst();
    const HintBar *bar = m_window->tabs().lookupTab(tab)->hintBar();
    WebBrowser *browser = m_window->tabs().browser(tab);
    return waitInEventLoop(
        [&] {
            if (held.isWaiting(tab) || browser->busy())
                return false;
            if (hint.isEmpty())
                return bar->isHidden() &&
                       !browser->locationUrl().contains(QLatin1String("/splashui/"));
            return !bar->isHidden() && bar->text().contains(hint);
        },
        timeoutMs);
}
