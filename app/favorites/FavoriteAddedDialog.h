#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class SettingsStore;

// The confirmation that a user ID went into the favorites.
class FavoriteAddedDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit FavoriteAddedDialog(SettingsStore &settings, QWidget *parent = nullptr);

    void setUserID(const QString &userID);
    const QString &UserID() const { return sUserID; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowUser();
    void CloseDialog();

    SettingsStore &m_settings;
    QString sUserID;
    QLabel *lblYouHaveAdded;
    QLabel *lblUser;
    QLabel *lblToYourFavorites;
    QCheckBox *chkDoNotPrompt;
    QPushButton *cmdOK;
};
