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
    c.mnuFileNew = action(file, "mnuFileNew", tr("&New Mail Window"), QKeySequence::New);
    file->addSeparator();
    c.mnuFileExit = action(file, "mnuFileExit", tr("E&xit"));

    QMenu *edit = window->menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    c.mnuEditCut = action(edit, "mnuEditCut", tr("Cu&t"), QKeySequence::Cut);
    c.mnuEditCopy = action(edit, "mnuEditCopy", tr("&Copy"), QKeySequence::Copy);
    c.mnuEditPaste = action(edit, "mnuEditPaste", tr("&Paste"), QKeySequence::Paste);
}

} // namespace

MailControls buildMailControls(QMainWindow *window)
{
    MailControls c;
    auto *central = new QWidget(window);
    central->setObjectName(QStringLiteral("mailFields"));

    c.txtFrom = named(new QLineEdit, "txtFrom", tr("Enter your eBay user ID."));
    c.Label1 = label("Label1", tr("Fro&m:"), c.txtFrom);
    c.txtPassword = named(new QLineEdit, "txtPassword", tr("Enter your eBay password."));
    c.txtPassword->setEchoMode(QLineEdit::Password);
    c.txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    c.lblPassword = label("lblPassword", tr("&Password:"), c.txtPassword);
    c.txtTo = named(new RecipientEdit, "txtTo",
                    tr("Enter the eBay User ID of the person to whom you would like to send "
                       "mail."));
    c.lblTo = label("lblTo", tr("&To:"), c.txtTo);
    c.txtSubject = named(new QLineEdit, "txtSubject", tr("Enter the subject of your message."));
    c.lblSubject = label("lblSubject", tr("S&ubject:"), c.txtSubject);
    c.txtMessage = named(new QPlainTextEdit, "txtMessage",
                         tr("Enter yoru message here.  Do not use HTML.  Max length 2000 "
                            "characters."));
    c.lblMessage = label("lblMessage", tr("Messa&ge:"), c.txtMessage);
    c.chkSavePassword =
        named(new QCheckBox(tr("Save Pass&word")), "chkSavePassword",
              tr("Lookwell mail can remember your password so you do not have to type it each "
                 "time you open this window."));
    c.chkCCSender = named(new QCheckBox(tr("&BCC to Sender")), "chkCCSender",
                          tr("Check this box if you would like a copy of your message sent to "
                             "your registered eBay email account."));
    c.cmdSend = named(new QPushButton(tr("&Send")), "cmdSend",
                      tr("Press to send your message through eBay"));
    c.cmdSend->setDefault(true);
    c.chkStayOnTop = named(new QCheckBox(tr("&Keep Window on Top")), "chkStayOnTop",
                           tr("Check this box to keep Lookwell Mail on top of other windows on "
                              "your desktop."));
    c.txtStatus = named(new QPlainTextEdit, "txtStatus",
                        tr("The status of the delivery of your message will appear here."));
    c.txtStatus->setReadOnly(true);
    c.txtStatus->setFocusPolicy(Qt::StrongFocus);
    c.txtStatus->setMaximumHeight(c.txtStatus->fontMetrics().lineSpacing() * 5);
    c.lblMustBeConnected =
        named(new QLabel(tr("Enter eBay user IDs.  You must be connected to the Internet.")),
              "lblMustBeConnected");

    auto *grid = new QGridLayout(central);
    grid->addWidget(c.Label1, 0, 0);
    grid->addWidget(c.txtFrom, 0, 1);
    grid->addWidget(c.lblPassword, 0, 2);
    grid->addWidget(c.txtPassword, 0, 3);
    grid->addWidget(c.lblTo, 1, 0);
    grid->addWidget(c.txtTo, 1, 1, 1, 3);
    grid->addWidget(c.lblSubject, 2, 0);
    grid->addWidget(c.txtSubject, 2, 1, 1, 3);
    grid->addWidget(c.lblMessage, 3, 0, Qt::AlignTop);
    grid->addWidget(c.txtMessage, 3, 1, 1, 3);
    auto *options = new QHBoxLayout;
    options->addWidget(c.chkSavePassword);
    options->addWidget(c.chkCCSender);
    options->addStretch();
    options->addWidget(c.chkStayOnTop);
    options->addWidget(c.cmdSend);
    grid->addLayout(options, 4, 0, 1, 4);
    grid->addWidget(c.txtStatus, 5, 0, 1, 4);
    grid->addWidget(c.lblMustBeConnected, 6, 0, 1, 4);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    window->setCentralWidget(central);

    buildMenus(window, c);
    return c;
}
