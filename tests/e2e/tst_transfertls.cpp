#include "NetworkTransfer.h"
#include "SandboxProcess.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// The program's own transfers over HTTPS: they trust the system's authorities and what a
// caller hands them, nothing else.
class TestTransferTls final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onlyAHandedAuthorityIsTrusted_data();
    void onlyAHandedAuthorityIsTrusted();

private:
    SandboxProcess m_sandbox;
    SandboxProcess m_other; // only its authority is used
};

void TestTransferTls::initTestCase()
{
    QVERIFY2(m_sandbox.start(), qPrintable(m_sandbox.errorString()));
    QVERIFY2(m_other.start(), qPrintable(m_other.errorString()));
    const QUrl proxy = m_sandbox.proxyUrl();
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host(), quint16(proxy.port())));
}

void TestTransferTls::onlyAHandedAuthorityIsTrusted_data()
{
    QTest::addColumn<QString>("authority");
    QTest::addColumn<bool>("trusted");

    QTest::newRow("the sandbox's authority") << "sandbox" << true;
    QTest::newRow("the system's authorities only") << "none" << false;
    QTest::newRow("another run's authority") << "other" << false;
}

void TestTransferTls::onlyAHandedAuthorityIsTrusted()
{
    QFETCH(QString, authority);
    QFETCH(bool, trusted);

    // A transfer of its own: no connection of an earlier row is reused.
    NetworkTransfer transfer;
    if (authority == QLatin1String("sandbox"))
        transfer.addCaCertificates(m_sandbox.caCertificates());
    else if (authority == QLatin1String("other"))
        transfer.addCaCertificates(m_other.caCertificates());
    QSignalSpy states(&transfer, &Transfer::stateChanged);
    const QString url = QStringLiteral("https://www.ebay.it/usr/") + authority;
    transfer.execute(url, QStringLiteral("GET"), {}, {});
    QTRY_VERIFY_WITH_TIMEOUT(!transfer.isExecuting(), 30000);

    QList<int> seen;
    for (const QList<QVariant> &state : std::as_const(states))
        seen << state.first().toInt();
    if (trusted) {
        QVERIFY2(seen.contains(Transfer::ResponseCompleted), qPrintable(transfer.errorString()));
        QVERIFY(transfer.readChunk(1 << 20).contains(authority.toLatin1()));
    } else {
        QCOMPARE(seen, QList<int>{Transfer::Error});
        // The caller can tell the user why nothing went out.
        QCOMPARE(transfer.errorString(),
                 QStringLiteral("A secure connection to www.ebay.it could not be made."));
        const QList<LoggedRequest> logged = m_sandbox.requests();
        QVERIFY(std::none_of(logged.begin(), logged.end(),
                             [&url](const LoggedRequest &r) { return r.url == url; }));
    }
}

QTEST_GUILESS_MAIN(TestTransferTls)
#include "tst_transfertls.moc"
