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

    void setUserId(const QString &userId);
    const QString &userId() const { return m_userId; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showUserId();
    void saveChoice();

    SettingsStore &m_settings;
    QString m_userId;
    QLabel *m_youHaveAddedLabel;
    QLabel *m_userIdLabel;
    QLabel *m_toYourFavoritesLabel;
    QCheckBox *m_doNotPromptBox;
    QPushButton *m_okButton;
};
