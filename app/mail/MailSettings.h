#pragma once

#include "MailControls.h"
#include "SecretStore.h"

#include <QObject>
#include <QString>

class SettingsStore;

// The mail window's persistent fields: sender and options in the settings store, the password
// only in the secret store. A password left in the settings store by an earlier version is
// read when the secret store holds none and leaves the settings file at the next unload.
class MailSettings final : public QObject
{
    Q_OBJECT

public:
    MailSettings(const MailControls &controls, SettingsStore *settings, SecretStore *secrets,
                 QObject *parent);

    // Fills sender, recipient and options at once, then the password when the secret store
    // answers; loaded follows in either case.
    void load(const QString &recipient);
    // The sender was edited while the password was still on its way: that password is not
    // this sender's and is dropped.
    void abandonPasswordLoad();
    bool isLoading() const { return m_readRequest != 0; }
    // Writes the four settings and stores or removes the password.
    void save();

Q_SIGNALS:
    void loaded();

private:
    void onSecretFinished(int request, SecretStore::Status status, const QString &secret);

    MailControls m_controls;
    SettingsStore *m_settings;
    SecretStore *m_secrets;
    int m_readRequest = 0;
    QString m_legacyPassword;
};
