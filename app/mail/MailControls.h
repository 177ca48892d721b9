#pragma once

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The controls of one mail window, owned by that window.
struct MailControls
{
    QLabel *Label1 = nullptr;
    QLineEdit *txtFrom = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLabel *lblTo = nullptr;
    QLineEdit *txtTo = nullptr;
    QLabel *lblSubject = nullptr;
    QLineEdit *txtSubject = nullptr;
    QLabel *lblMessage = nullptr;
    QPlainTextEdit *txtMessage = nullptr;
    QCheckBox *chkSavePassword = nullptr;
    QCheckBox *chkCCSender = nullptr;
    QPushButton *cmdSend = nullptr;
    QCheckBox *chkStayOnTop = nullptr;
    QPlainTextEdit *txtStatus = nullptr;
    QLabel *lblMustBeConnected = nullptr;

    QAction *mnuFileNew = nullptr;
    QAction *mnuFileExit = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
};
