#pragma once

#include <QDialog>

class Favorites;
class FavoritesList;
class QLabel;
class QPushButton;

// The favorites window: the list sorted, with Check, Add User ID, Delete and Close. Each add and
// delete, and whatever way it is left, stores its list back into the collection it was opened
// on.
class FavoritesWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit FavoritesWindow(QWidget *parent = nullptr);
    // Unloading stores the list back.
    ~FavoritesWindow() override;

    // Shows the window modally on the collection; returns once it is hidden or closed.
    void showModal(Favorites &favorites, bool stayOnTop);
    const QString &selectedUserId() const { return m_selectedUserId; }

    // Opens a window on the collection, waits for the user and unloads it. Returns the user
    // ID picked there, empty when none was.
    static QString pick(Favorites &favorites, bool stayOnTop, QWidget *parent);

    void done(int result) override;

private:
    void fillList();
    void returnSelection();
    void onAdd();
    void addToList(const QString &userId);
    void onDelete();
    void storeList();

    Favorites *m_favorites = nullptr;
    bool m_stayOnTop = false;
    QString m_selectedUserId;

    FavoritesList *m_list;
    QPushButton *m_checkButton;
    QPushButton *m_addButton;
    QPushButton *m_deleteButton;
    QPushButton *m_closeButton;
    QLabel *m_doubleClickLabel;
};
