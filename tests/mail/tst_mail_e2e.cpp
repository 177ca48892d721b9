#include "MailWindow.h"
#include "NetworkTransfer.h"
#include "SandboxProcess.h"
#include "SecretStore.h"
#include "SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString contactForm = QStringLiteral("https://contact.ebay.com/aw-cgi/eBayISAPI.dll");
const QString checkPage = QStringLiteral("http://pages.ebay.com/search/items/search.html");
// The sandbox accepts only this password; its separators must arrive encoded to match.
const QString password = QStringLiteral("p&ss=w%rd+ x");

} // namespace

// Mail windows on the real HTTP client and the real secret store, sending through the sandbox
// marketplace reached as the proxy, as the real servers would be. The form goes over HTTPS,
// which the sandbox serves with an authority of its own run.
class TestMailEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void sendReachesTheMarketplaceEncoded();
    void marketplaceAnswers_data();
    void marketplaceAnswers();
    void failedSecureConnectionSendsNothing();
    void senderAndSavedPasswordComeBackAndNoFileHoldsThePassword();

private:
    // trusted: whether its transfers trust the sandbox's authority, as they trust the
    // marketplace's real one.
    MailWindow *openWindow(const QString &userId, bool trusted = true);
    // Clicks Send and waits for the attempt to end.
    bool send(MailWindow *window);

    SandboxProcess m_sandbox;
    QTemporaryDir m_folder;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<KeychainSecretStore> m_secrets;
    QList<QPointer<MailWindow>> m_windows;
};

void TestMailEndToEnd::initTestCase()
{
    QVERIFY2(m_sandbox.start({QStringLiteral("--contact-password"), password}),
             qPrintable(m_sandbox.errorString()));
    qputenv("http_proxy", m_sandbox.proxyUrl().toString().toUtf8());
    qputenv("https_proxy", m_sandbox.proxyUrl().toString().toUtf8());
    m_settings = std::make_unique<SettingsStore>(m_folder.filePath(QStringLiteral("settings.ini")));
    m_secrets = std::make_unique<KeychainSecretStore>();
}

void TestMailEndToEnd::cleanup()
{
    // Whatever happened, the password went out over HTTPS only. The log hides its value but
    // not its field.
    for (const LoggedRequest &request : m_sandbox.requests()) {
        if (request.body.contains("reqpass="))
            QVERIFY2(request.url.startsWith(QLatin1String("https://")), qPrintable(request.url));
    }
}

void TestMailEndToEnd::cleanupTestCase()
{
    for (const QPointer<MailWindow> &window : std::as_const(m_windows))
        delete window.data();
    m_secrets.reset();
    m_sandbox.stop();
}

MailWindow *TestMailEndToEnd::openWindow(const QString &userId, bool trusted)
{
    MailServices services;
    services.settings = m_settings.get();
    services.secrets = m_secrets.get();
    const QList<QSslCertificate> authority =
        trusted ? m_sandbox.caCertificates() : QList<QSslCertificate>();
    services.createTransfer = [authority](QObject *parent) -> Transfer * {
        auto *transfer = new NetworkTransfer(parent);
        transfer->addCaCertificates(authority);
        return transfer;
    };
    auto *window = new MailWindow(services);
    m_windows << window;
    window->showForUser(userId);
    if (!QTest::qWaitFor([window] { return window->isLoaded(); }, 30000))
        return nullptr;
    return window;
}

bool TestMailEndToEnd::send(MailWindow *window)
{
    QSignalSpy finished(window, &MailWindow::sendFinished);
    QTest::mouseClick(window->controls().sendButton, Qt::LeftButton);
    return finished.wait(30000);
}

void TestMailEndToEnd::sendReachesTheMarketplaceEncoded()
{
    MailWindow *window = openWindow(QStringLiteral("bob&requested=eve"));
    QVERIFY(window);
    const MailControls &c = window->controls();
    c.fromEdit->setText(QStringLiteral("alice"));
    c.passwordEdit->setText(password);
    c.subjectEdit->setText(QStringLiteral("50% off + more"));
    c.messageEdit->setPlainText(QStringLiteral("Line one\n\tcaf\u00e9 & tea=yes"));
    c.copyToSenderBox->setChecked(true);
    QVERIFY(send(window));

    QCOMPARE(window->statusText(),
             QStringLiteral("Connecting to eBay.  Please wait.\r\nConnected.\r\n"
                            "Your email has been sent to bob&requested=eve\r\nFinished."));
    QVERIFY(c.sendButton->isEnabled());

    const QList<LoggedRequest> requests = m_sandbox.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).method, QStringLiteral("GET"));
    QCOMPARE(requests.at(0).url, checkPage);
    QCOMPARE(requests.at(1).method, QStringLiteral("POST"));
    QCOMPARE(requests.at(1).url, contactForm);
    QCOMPARE(requests.at(1).body,
             QByteArray("MfcISAPICommand=HandleContacteBayMember"
                        "&requested=bob%26requested%3Deve&requestor=alice"
                        "&reqpass=p%26ss%3Dw%25rd%2B%20x&sendcopy=YES"
                        "&subject=50%25%20off%20%2B%20more"
                        "&message=Line%20one%0D%0A%09caf%E9%20%26%20tea%3Dyes"));
}

