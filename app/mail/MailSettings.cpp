#include "MailSettings.h"

#include "SettingsStore.h"
#include "StatusBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <memory>

namespace {

const QString section = QStringLiteral("Mail");
const QString fromKey = QStringLiteral("From");
const QString passKey = QStringLiteral("Pass");
const QString savePassKey = QStringLiteral("SavePass");
const QString bccKey = QStringLiteral("BCC");
// The one entry of the secret store that holds the mail password.
const QString secretKey = QStringLiteral("Mail/Password");

QString yesNo(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("YES") : QStringLiteral("NO");
}

} // namespace

MailSettings::MailSettings(const MailControls &controls, SettingsStore *settings,
                           SecretStore *secrets, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
    , m_settings(settings)
    , m_secrets(secrets)
{
    if (m_secrets)
        connect(m_secrets, &SecretStore::finished, this, &MailSettings::onSecretFinished);
}

void MailSettings::load(const QString &recipient)
{
    // The sender first: its change handler empties the password, which comes after.
    m_controls.fromEdit->setText(m_settings->read(section, fromKey));
    m_legacyPassword = m_settings->read(section, passKey);
    m_controls.toEdit->setText(recipient);
    m_controls.savePasswordBox->setChecked(m_settings->read(section, savePassKey) ==
                                           QLatin1String("YES"));
    m_controls.copyToSenderBox->setChecked(m_settings->read(section, bccKey) ==
                                           QLatin1String("YES"));

    if (m_secrets) {
        m_readRequest = m_secrets->readSecret(secretKey);
        return;
    }
    QTimer::singleShot(
        0, this, [this] { onSecretFinished(0, SecretStore::Status::Unavailable, QString()); });
}

void MailSettings::abandonPasswordLoad()
{
    m_readRequest = 0;
    m_legacyPassword.clear();
}

void MailSettings::onSecretFinished(int request, SecretStore::Status status, const QString &secret)
{
    if (request != m_readRequest)
        return;
    m_readRequest = 0;

    QString password = secret;
    if (status != SecretStore::Status::Ok && !m_legacyPassword.isEmpty())
        password = m_legacyPassword;
    // A password the user typed meanwhile stays.
    if (m_controls.passwordEdit->text().isEmpty())
        m_controls.passwordEdit->setText(password);

    if (status == SecretStore::Status::Unavailable) {
        StatusBox::setText(m_controls.statusBox,
                           tr("No secret service (keyring) is available, so your password "
                              "cannot be saved."));
    } else if (status == SecretStore::Status::Failed) {
        StatusBox::setText(m_controls.statusBox,
                           tr("The keyring refused access, so your password cannot be loaded "
                              "or saved."));
    } else if (status == SecretStore::Status::Cancelled) {
        StatusBox::setText(m_controls.statusBox,
                           tr("The keyring's prompt was cancelled, so your saved password was "
                              "not loaded."));
    }
    Q_EMIT loaded();
}

int MailSettings::save()
{
    m_settings->write(section, fromKey, m_controls.fromEdit->text());
    m_settings->write(section, savePassKey, yesNo(m_controls.savePasswordBox));
    m_settings->write(section, bccKey, yesNo(m_controls.copyToSenderBox));

    // While the saved password is still on its way, the field does not hold it: leave the
    // stored one as it is rather than overwrite it with whatever the field holds.
    const bool passwordKnown = !isLoading() || !m_controls.passwordEdit->text().isEmpty();
    int passwordWrite = 0;
    if (passwordKnown) {
        m_settings->write(section, passKey, QString());
        const QString password = m_controls.passwordEdit->text();
        if (m_secrets) {
            if (m_controls.savePasswordBox->isChecked() && !password.isEmpty())
                passwordWrite = m_secrets->writeSecret(secretKey, password);
            else
                m_secrets->deleteSecret(secretKey);
        }
    }
    m_settings->sync();
    return passwordWrite;
}

void MailSettings::moveLegacyPassword(SettingsStore *settings, SecretStore *secrets)
{
    const QString legacy = settings->read(section, passKey);
    if (legacy.isEmpty())
        return;
    settings->write(section, passKey, QString());
    settings->sync();
    if (!secrets)
        return;
    // Until the store answers, the password lives only in this connection.
    const int request = secrets->readSecret(secretKey);
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto onAnswer = [connection, request, secrets, legacy](int answered,
                                                                 SecretStore::Status status) {
        if (answered != request)
            return;
        QObject::disconnect(*connection);
        // One the store already holds was saved later; a store that fails gets nothing.
        if (status == SecretStore::Status::NotFound)
            secrets->writeSecret(secretKey, legacy);
    };
    *connection = connect(secrets, &SecretStore::finished, secrets, onAnswer);
}

QString MailSettings::passwordNotSavedText(SecretStore::Status status)
{
    switch (status) {
    case SecretStore::Status::Ok:
    case SecretStore::Status::NotFound:
        break;
    case SecretStore::Status::Unavailable:
        return tr("Your mail password was not saved: no secret service (keyring) is available.");
    case SecretStore::Status::Cancelled:
        return tr("Your mail password was not saved: the keyring's prompt was cancelled.");
    case SecretStore::Status::Failed:
        return tr("Your mail password was not saved: the keyring refused it.");
    }
    return {};
}
