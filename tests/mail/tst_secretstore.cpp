/*
 * Drives the keychain-backed store through its asynchronous interface and checks each result
 * against the live secret service. Each request returns an integer id, and the outcome arrives
 * later through the finished signal carrying that id; the wait helper turns this into a blocking
 * call by running the event loop until the matching id appears. The tests share one service name,
 * set before the first of them runs, and each uses its own key. Most end by deleting what they
 * wrote, but a failed check returns early and skips that cleanup.
 */
#include "SecretStore.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// The real secret store against the session's Secret Service (the test command starts a
// private D-Bus session with an unlocked gnome-keyring).
class TestSecretStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void lastWriteWins();
    void deleteRemovesTheEntry();
    void missingEntries();
    void servicesAreSeparate();
    void noPlaintextFallbackFile();

private:
    struct Answer
    {
        // Starts as Failed, so a request that times out reads as a failure and not as a success
        // with an empty secret.
        SecretStore::Status status = SecretStore::Status::Failed;
        QString secret;
    };
    Answer wait(KeychainSecretStore &store, int request);
    QString uniqueKey(const char *name) const;

    QString m_service;
};

// Probes with one write and delete. A failure here makes Qt Test skip the remaining tests. The
// process id in the service name keeps parallel runs from touching each other's entries.
void TestSecretStore::initTestCase()
{
    m_service = QStringLiteral("LookwellProTest-%1").arg(QCoreApplication::applicationPid());
    KeychainSecretStore store(m_service);
    const Answer answer = wait(store, store.writeSecret(uniqueKey("probe"), QStringLiteral("x")));
    QVERIFY2(answer.status == SecretStore::Status::Ok,
             "No usable Secret Service: run the tests through scripts/test-env.sh");
    QCOMPARE(wait(store, store.deleteSecret(uniqueKey("probe"))).status, SecretStore::Status::Ok);
}

// The request is issued before this function connects, so it relies on finished being emitted from
// the event loop and not inside the request call itself.
TestSecretStore::Answer TestSecretStore::wait(KeychainSecretStore &store, int request)
{
    Answer answer;
    bool done = false;
    // Destroyed on return, which drops the connection. A late answer after a timeout therefore
    // cannot reach the lambda and its references to dead locals.
    QObject context;
    connect(&store, &SecretStore::finished, &context,
            [&](int id, SecretStore::Status status, const QString &secret) {
                // Other requests on the same store may finish first; their answers are ignored
                // here.
                if (id != request)
                    return;
                answer = {status, secret};
                done = true;
            });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        qWarning("the secret store did not answer");
    return answer;
}

QString TestSecretStore::uniqueKey(const char *name) const
{
    return QLatin1String("test/") + QLatin1String(name);
}

void TestSecretStore::roundTrip_data()
{
    QTest::addColumn<QString>("secret");
    QTest::newRow("plain") << QStringLiteral("sandbox-pass");
    QTest::newRow("form separators") << QStringLiteral("a&b=c%d+e f");
    QTest::newRow("line breaks and tabs") << QStringLiteral("a\r\nb\tc");
    // Mixes UTF-8 lengths: the seven UTF-16 units, two of them a surrogate pair, become
    // 1+2+1+1+3+4 = 12 bytes.
    QTest::newRow("non-ascii") << QStringLiteral("p\u00e4ss\u65e5\U0001F600");
    QTest::newRow("long") << QString(4000, QLatin1Char('k'));
}

void TestSecretStore::roundTrip()
{
    QFETCH(QString, secret);
    KeychainSecretStore store(m_service);
    const QString key = uniqueKey("roundtrip");
    QCOMPARE(wait(store, store.writeSecret(key, secret)).status, SecretStore::Status::Ok);

    // A second store object, as a later window or run would use.
    KeychainSecretStore other(m_service);
    const Answer read = wait(other, other.readSecret(key));
    QCOMPARE(read.status, SecretStore::Status::Ok);
    QCOMPARE(read.secret, secret);
    QCOMPARE(wait(store, store.deleteSecret(key)).status, SecretStore::Status::Ok);
}

