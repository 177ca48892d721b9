#include "MailWindowFixture.h"

#include "FakeTransfer.h"

#include <QApplication>
#include <QFile>
#include <QTest>

MailWindowFixture::MailWindowFixture()
{
    reset();
}

MailWindowFixture::~MailWindowFixture()
{
    for (const QPointer<MailWindow> &window : std::as_const(m_windows))
        delete window.data();
}

void MailWindowFixture::reset()
{
    // Every window, also those opened from a window's own menu.
    QList<QPointer<MailWindow>> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MailWindow *>(widget))
            open << window;
    }
    for (const QPointer<MailWindow> &window : std::as_const(open))
        delete window.data();
    m_windows.clear();
    m_secrets = std::make_unique<FakeSecretStore>();
    m_settings.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<SettingsStore>(m_folder->filePath(QStringLiteral("mail.ini")));
}

MailServices MailWindowFixture::services()
{
    MailServices services;
    services.settings = m_settings.get();
    services.secrets = m_secrets.get();
    services.createTransfer = [](QObject *parent) -> Transfer * {
        return new FakeTransfer(parent);
    };
    return services;
}

MailWindow *MailWindowFixture::open(const QString &userId)
{
    auto *window = new MailWindow(services());
    m_windows << window;
    window->showForUser(userId);
    if (!QTest::qWaitFor([window] { return window->isLoaded(); }))
        return nullptr;
    return window;
}

QByteArray MailWindowFixture::settingsFileText() const
{
    m_settings->sync();
    QFile file(m_settings->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

FakeTransfer *MailWindowFixture::checkTransfer(const MailWindow *window)
{
    return window->findChild<FakeTransfer *>(QStringLiteral("intCheckOnline"));
}

FakeTransfer *MailWindowFixture::sendTransfer(const MailWindow *window)
{
    return window->findChild<FakeTransfer *>(QStringLiteral("Inet1"));
}
