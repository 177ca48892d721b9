#pragma once

#include <functional>

#include "MailServices.h"

#include <QStringList>
#include <QWidget>

class Favorites;
class QCheckBox;
class QComboBox;
class QLabel;
class QAction;
class QToolBar;
class SettingsStore;
class UserIdBox;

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
        // Opens the marketplace's own contact page for the member in the main window, where
        // the page set has one; false leaves mail to the mail window.
        std::function<bool(const QString &userId)> openContactPage;
    };

    explicit CompactWindow(const Services &services, QWidget *parent = nullptr);
    ~CompactWindow() override;

    // Fills the box's list with the IDs looked up so far and shows the window at the given
    // place (twips), above other windows, with the focus in the empty box.
    void showWithHistory(const QStringList &history, Favorites &favorites, int top, int left);

    void lookUp();
    void mailUser();
    void addToFavorites();
    void viewFavorites();
    void restoreMainWindow();

    QComboBox *userIdBox() const { return m_userIdBox; }
    QCheckBox *stayOnTopBox() const { return m_stayOnTopBox; }
    bool staysOnTop() const;

Q_SIGNALS:
    // Hands the window back to the main window; endProgram asks it to end the program.
    void mainWindowRequested(const QString &userId, bool endProgram);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void placeWindow();
    void setOnTopBand(bool onTop);

    Services m_services;
    Favorites *m_favorites = nullptr;
    bool m_endProgram = false;
    bool m_closingByCode = false;
    int m_left = 0;
    int m_top = 0;

    QToolBar *m_toolbar = nullptr;
    QLabel *m_userIdLabel = nullptr;
    QComboBox *m_userIdBox = nullptr;
    UserIdBox *m_userId = nullptr;
    QCheckBox *m_stayOnTopBox = nullptr;
};
