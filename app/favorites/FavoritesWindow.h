#pragma once

#include <QDialog>

class Favorites;
class FavoritesList;
class QLabel;
class QPushButton;

// The favorites window: the list sorted, with Check, Add User ID, Delete and Close. Whatever
// way it is left, its list is stored back into the collection it was opened on.
class FavoritesWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit FavoritesWindow(QWidget *parent = nullptr);
    // Unloading stores the list back.
    ~FavoritesWindow() override;

    // Shows the window modally on the collection; returns once it is hidden or closed.
    void ShowFavorites(Favorites &oList, bool bStayOnTop);
    const QString &SelectedUserID() const { return sSelectedUserID; }

    // Opens a window on the collection, waits for the user and unloads it. Returns the user
    // ID picked there, empty when none was.
    static QString pick(Favorites &oList, bool bStayOnTop, QWidget *parent);

    void done(int result) override;

private:
    void OnFormLoad();
    void ReturnSelection();
    void OnAdd();
    void AddToList(const QString &sUserID);
    void OnDelete();
    void SaveList();

    Favorites *oFavorites = nullptr;
    bool bOnTop = false;
    QString sSelectedUserID;
    bool m_listSaved = false;

    FavoritesList *lstFavorites;
    QPushButton *cmdGetInfo;
    QPushButton *cmdAdd;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QLabel *lblDoubleClick;
};
