#pragma once

#include "MailControls.h"
#include "MailServices.h"
#include "SecretStore.h"

#include <QMainWindow>
#include <QString>

class ContactRequest;
enum class MailField;
class MailSettings;

// "Lookwell Mail": writes to a marketplace member through the contact form. Modeless, any
// number at once; each deletes itself when closed, after writing its settings.
class MailWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MailWindow(const MailServices &services, QWidget *parent = nullptr);
    ~MailWindow() override;

    // Opens the window for recipient userId (may be empty) and shows it.
    void showForUser(const QString &userId);
    // Fills the fields from the settings, the secret store and the recipient.
    void loadSettings();

    const MailControls &controls() const { return m_controls; }
    QString recipient() const { return m_recipient; }
    // The status box's text, its lines ending with CR LF.
    QString statusText() const;
    // Fields, password and tab order are in place.
    bool isLoaded() const { return m_loaded; }

Q_SIGNALS:
    void loadFinished();
    // A send attempt is over; the status box tells how it went.
    void sendFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onFromChanged();
    void onSendClicked();
    void onStayOnTopToggled(bool onTop);
    void onFileNew();
    void onLoaded();
    void onPasswordWritten(int request, SecretStore::Status status);
    void applyFocusOrder();
    QWidget *fieldWidget(MailField field) const;

    MailServices m_services;
    MailControls m_controls;
    MailSettings *m_settings = nullptr;
    ContactRequest *m_request = nullptr;
    QString m_recipient;
    bool m_loaded = false;
    bool m_unloaded = false;
    // The password write that closing waits for, 0 when none.
    int m_passwordWrite = 0;
};
