#include "MailWindow.h"

#include "ContactRequest.h"
#include "MailFocusOrder.h"
#include "MailSettings.h"
#include "MailWindowBuilder.h"
#include "SelectAllOnFocus.h"
#include "StatusBox.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

enum class EditCommand
{
    Cut,
    Copy,
    Paste,
};

// The widgets' own clipboard commands; a password field refuses cut and copy by itself.
template <typename Edit> void run(Edit *edit, EditCommand command)
{
    switch (command) {
    case EditCommand::Cut:
        edit->cut();
        break;
    case EditCommand::Copy:
        edit->copy();
        break;
    case EditCommand::Paste:
        edit->paste();
        break;
    }
}

void runOn(QWidget *target, EditCommand command)
{
    if (auto *line = qobject_cast<QLineEdit *>(target))
        run(line, command);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(target))
        run(text, command);
}

} // namespace

MailWindow::MailWindow(const MailServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FMail"));
    setWindowTitle(tr("Lookwell Mail"));
    resize(520, 480);

    m_controls = buildMailControls(this);
    m_settings = new MailSettings(m_controls, m_services.settings, m_services.secrets, this);
    m_request = new ContactRequest(m_controls, m_services.createTransfer, this);
    new SelectAllOnFocus(m_controls.fromEdit);
    new SelectAllOnFocus(m_controls.passwordEdit);

    connect(m_settings, &MailSettings::loaded, this, &MailWindow::onLoaded);
    connect(m_request, &ContactRequest::attemptFinished, this, &MailWindow::sendFinished);
    connect(m_controls.fromEdit, &QLineEdit::textChanged, this, &MailWindow::onFromChanged);
    connect(m_controls.sendButton, &QPushButton::clicked, this, &MailWindow::onSendClicked);
    connect(m_controls.stayOnTopBox, &QCheckBox::toggled, this, &MailWindow::onStayOnTopToggled);
    connect(m_controls.fileNew, &QAction::triggered, this, &MailWindow::onFileNew);
    connect(m_controls.fileExit, &QAction::triggered, this, &MailWindow::close);
    connect(m_controls.editCut, &QAction::triggered, this,
            [this] { runOn(focusWidget(), EditCommand::Cut); });
    connect(m_controls.editCopy, &QAction::triggered, this,
            [this] { runOn(focusWidget(), EditCommand::Copy); });
    connect(m_controls.editPaste, &QAction::triggered, this,
            [this] { runOn(focusWidget(), EditCommand::Paste); });
}

MailWindow::~MailWindow() = default;

void MailWindow::showForUser(const QString &userId)
{
    m_recipient = userId;
    loadSettings();
    show();
    raise();
    activateWindow();
}

void MailWindow::loadSettings()
{
    m_loaded = false;
    m_settings->load(m_recipient);
    // Tab moves on to the next field instead of typing a tab into the message.
    m_controls.messageEdit->setTabChangesFocus(true);
}

QString MailWindow::statusText() const
{
    return StatusBox::text(m_controls.statusBox);
}

void MailWindow::closeEvent(QCloseEvent *event)
{
    // A close while the keyring is still asked, or after its refusal was told, goes at once.
    if (m_passwordWrite != 0 || m_unloaded) {
        event->accept();
        return;
    }
    m_unloaded = true;
    const int write = m_settings->save();
    if (write == 0 || !m_services.secrets) {
        event->accept();
        return;
    }
    // The keyring may put up a prompt of its own first. The window waits for its answer, so
    // that a password not saved is told here, where it was typed, and not behind the prompt.
    event->ignore();
    m_passwordWrite = write;
    m_controls.sendButton->setEnabled(false);
    StatusBox::setText(m_controls.statusBox, tr("Saving your password in the keyring..."));
    connect(m_services.secrets, &SecretStore::finished, this, &MailWindow::onPasswordWritten,
            Qt::UniqueConnection);
}

void MailWindow::onPasswordWritten(int request, SecretStore::Status status)
{
    if (request != m_passwordWrite)
        return;
    m_passwordWrite = 0;
    if (status == SecretStore::Status::Ok) {
        close();
        return;
    }
    const QString text = MailSettings::passwordNotSavedText(status);
    StatusBox::setText(m_controls.statusBox, text);
    m_controls.sendButton->setEnabled(true);
    // Not modal to the program: the answer may come while the user works in a main window.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("PasswordNotSaved"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->show();
}

void MailWindow::onFromChanged()
{
    m_controls.passwordEdit->clear();
    if (m_settings->isLoading()) {
        // The user is already at work: the saved password and the focus are left alone.
        m_settings->abandonPasswordLoad();
        m_loaded = true;
        Q_EMIT loadFinished();
    }
}

void MailWindow::onSendClicked()
{
    m_controls.sendButton->setEnabled(false);
    m_request->checkOnline();
}

void MailWindow::onStayOnTopToggled(bool onTop)
{
    // Changing the flag hides the window; it comes back where it was.
    const QRect place = geometry();
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    setGeometry(place);
    if (visible)
        show();
}

void MailWindow::onFileNew()
{
    auto *window = new MailWindow(m_services, parentWidget());
    window->showForUser(QString());
}

void MailWindow::onLoaded()
{
    applyFocusOrder();
    m_loaded = true;
    Q_EMIT loadFinished();
}

void MailWindow::applyFocusOrder()
{
    const QList<MailField> order = mailFocusOrder(
        m_controls.fromEdit->text(), m_controls.passwordEdit->text(), m_controls.toEdit->text());
    QWidget *previous = nullptr;
    for (const MailField field : order) {
        QWidget *widget = fieldWidget(field);
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    setTabOrder(previous, m_controls.statusBox);
    fieldWidget(order.first())->setFocus(Qt::OtherFocusReason);
}

QWidget *MailWindow::fieldWidget(MailField field) const
{
    switch (field) {
    case MailField::From:
        return m_controls.fromEdit;
    case MailField::Password:
        return m_controls.passwordEdit;
    case MailField::To:
        return m_controls.toEdit;
    case MailField::Subject:
        return m_controls.subjectEdit;
    case MailField::Message:
        return m_controls.messageEdit;
    case MailField::SavePassword:
        return m_controls.savePasswordBox;
    case MailField::CCSender:
        return m_controls.copyToSenderBox;
    case MailField::Send:
        return m_controls.sendButton;
    case MailField::StayOnTop:
        break;
    }
    return m_controls.stayOnTopBox;
}
