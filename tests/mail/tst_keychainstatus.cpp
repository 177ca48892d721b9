#include "KeychainStatus.h"

#include <QTest>

// What each keychain answer means to the program: a dismissed prompt is a cancel, never a
// missing secret service.
class TestKeychainStatus final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classify_data();
    void classify();
};

void TestKeychainStatus::classify_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<SecretStore::Status>("status");
    using S = SecretStore::Status;

    QTest::newRow("done") << int(QKeychain::NoError) << QString() << false << S::Ok;
    QTest::newRow("nothing to read")
        << int(QKeychain::EntryNotFound) << "Entry not found" << false << S::NotFound;
    QTest::newRow("nothing to delete")
        << int(QKeychain::EntryNotFound) << "Entry not found" << true << S::Ok;
    QTest::newRow("no session bus")
        << int(QKeychain::OtherError)
        << "Could not connect to the session bus: Unable to autolaunch a dbus-daemon" << false
        << S::Unavailable;
    QTest::newRow("no keyring daemon")
        << int(QKeychain::OtherError)
        << "The name org.freedesktop.secrets was not provided by any .service files" << false
        << S::Unavailable;
    QTest::newRow("no backend") << int(QKeychain::NoBackendAvailable)
                                << "No keychain service available" << false << S::Unavailable;
    QTest::newRow("the user denied it") << int(QKeychain::AccessDeniedByUser)
                                        << "Access to keychain denied" << false << S::Cancelled;
    QTest::newRow("an operation cancelled (GLib)")
        << int(QKeychain::OtherError) << "Operation was cancelled" << false << S::Cancelled;
    QTest::newRow("a prompt dismissed")
        << int(QKeychain::OtherError) << "Prompt was dismissed" << false << S::Cancelled;
    QTest::newRow("a locked keyring, its unlock cancelled")
        << int(QKeychain::AccessDenied) << "The unlock prompt was cancelled" << true
        << S::Cancelled;
    QTest::newRow("a locked keyring")
        << int(QKeychain::AccessDenied) << "Cannot create an item in a locked collection" << false
        << S::Failed;
    QTest::newRow("a delete refused")
        << int(QKeychain::CouldNotDeleteEntry) << "Could not delete" << true << S::Failed;
}

void TestKeychainStatus::classify()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(bool, deleting);
    QFETCH(SecretStore::Status, status);
    QCOMPARE(KeychainStatus::of(QKeychain::Error(error), text, deleting), status);
}

QTEST_APPLESS_MAIN(TestKeychainStatus)
#include "tst_keychainstatus.moc"
