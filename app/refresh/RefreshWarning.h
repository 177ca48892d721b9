#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class SettingsStore;

// The one-time note that auto-refresh reloads some tabs and not others. Ticking its box keeps
// it away in later runs.
class RefreshWarning final : public QDialog
{
    Q_OBJECT

public:
    explicit RefreshWarning(SettingsStore &settings, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void saveChoice();

    SettingsStore &m_settings;
    QLabel *m_icon;
    QCheckBox *m_doNotWarnAgainBox;
    QPushButton *m_okButton;
};
