#include "MainWindowFixture.h"
#include "BrowserTab.h"
#include "WindowParts.h"

#include "FakeTransfer.h"
#include "LookupFlow.h"
#include "SharedFavorites.h"
#include "VersionCheck.h"

#include <QComboBox>
#include <QTabWidget>

MainWindowFixture::MainWindowFixture()
    : settings(std::make_unique<SettingsStore>(folder.filePath(QStringLiteral("settings.ini"))))
    , favorites(std::make_shared<SharedFavorites>())
{
}

MainWindowFixture::~MainWindowFixture() = default;

MainServices MainWindowFixture::services()
{
    MainServices services;
    services.settings = settings.get();
    services.shell = &shell;
    services.createBrowser = [](QWidget *parent) -> WebBrowser * {
        return new FakeWebBrowser(parent);
    };
    services.createTransfer = [](QObject *parent) -> Transfer * {
        return new FakeTransfer(parent);
    };
    services.programFolder = programFolder.isEmpty() ? folder.path() : programFolder;
    services.favorites = favorites;
    services.memberHistory = memberHistory;
    return services;
}

MainWindow &MainWindowFixture::create(bool load)
{
    m_window = std::make_unique<MainWindow>(services());
    if (load)
        m_window->load();
    return *m_window;
}

std::unique_ptr<MainWindow> MainWindowFixture::createAnother()
{
    auto window = std::make_unique<MainWindow>(services());
    window->load();
    return window;
}

FakeWebBrowser *MainWindowFixture::browser(int tabIndex) const
{
    return static_cast<FakeWebBrowser *>(m_window->tabs().browser(tabIndex));
}

FakeWebBrowser *MainWindowFixture::hitCounter() const
{
    return static_cast<FakeWebBrowser *>(part<VersionCheck>(*m_window).newInstallBrowser());
}

void MainWindowFixture::clearCalls()
{
    for (int i = 0; i < TabCount; ++i)
        browser(i)->clearCalls();
    if (hitCounter())
        hitCounter()->clearCalls();
}

void MainWindowFixture::finishAllLoads()
{
    finishFrontLoad();
    const int front = m_window->tabs().currentIndex();
    for (int i = 0; i < TabCount; ++i) {
        if (i != front)
            browser(i)->finishLoad();
    }
}

void MainWindowFixture::finishFrontLoad()
{
    if (FakeWebBrowser *front = browser(m_window->tabs().currentIndex()))
        front->finishLoad();
}

void MainWindowFixture::lookUp(const QStringList &userIds)
{
    QComboBox *box = m_window->topBand().userIdBox;
    for (const QString &userId : userIds) {
        box->setEditText(userId);
        part<LookupFlow>(*m_window).lookUp();
    }
    box->setEditText(QString());
}
