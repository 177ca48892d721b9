#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class SettingsStore;

// The reminder that adding a favorite needs a user ID in the box first.
class EnterUserIdFirstDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit EnterUserIdFirstDialog(SettingsStore &settings, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void saveChoice();

    SettingsStore &m_settings;
    QLabel *m_messageLabel;
    QCheckBox *m_doNotRemindBox;
    QPushButton *m_okButton;
};
