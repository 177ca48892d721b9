#include "SecretStore.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTest>

// The real secret store with no session bus to reach (the test runs with a bus address that
// leads nowhere): every request says so, and nothing lands in a file instead.
class TestSecretStoreNoBus final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRequestIsUnavailable();
};

void TestSecretStoreNoBus::everyRequestIsUnavailable()
{
    KeychainSecretStore store(QStringLiteral("LookwellProNoBus"));
    QList<SecretStore::Status> statuses;
    QStringList secrets;
    QObject context;
    connect(&store, &SecretStore::finished, &context,
            [&](int, SecretStore::Status status, const QString &secret) {
                statuses << status;
                secrets << secret;
            });
    store.writeSecret(QStringLiteral("key"), QStringLiteral("do-not-leak"));
    store.readSecret(QStringLiteral("key"));
    store.deleteSecret(QStringLiteral("key"));
    QTRY_COMPARE_WITH_TIMEOUT(statuses.size(), 3, 30000);

    for (const SecretStore::Status status : std::as_const(statuses))
        QCOMPARE(status, SecretStore::Status::Unavailable);
    QCOMPARE(secrets, QStringList(3, QString()));

    const QString home = QDir::homePath();
    QDirIterator files(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            QVERIFY2(!file.readAll().contains("do-not-leak"), qPrintable(file.fileName()));
    }
}

QTEST_GUILESS_MAIN(TestSecretStoreNoBus)
#include "tst_secretstorenobus.moc"
