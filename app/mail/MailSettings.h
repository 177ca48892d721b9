#pragma once

#include "MailControls.h"
#include "SecretStore.h"

#include <QObject>
#include <QString>

class SettingsStore;

// The mail window's persistent fields: sender and options in the settings store, the password
// only in the secret store. A password left in the settings store by an earlier version leaves
// the settings file when the program starts (moveLegacyPassword); should one still be found
// there, a window reads it when the secret store holds none and removes it at its unload.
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
    // Writes the four settings and stores or removes the password. Returns the request that
    // stores the password, 0 when none does.
    int save();
    // What the user is told when the store answered a password write so; empty for Ok.
    static QString passwordNotSavedText(SecretStore::Status status);
    // At the program's start: a password an earlier version kept in the clear leaves the
    // settings file at once and goes into the secret store, unless that holds one already.
    // Without a working store it is dropped, and the user types it again.
    static void moveLegacyPassword(SettingsStore *settings, SecretStore *secrets);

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
