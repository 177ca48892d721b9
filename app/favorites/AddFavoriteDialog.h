#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for one user ID to add to the favorites list.
class AddFavoriteDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit AddFavoriteDialog(QWidget *parent = nullptr);

    // Empty unless the user left with Add.
    const QString &userId() const { return m_userId; }

private:
    void onAdd();

    QString m_userId;
    QLabel *m_userIdLabel;
    QLineEdit *m_userIdEdit;
    QPushButton *m_addButton;
    QPushButton *m_cancelButton;
};