void TestSecretStore::lastWriteWins()
{
    KeychainSecretStore store(m_service);
    const QString key = uniqueKey("order");
    // Issued back to back without waiting: they must reach the service in this order.
    store.writeSecret(key, QStringLiteral("first"));
    store.writeSecret(key, QStringLiteral("second"));
    const int remove = store.deleteSecret(key);
    const int third = store.writeSecret(key, QStringLiteral("third"));
    // Created before the event loop runs again, so it can still record the answers to the requests
    // queued above.
    QSignalSpy spy(&store, &SecretStore::finished);
    const int read = store.readSecret(key);

    const Answer answer = wait(store, read);
    QCOMPARE(answer.status, SecretStore::Status::Ok);
    // Any other order shows up here: a delete running last would give NotFound, and a late second
    // write would give "second".
    QCOMPARE(answer.secret, QStringLiteral("third"));
    QList<int> order;
    for (const QList<QVariant> &args : std::as_const(spy))
        order << args.at(0).toInt();
    QVERIFY(order.indexOf(remove) < order.indexOf(third));
    QCOMPARE(wait(store, store.deleteSecret(key)).status, SecretStore::Status::Ok);
}

void TestSecretStore::deleteRemovesTheEntry()
{
    KeychainSecretStore store(m_service);
    const QString key = uniqueKey("delete");
    QCOMPARE(wait(store, store.writeSecret(key, QStringLiteral("gone soon"))).status,
             SecretStore::Status::Ok);
    QCOMPARE(wait(store, store.deleteSecret(key)).status, SecretStore::Status::Ok);
    const Answer read = wait(store, store.readSecret(key));
    QCOMPARE(read.status, SecretStore::Status::NotFound);
    QVERIFY(read.secret.isEmpty());
}

void TestSecretStore::missingEntries()
{
    KeychainSecretStore store(m_service);
    const QString key = uniqueKey("never-written");
    QCOMPARE(wait(store, store.readSecret(key)).status, SecretStore::Status::NotFound);
    // Deleting an absent key counts as success, unlike reading one.
    QCOMPARE(wait(store, store.deleteSecret(key)).status, SecretStore::Status::Ok);
}

void TestSecretStore::servicesAreSeparate()
{
    KeychainSecretStore store(m_service);
    KeychainSecretStore elsewhere(m_service + QLatin1String("-other"));
    const QString key = uniqueKey("separate");
    QCOMPARE(wait(store, store.writeSecret(key, QStringLiteral("mine"))).status,
             SecretStore::Status::Ok);
    // Same key, different service name: the lookup must depend on both.
    QCOMPARE(wait(elsewhere, elsewhere.readSecret(key)).status, SecretStore::Status::NotFound);
    QCOMPARE(wait(store, store.deleteSecret(key)).status, SecretStore::Status::Ok);
}

void TestSecretStore::noPlaintextFallbackFile()
{
    KeychainSecretStore store(m_service);
    QCOMPARE(wait(store, store.writeSecret(uniqueKey("file"), QStringLiteral("hidden"))).status,
             SecretStore::Status::Ok);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Checked while the entry still exists. For a service name S, the two candidates are S.conf
    // and S/S.conf under the generic config directory.
    QVERIFY(!QFile::exists(QDir(config).filePath(m_service + QLatin1String(".conf"))));
    QVERIFY(!QFile::exists(QDir(config).filePath(m_service + QLatin1String("/") + m_service +
                                                 QLatin1String(".conf"))));
    QCOMPARE(wait(store, store.deleteSecret(uniqueKey("file"))).status, SecretStore::Status::Ok);
}

// Creates a QCoreApplication without a GUI, which supplies the event loop that waiting depends on.
QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secretstore.moc"
