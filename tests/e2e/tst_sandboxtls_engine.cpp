#include "SandboxProcess.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

// The real web engine against today's pages over HTTPS. It reads its proxy and its
// certificate store once per process, so the process runs twice (see CMakeLists.txt): with
// the store trusting the sandbox's authority, and trusting another run's authority only.
class TestSandboxTlsEngine final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void httpsPageLoadsOnlyUnderTrustedAuthority();

private:
    bool m_trustSandbox = true;
    QTemporaryDir m_home;
    SandboxProcess m_sandbox;
    SandboxProcess m_other; // only its authority, in the foreign run
};

void TestSandboxTlsEngine::initTestCase()
{
    m_trustSandbox = qEnvironmentVariable("LOOKWELL_ENGINE_TRUST") != QLatin1String("foreign");
    QVERIFY(m_home.isValid());
    QVERIFY2(m_sandbox.start(), qPrintable(m_sandbox.errorString()));
    QString error;
    if (m_trustSandbox) {
        QVERIFY2(m_sandbox.trustInHome(m_home.path(), &error), qPrintable(error));
    } else {
        QVERIFY2(m_other.start(), qPrintable(m_other.errorString()));
        QVERIFY2(m_other.trustInHome(m_home.path(), &error), qPrintable(error));
    }
    // Before the first web engine object: the engine reads both once.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    const QByteArray proxy = m_sandbox.proxyUrl().toString().toLatin1();
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        qputenv(name, proxy);
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
}

void TestSandboxTlsEngine::httpsPageLoadsOnlyUnderTrustedAuthority()
{
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
    int errorCode = 0;
    connect(view.page(), &QWebEnginePage::loadingChanged, this,
            [&errorCode](const QWebEngineLoadingInfo &info) {
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                    errorCode = info.errorCode();
            });
    const QString url = QStringLiteral("https://www.ebay.de/usr/alice");
    view.load(QUrl(url));
    QVERIFY(finished.wait(60000));

    const auto isPage = [&url](const LoggedRequest &r) {
        return r.url == url;
    };
    if (m_trustSandbox) {
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(view.title(), QStringLiteral("alice on eBay"));
        QVERIFY(m_sandbox.waitForRequest(isPage));
    } else {
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(errorCode, -202); // authority invalid
        // The sandbox logs a request before it answers: none reached it.
        const auto logged = m_sandbox.requests();
        QVERIFY(std::none_of(logged.begin(), logged.end(), isPage));
    }
}

QTEST_MAIN(TestSandboxTlsEngine)
#include "tst_sandboxtls_engine.moc"