void TestMailEndToEnd::marketplaceAnswers_data()
{
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("wrong password")
        << "bob"
        << "wrong"
        << "Hello"
        << "Message to bob was not sent sucessfully. Check the User ID.\r\n";
    QTest::newRow("unknown recipient")
        << "unknown-member" << password << "Hello"
        << "Message to unknown-member was not sent sucessfully. Check the User ID.\r\n";
    QTest::newRow("message too long")
        << "bob" << password << QString(2001, QLatin1Char('m'))
        << "Error in your message to bob. Text must be between 1 and 2000 characters.\r\n";
}

void TestMailEndToEnd::marketplaceAnswers()
{
    QFETCH(QString, recipient);
    QFETCH(QString, typedPassword);
    QFETCH(QString, message);
    QFETCH(QString, outcome);

    MailWindow *window = openWindow(recipient);
    QVERIFY(window);
    window->controls().fromEdit->setText(QStringLiteral("alice"));
    window->controls().passwordEdit->setText(typedPassword);
    window->controls().subjectEdit->setText(QStringLiteral("Hi"));
    window->controls().messageEdit->setPlainText(message);
    QVERIFY(send(window));
    QCOMPARE(window->statusText(),
             QStringLiteral("Connecting to eBay.  Please wait.\r\nConnected.\r\n") + outcome +
                 QStringLiteral("Finished."));
    QVERIFY(window->controls().sendButton->isEnabled());
    QCOMPARE(window->controls().passwordEdit->text(), typedPassword);
    window->close();
}

void TestMailEndToEnd::failedSecureConnectionSendsNothing()
{
    // A certificate the program cannot trust is what a listener on the way would present.
    MailWindow *window = openWindow(QStringLiteral("bob"), false);
    QVERIFY(window);
    const qsizetype before = m_sandbox.requests().size();
    window->controls().fromEdit->setText(QStringLiteral("alice"));
    window->controls().passwordEdit->setText(password);
    window->controls().subjectEdit->setText(QStringLiteral("Hi"));
    window->controls().messageEdit->setPlainText(QStringLiteral("Hello"));
    QVERIFY(send(window));

    QCOMPARE(window->statusText(),
             QStringLiteral("Connecting to eBay.  Please wait.\r\nConnected.\r\n"
                            "Message to bob was not sent sucessfully. Check the User ID.\r\n"
                            "A secure connection to contact.ebay.com could not be made.\r\n"
                            "Finished."));
    QVERIFY(window->controls().sendButton->isEnabled());
    // Only the reachability check arrived; the form never went out, neither way.
    const QList<LoggedRequest> requests = m_sandbox.requests().mid(before);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().url, checkPage);
    window->close();
}

void TestMailEndToEnd::senderAndSavedPasswordComeBackAndNoFileHoldsThePassword()
{
    MailWindow *window = openWindow(QStringLiteral("bob"));
    QVERIFY(window);
    window->controls().fromEdit->setText(QStringLiteral("alice"));
    window->controls().passwordEdit->setText(password);
    window->controls().savePasswordBox->setChecked(true);
    window->close();
    QVERIFY(m_secrets->waitForPending(30000));

    MailWindow *next = openWindow(QString());
    QVERIFY(next);
    QCOMPARE(next->controls().fromEdit->text(), QStringLiteral("alice"));
    QCOMPARE(next->controls().passwordEdit->text(), password);
    QVERIFY(next->controls().savePasswordBox->isChecked());
    QCOMPARE(next->focusWidget(), next->controls().toEdit);

    // Neither the settings nor anything in the user's folders holds it readable.
    QStringList folders = {m_folder.path(), QDir::homePath()};
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        if (qEnvironmentVariableIsSet(name))
            folders << qEnvironmentVariable(name);
    }
    const QByteArray plain = password.toUtf8();
    const QByteArray encoded = QByteArray("p%26ss%3Dw%25rd%2B");
    for (const QString &folder : std::as_const(folders)) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = file.readAll();
            QVERIFY2(!content.contains(plain) && !content.contains(encoded),
                     qPrintable(file.fileName()));
        }
    }
    next->close();
}

QTEST_MAIN(TestMailEndToEnd)
#include "tst_mail_e2e.moc"
