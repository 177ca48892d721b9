#pragma once

#include "FakeSecretStore.h"
#include "MailWindow.h"
#include "SettingsStore.h"

#include <QList>
#include <QPointer>
#include <QTemporaryDir>

#include <memory>

class FakeTransfer;

// Mail windows on fake transfers and a fake secret store, with settings in a file of their
// own. Windows left open are closed by reset().
class MailWindowFixture final
{
public:
    MailWindowFixture();
    ~MailWindowFixture();

    void reset();
    MailServices services();
    // Opens a window for userId and waits until its fields are loaded; null when they are not.
    MailWindow *open(const QString &userId);

    SettingsStore &settings() { return *m_settings; }
    QByteArray settingsFileText() const;
    FakeSecretStore &secrets() { return *m_secrets; }

    static FakeTransfer *checkTransfer(const MailWindow *window);
    static FakeTransfer *sendTransfer(const MailWindow *window);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<FakeSecretStore> m_secrets;
    QList<QPointer<MailWindow>> m_windows;
};
