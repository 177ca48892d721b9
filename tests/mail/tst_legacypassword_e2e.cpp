#include "SecretStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString secretKey = QStringLiteral("Mail/Password");
const QByteArray legacyPassword = "legacy-pa55-in-clear";

} // namespace

// The real program, started over a settings file in which an earlier version left the mail
// password in the clear, with the session's real secret store.
class TestLegacyPasswordEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void passwordLeavesTheFileAtStart();

private:
    // What the secret store holds for the mail password; empty when nothing or no answer.
    QString storedPassword();
    bool forgetPassword();

    KeychainSecretStore m_secrets;
};

QString TestLegacyPasswordEndToEnd::storedPassword()
{
    QSignalSpy answered(&m_secrets, &SecretStore::finished);
    const int request = m_secrets.readSecret(secretKey);
    if (!answered.wait(10000) || answered.first().at(0).toInt() != request)
        return {};
    return answered.first().at(2).toString();
}

bool TestLegacyPasswordEndToEnd::forgetPassword()
{
    m_secrets.deleteSecret(secretKey);
    return m_secrets.waitForPending(10000);
}

void TestLegacyPasswordEndToEnd::init()
{
    QVERIFY(forgetPassword());
}

void TestLegacyPasswordEndToEnd::cleanup()
{
    QVERIFY(forgetPassword());
}

void TestLegacyPasswordEndToEnd::passwordLeavesTheFileAtStart()
{
    QTemporaryDir machine;
    QVERIFY(machine.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        const QString folder = machine.filePath(QString::fromLatin1(variable));
        QVERIFY(QDir().mkpath(folder));
        environment.insert(QString::fromLatin1(variable), folder);
    }
    const QString settingsFolder =
        environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QLatin1String("/LookwellPro");
    QVERIFY(QDir().mkpath(settingsFolder));
    const QString settingsFile = settingsFolder + QLatin1String("/LookwellPro.ini");
    QFile settings(settingsFile);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Mail]\nFrom=alice\nPass=" + legacyPassword + "\nSavePass=YES\n");
    settings.close();
    const auto settingsText = [&settingsFile] {
        QFile file(settingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(qEnvironmentVariable("LOOKWELL_BIN_DIR") + QLatin1String("/LookwellPro"));
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    // While the program runs, no mail window opened: the start itself moved it, and the rest
    // of the file stays.
    QTRY_VERIFY_WITH_TIMEOUT(
        settingsText().contains("From=alice") && !settingsText().contains(legacyPassword), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(storedPassword(), QString::fromLatin1(legacyPassword), 30000);
    QCOMPARE(program.state(), QProcess::Running);

    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    QVERIFY(!settingsText().contains(legacyPassword));
}

QTEST_GUILESS_MAIN(TestLegacyPasswordEndToEnd)
#include "tst_legacypassword_e2e.moc"
