#pragma once

#include "MailServices.h"

#include <memory>
#include <QStringList>
#include <QWidget>

class UserIdCompleter;
class Favorites;
class QCheckBox;
class QComboBox;
class QLabel;
class QMimeData;
class QToolBar;
class SettingsStore;

// The small floating window that stands in for the main window while the user browses
// elsewhere: a user-ID box, five buttons and "On top". Closing it ends the program.
class CompactWindow final : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        MailServices mail;
        SettingsStore *settings = nullptr;
    };

    explicit CompactWindow(const Services &services, QWidget *parent = nullptr);
    ~CompactWindow() override;

    // Fills the box's list with the IDs looked up so far and shows the window at the given
    // place (twips), above other windows, with the focus in the empty box.
    void ShowToolbar(const QStringList &colHistory, Favorites &oFavorites, int nTop, int nLeft);

    void CheckUser();
    void EmailUser();
    void AddToFavorites();
    void ViewFavorites();
    void RaiseMaximize();

    QComboBox *userIdBox() const { return cmbUserID; }
    QCheckBox *stayOnTopBox() const { return chkStayOnTop; }
    bool staysOnTop() const;

Q_SIGNALS:
    // Hands the window back to the main window; bEndApp asks it to end the program.
    void Maximize(const QString &sUserID, bool bEndApp);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void PlaceWindow();
    void setOnTopBand(bool onTop);
    void onUserIdTextChanged(const QString &text);
    void DropText(const QMimeData *data);
    UserIdCompleter &comboFill();

    Services m_services;
    Favorites *oFavorites = nullptr;
    std::unique_ptr<UserIdCompleter> oComboFill;
    bool bEndApp = false;
    bool m_closingByCode = false;
    int nLeft = 0;
    int nTop = 0;

    QToolBar *tbButton = nullptr;
    QLabel *lblUserID = nullptr;
    QComboBox *cmbUserID = nullptr;
    QCheckBox *chkStayOnTop = nullptr;
    QObject *m_userIdEdit = nullptr;
};
