#include "FMain.h"
#include "LookupFlow.h"
#include "SandboxProcess.h"
#include "SettingsStore.h"
#include "Shell.h"
#include "Sites.h"
#include "WebBrowser.h"
#include "Start.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The real web engine looks a member up against the sandbox marketplace, reached through
// the proxy environment like the real servers would be.
class TestLookupEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void enterSendsTheFourLookupRequests();
    void negativeOnlyPostsTheFilterForm();
    void switchingSiteMovesEveryOpenPage();

private:
    bool waitForUrl(const QString &method, const QString &url);

    SandboxProcess m_sandbox;
    QTemporaryDir m_folder;
    std::unique_ptr<SettingsStore> m_settings;
    DesktopShell m_shell;
    std::unique_ptr<FMain> m_window;
};

void TestLookupEndToEnd::initTestCase()
{
    QVERIFY2(m_sandbox.start(), qPrintable(m_sandbox.errorString()));
    // The engine reads the proxy when its first page is made.
    qputenv("http_proxy", m_sandbox.proxyUrl().toString().toUtf8());

    m_settings = std::make_unique<SettingsStore>(m_folder.filePath(QStringLiteral("settings.ini")));
    m_window = std::make_unique<FMain>(
        Start::desktopServices(m_settings.get(), &m_shell, nullptr, m_folder.path()));
    m_window->OnFormLoad();
    m_window->show();
}

void TestLookupEndToEnd::cleanupTestCase()
{
    m_window.reset();
    m_sandbox.stop();
}

bool TestLookupEndToEnd::waitForUrl(const QString &method, const QString &url)
{
    return m_sandbox.waitForRequest(
        [&](const LoggedRequest &request) {
            return request.method == method && request.url == url;
        },
        30000);
}

void TestLookupEndToEnd::enterSendsTheFourLookupRequests()
{
    QComboBox *box = m_window->controls().cmbUserID;
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Return);

    const QString cgi = QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?");
    const QStringList expected = {
        cgi + QStringLiteral(
                  "MfcISAPICommand=ViewListedItems&userid=abc&include=0&since=-1&sort=2&rows=25"),
        cgi + QStringLiteral(
                  "MfcISAPICommand=ViewBidItems&userid=abc&completed=0&all=1&rows=25&sort=2"),
        cgi + QStringLiteral("ViewFeedback&userid=abc&items=25"),
        cgi + QStringLiteral("ViewFeedbackleft&userid=abc&items=25"),
        QStringLiteral("http://www.ebay.com/"),
    };
    for (const QString &url : expected)
        QVERIFY2(waitForUrl(QStringLiteral("GET"), url), qPrintable(url));
}

void TestLookupEndToEnd::negativeOnlyPostsTheFilterForm()
{
    m_window->controls().options.chkFeedbackNegOnly->setChecked(true);
    QVERIFY(waitForUrl(QStringLiteral("POST"),
                       QStringLiteral("http://feedback.wendoverrobots.example/neg")));
    for (const LoggedRequest &request : m_sandbox.requests()) {
        if (request.method == QLatin1String("POST")) {
            QCOMPARE(request.body, QByteArray("user=abc"));
            QCOMPARE(request.header(QStringLiteral("Content-Type")),
                     QStringLiteral("application/x-www-form-urlencoded"));
        }
    }
}

void TestLookupEndToEnd::switchingSiteMovesEveryOpenPage()
{
    const MainControls &c = m_window->controls();
    for (int i = 0; i < TabCount; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(!c.browser(i)->busy(), 30000);

    const int germany = Sites::indexByKey(QStringLiteral("Germany"));
    QVERIFY(germany >= 0);
    c.menus.mnuOptionsSiteItems[static_cast<size_t>(germany)]->trigger();

    // The filter page belongs to another host and stays where it is.
    const QString cgi = QStringLiteral("http://cgi.ebay.de/aw-cgi/eBayISAPI.dll?");
    const QStringList expected = {
        cgi + QStringLiteral(
                  "MfcISAPICommand=ViewListedItems&userid=abc&include=0&since=-1&sort=2&rows=25"),
        cgi + QStringLiteral(
                  "MfcISAPICommand=ViewBidItems&userid=abc&completed=0&all=1&rows=25&sort=2"),
        cgi + QStringLiteral("ViewFeedbackleft&userid=abc&items=25"),
        QStringLiteral("http://www.ebay.de/"),
    };
    for (const QString &url : expected)
        QVERIFY2(waitForUrl(QStringLiteral("GET"), url), qPrintable(url));
    QCOMPARE(c.browser(FeedbackTab)->locationURL(),
             QStringLiteral("http://feedback.wendoverrobots.example/neg"));
}

QTEST_MAIN(TestLookupEndToEnd)
#include "tst_lookup_e2e.moc"
