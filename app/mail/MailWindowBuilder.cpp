#include "MailWindowBuilder.h"

#include "RecipientEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MailWindow", text);
}

template <typename T> T *named(T *widget, const char *name, const QString &toolTip = {})
{
    widget->setObjectName(QLatin1String(name));
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    return widget;
}

QLabel *label(const char *name, const QString &caption, QWidget *buddy)
{
    auto *result = named(new QLabel(caption), name);
    result->setBuddy(buddy);
    return result;
}

QAction *action(QMenu *menu, const char *name, const QString &caption,
                QKeySequence::StandardKey key = QKeySequence::UnknownKey)
{
    QAction *result = menu->addAction(caption);
    result->setObjectName(QLatin1String(name));
    if (key != QKeySequence::UnknownKey)
        result->setShortcut(key);
    return result;
}

void buildMenus(QMainWindow *window, MailControls &c)
{
    QMenu *file = window->menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    c.fileNew = action(file, "mnuFileNew", tr("&New Mail Window"), QKeySequence::New);
    file->addSeparator();
    c.fileExit = action(file, "mnuFileExit", tr("E&xit"));

    QMenu *edit = window->menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    c.editCut = action(edit, "mnuEditCut", tr("Cu&t"), QKeySequence::Cut);
    c.editCopy = action(edit, "mnuEditCopy", tr("&Copy"), QKeySequence::Copy);
    c.editPaste = action(edit, "mnuEditPaste", tr("&Paste"), QKeySequence::Paste);
}

} // namespace

MailControls buildMailControls(QMainWindow *window)
{
    MailControls c;
    auto *central = new QWidget(window);
    central->setObjectName(QStringLiteral("mailFields"));

    c.fromEdit = named(new QLineEdit, "txtFrom", tr("Enter your eBay user ID."));
    c.fromLabel = label("Label1", tr("Fro&m:"), c.fromEdit);
    c.passwordEdit = named(new QLineEdit, "txtPassword", tr("Enter your eBay password."));
    c.passwordEdit->setEchoMode(QLineEdit::Password);
    c.passwordEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    c.passwordLabel = label("lblPassword", tr("&Password:"), c.passwordEdit);
    c.toEdit = named(new RecipientEdit, "txtTo",
                     tr("Enter the eBay User ID of the person to whom you would like to send "
                        "mail."));
    c.toLabel = label("lblTo", tr("&To:"), c.toEdit);
    c.subjectEdit = named(new QLineEdit, "txtSubject", tr("Enter the subject of your message."));
    c.subjectLabel = label("lblSubject", tr("S&ubject:"), c.subjectEdit);
    c.messageEdit = named(new QPlainTextEdit, "txtMessage",
                          tr("Enter yoru message here.  Do not use HTML.  Max length 2000 "
                             "characters."));
    c.messageLabel = label("lblMessage", tr("Messa&ge:"), c.messageEdit);
    c.savePasswordBox =
        named(new QCheckBox(tr("Save Pass&word")), "chkSavePassword",
              tr("Lookwell mail can remember your password so you do not have to type it each "
                 "time you open this window."));
    c.copyToSenderBox = named(new QCheckBox(tr("&BCC to Sender")), "chkCCSender",
                              tr("Check this box if you would like a copy of your message sent to "
                                 "your registered eBay email account."));
    c.sendButton = named(new QPushButton(tr("&Send")), "cmdSend",
                         tr("Press to send your message through eBay"));
    c.sendButton->setDefault(true);
    c.stayOnTopBox = named(new QCheckBox(tr("&Keep Window on Top")), "chkStayOnTop",
                           tr("Check this box to keep Lookwell Mail on top of other windows on "
                              "your desktop."));
    c.statusBox = named(new QPlainTextEdit, "txtStatus",
                        tr("The status of the delivery of your message will appear here."));
    c.statusBox->setReadOnly(true);
    c.statusBox->setFocusPolicy(Qt::StrongFocus);
    c.statusBox->setMaximumHeight(c.statusBox->fontMetrics().lineSpacing() * 5);
    c.mustBeConnectedLabel =
        named(new QLabel(tr("Enter eBay user IDs.  You must be connected to the Internet.")),
              "lblMustBeConnected");

    auto *grid = new QGridLayout(central);
    grid->addWidget(c.fromLabel, 0, 0);
    grid->addWidget(c.fromEdit, 0, 1);
    grid->addWidget(c.passwordLabel, 0, 2);
    grid->addWidget(c.passwordEdit, 0, 3);
    grid->addWidget(c.toLabel, 1, 0);
    grid->addWidget(c.toEdit, 1, 1, 1, 3);
    grid->addWidget(c.subjectLabel, 2, 0);
    grid->addWidget(c.subjectEdit, 2, 1, 1, 3);
    grid->addWidget(c.messageLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(c.messageEdit, 3, 1, 1, 3);
    auto *options = new QHBoxLayout;
    options->addWidget(c.savePasswordBox);
    options->addWidget(c.copyToSenderBox);
    options->addStretch();
    options->addWidget(c.stayOnTopBox);
    options->addWidget(c.sendButton);
    grid->addLayout(options, 4, 0, 1, 4);
    grid->addWidget(c.statusBox, 5, 0, 1, 4);
    grid->addWidget(c.mustBeConnectedLabel, 6, 0, 1, 4);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    window->setCentralWidget(central);

    buildMenus(window, c);
    return c;
}
