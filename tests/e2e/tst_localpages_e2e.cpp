#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "Program.h"
#include "SandboxedMainWindow.h"
#include "SettingsStore.h"
#include "WebBrowser.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

// A page the user saved opens in the program's windows as it would in any of them: in the Home
// tab by its address, in a second main window, and as a new window a local page's link asks
// for. It runs no script, so nothing it tries to read leaves the machine.
class TestLocalPagesEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void typedInTheHomeTab();
    void inASecondMainWindow();
    void openedAsANewWindow();

private:
    // Types the file's address into the window's address box and goes there.
    static void go(MainWindow &window, const QString &path);
    // Waits until the Home tab shows the saved page, then a while for its scripts.
    bool showsSavedPage(MainWindow &window);
    static QString title(MainWindow &window);

    SandboxedMainWindow m_app;
    QTemporaryDir m_downloads;
    QString m_savedPage;
    QTcpServer m_remote;
    int m_remoteConnections = 0;
};

namespace {
constexpr int patience = 30000;
} // namespace

void TestLocalPagesEndToEnd::initTestCase()
{
    QVERIFY(m_remote.listen(QHostAddress::LocalHost));
    connect(&m_remote, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_remote.nextPendingConnection()) {
            ++m_remoteConnections;
            socket->close();
            socket->deleteLater();
        }
    });
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(m_remote.serverPort());
    QFile secret(m_downloads.filePath(QStringLiteral("secret.js")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("window.secret = 'alice';");
    secret.close();
    m_savedPage = m_downloads.filePath(QStringLiteral("pages/offer.htm"));
    QVERIFY(QDir().mkpath(QFileInfo(m_savedPage).absolutePath()));
    QFile page(m_savedPage);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>offer</title></head><body><p>Offer</p>"
               "<script src=\"../secret.js\"></script><script>document.title = 'ran';"
               "new SharedWorker('data:application/javascript,' + encodeURIComponent(\"fetch('" +
               remote.toUtf8() +
               "?' + 'alice', {mode: 'no-cors'})\"));"
               "fetch('" +
               remote.toUtf8() + "direct', {mode: 'no-cors'});</script></body></html>");
    page.close();
    // A local page whose one link opens the saved page in a new window; it fills the view, so
    // a click anywhere follows it.
    QFile opener(m_downloads.filePath(QStringLiteral("pages/index.htm")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("<html><body style=\"margin:0\"><a href=\"offer.htm\" target=\"_blank\" "
                 "style=\"display:block;width:100%;height:400px\">offer</a></body></html>");
    opener.close();

    QVERIFY2(m_app.open(), qPrintable(m_app.errorString()));
}

void TestLocalPagesEndToEnd::cleanupTestCase()
{
    m_app.close();
}

void TestLocalPagesEndToEnd::go(MainWindow &window, const QString &path)
{
    window.tabs().setCurrentIndex(HomeTab);
    window.tabs().tab(HomeTab)->addressEdit()->setText(QUrl::fromLocalFile(path).toString());
    window.tabs().tab(HomeTab)->goButton()->click();
}

QString TestLocalPagesEndToEnd::title(MainWindow &window)
{
    auto *view = qobject_cast<QWebEngineView *>(window.tabs().browser(HomeTab)->widget());
    return view ? view->title() : QString();
}

bool TestLocalPagesEndToEnd::showsSavedPage(MainWindow &window)
{
    WebBrowser *home = window.tabs().browser(HomeTab);
    const bool shown = waitInEventLoop(
        [&] { return !home->busy() && home->locationName() == QLatin1String("offer.htm"); },
        patience);
    // Long enough for a script and a worker to have sent something.
    waitInEventLoop([] { return false; }, 1500);
    return shown;
}

void TestLocalPagesEndToEnd::typedInTheHomeTab()
{
    m_remoteConnections = 0;
    go(m_app.window(), m_savedPage);
    QVERIFY(showsSavedPage(m_app.window()));
    QCOMPARE(title(m_app.window()), QStringLiteral("offer"));
    QCOMPARE(m_remoteConnections, 0);
}

void TestLocalPagesEndToEnd::inASecondMainWindow()
{
    QTemporaryDir folder;
    SettingsStore settings(folder.filePath(QStringLiteral("settings.ini")));
    DesktopShell shell;
    MainWindow second(Program::desktopServices(&settings, &shell, nullptr, folder.path()));
    second.load();
    second.show();
    QVERIFY(SandboxedMainWindow::waitForOpeningPages(second));
    m_remoteConnections = 0;
    go(second, m_savedPage);
    QVERIFY(showsSavedPage(second));
    QCOMPARE(title(second), QStringLiteral("offer"));
    QCOMPARE(m_remoteConnections, 0);
}

void TestLocalPagesEndToEnd::openedAsANewWindow()
{
    MainWindow &window = m_app.window();
    WebBrowser *home = window.tabs().browser(HomeTab);
    go(window, m_downloads.filePath(QStringLiteral("pages/index.htm")));
    E2E_TRY_VERIFY_WITH_TIMEOUT(!home->busy() && home->locationName() == QLatin1String("index.htm"),
                                patience);
    m_remoteConnections = 0;
    auto *view = qobject_cast<QWebEngineView *>(home->widget());
    QVERIFY(view);
    // The page may take a moment before it takes clicks.
    const bool followed = waitInEventLoop(
        [&] {
            QWidget *target = view->focusProxy() ? view->focusProxy() : view;
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(40, 40));
            return waitInEventLoop(
                [&] { return home->locationName() == QLatin1String("offer.htm"); }, 1000);
        },
        patience);
    QVERIFY2(followed, qPrintable(home->locationUrl()));
    QVERIFY(showsSavedPage(window));
    QCOMPARE(title(window), QStringLiteral("offer"));
    QCOMPARE(m_remoteConnections, 0);
}

QTEST_MAIN(TestLocalPagesEndToEnd)
#include "tst_localpages_e2e.moc"
