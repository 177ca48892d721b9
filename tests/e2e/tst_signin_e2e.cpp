#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "HintBar.h"
#include "LookupFlow.h"
#include "LookupTab.h"
#include "MainWindow.h"
#include "SandboxedMainWindow.h"
#include "WebBrowser.h"
#include "WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

// A user who signs in once in the Home tab sees the seller's ended listings in every later
// lookup, after a restart too: the program runs twice, one run after the other, against one
// sandbox, as a user would start it twice on one machine.
class TestSignInEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signInOnceServesEveryLaterLookup();

private:
    // The two runs of the program, each in a process of its own.
    void firstRun(const QUrl &proxy);
    void secondRun(const QUrl &proxy);
    // Today's pages, past history, and a lookup of ann.
    void lookUpEndedListings();

    SandboxedMainWindow m_app;
};

namespace {
constexpr int patience = 30000;
const char runVariable[] = "LOOKWELL_SIGNIN_RUN";
const char proxyVariable[] = "LOOKWELL_SIGNIN_PROXY";
const QString endedListings = QStringLiteral("ended listings only to members who are signed in");
} // namespace

void TestSignInEndToEnd::signInOnceServesEveryLaterLookup()
{
    const QByteArray run = qgetenv(runVariable);
    const QUrl proxy(QString::fromUtf8(qgetenv(proxyVariable)));
    if (run == "first")
        return firstRun(proxy);
    if (run == "second")
        return secondRun(proxy);

    SandboxProcess sandbox;
    QVERIFY2(sandbox.start(), qPrintable(sandbox.errorString()));
    // One machine: the same home, certificate store and engine folders for both runs.
    QTemporaryDir machine;
    QVERIFY(machine.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        const QString folder = machine.filePath(QString::fromLatin1(variable));
        QVERIFY(QDir().mkpath(folder));
        environment.insert(QString::fromLatin1(variable), folder);
    }
    QString error;
    QVERIFY2(sandbox.trustInHome(environment.value(QStringLiteral("HOME")), &error),
             qPrintable(error));
    environment.insert(QString::fromLatin1(proxyVariable), sandbox.proxyUrl().toString());

    qsizetype firstRunRequests = 0;
    for (const QString &which : {QStringLiteral("first"), QStringLiteral("second")}) {
        firstRunRequests = sandbox.requests().size();
        environment.insert(QString::fromLatin1(runVariable), which);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("signInOnceServesEveryLaterLookup")});
        QVERIFY(program.waitForStarted());
        QVERIFY(program.waitForFinished(180000));
        const QByteArray output = program.readAll();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(which + QStringLiteral(" run:\n") + QString::fromUtf8(output)));
    }
    // The second run was let in by what the first run's sign-in left behind.
    const QList<LoggedRequest> requests = sandbox.requests().mid(firstRunRequests);
    QVERIFY(std::any_of(requests.begin(), requests.end(), [](const LoggedRequest &request) {
        return request.url.contains(QLatin1String("LH_Complete=1")) && request.status == 200 &&
               request.header(QStringLiteral("Cookie")).contains(QLatin1String("sandbox_signin"));
    }));
}

void TestSignInEndToEnd::lookUpEndedListings()
{
    MainWindow &window = m_app.window();
    window.menus().optionsPagesToday->trigger();
    window.tabs().lookupTab(SellerTab)->options().historyBox->setCurrentIndex(1);
    window.tabs().setCurrentIndex(SellerTab);
    window.topBand().userIdBox->setEditText(QStringLiteral("ann"));
    part<LookupFlow>(window).lookUp();
}

void TestSignInEndToEnd::firstRun(const QUrl &proxy)
{
    QVERIFY2(m_app.openOn(proxy), qPrintable(m_app.errorString()));
    lookUpEndedListings();
    QVERIFY(m_app.tabSettles(SellerTab, endedListings));
    HintBar *bar = m_app.window().tabs().lookupTab(SellerTab)->hintBar();
    QCOMPARE(bar->actionButton()->text(), QStringLiteral("Open in eBay Home"));

    // Signing in in the Home tab leads on to the ended listings there.
    bar->actionButton()->click();
    QCOMPARE(m_app.window().tabs().currentIndex(), int(HomeTab));
    WebBrowser *home = m_app.window().tabs().browser(HomeTab);
    E2E_TRY_VERIFY2_WITH_TIMEOUT(
        !home->busy() && home->locationName().startsWith(QLatin1String("Sign in or Register")),
        qPrintable(home->locationUrl()), patience);
    auto *view = qobject_cast<QWebEngineView *>(home->widget());
    QVERIFY(view);
    view->page()->runJavaScript(
        QStringLiteral("document.getElementById('userid').value = 'ann';"
                       "document.getElementById('pass').value = 'sandbox-pass';"
                       "document.getElementById('signin-form').submit();"));
    E2E_TRY_VERIFY2_WITH_TIMEOUT(!home->busy() &&
                                     home->locationUrl().contains(QLatin1String("LH_Complete=1")) &&
                                     home->locationUrl().startsWith(QLatin1String("https://www.")),
                                 qPrintable(home->locationUrl()), patience);

    // The next lookup shows them in the seller's tab.
    lookUpEndedListings();
    QVERIFY2(m_app.tabSettles(SellerTab, QString()), qPrintable(bar->text()));
    QVERIFY2(m_app.window().tabs().browser(SellerTab)->locationUrl().contains(
                 QLatin1String("LH_Complete=1")),
             qPrintable(m_app.window().tabs().browser(SellerTab)->locationUrl()));
    m_app.close();
}

void TestSignInEndToEnd::secondRun(const QUrl &proxy)
{
    QVERIFY2(m_app.openOn(proxy), qPrintable(m_app.errorString()));
    lookUpEndedListings();
    QVERIFY2(m_app.tabSettles(SellerTab, QString()),
             qPrintable(m_app.window().tabs().lookupTab(SellerTab)->hintBar()->text()));
    QVERIFY2(m_app.window().tabs().browser(SellerTab)->locationUrl().contains(
                 QLatin1String("LH_Complete=1")),
             qPrintable(m_app.window().tabs().browser(SellerTab)->locationUrl()));
    m_app.close();
}

QTEST_MAIN(TestSignInEndToEnd)
#include "tst_signin_e2e.moc"
