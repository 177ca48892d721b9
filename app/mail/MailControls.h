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
    QLabel *fromLabel = nullptr;
    QLineEdit *fromEdit = nullptr;
    QLabel *passwordLabel = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QLabel *toLabel = nullptr;
    QLineEdit *toEdit = nullptr;
    QLabel *subjectLabel = nullptr;
    QLineEdit *subjectEdit = nullptr;
    QLabel *messageLabel = nullptr;
    QPlainTextEdit *messageEdit = nullptr;
    QCheckBox *savePasswordBox = nullptr;
    QCheckBox *copyToSenderBox = nullptr;
    QPushButton *sendButton = nullptr;
    QCheckBox *stayOnTopBox = nullptr;
    QPlainTextEdit *statusBox = nullptr;
    QLabel *mustBeConnectedLabel = nullptr;

    QAction *fileNew = nullptr;
    QAction *fileExit = nullptr;
    QAction *editCut = nullptr;
    QAction *editCopy = nullptr;
    QAction *editPaste = nullptr;
};
