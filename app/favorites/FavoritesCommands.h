#pragma once

#include <functional>
#include <QObject>

class Favorites;
class QComboBox;
class QWidget;
class SettingsStore;

// The main window's favorites commands: add the user ID in its box, and open the favorites
// window to pick one to look up.
class FavoritesCommands final : public QObject
{
    Q_OBJECT

public:
    // The window may replace its collection when it loads, so it is asked for at each use.
    using FavoritesAccess = std::function<Favorites &()>;
    using LookUp = std::function<void()>;

    FavoritesCommands(QComboBox &userIdBox, FavoritesAccess favorites, SettingsStore &settings,
                      LookUp lookUp, QWidget *window);

    void addToFavorites();
    void viewFavorites();

private:
    QComboBox &m_userIdBox;
    FavoritesAccess m_favorites;
    SettingsStore &m_settings;
    LookUp m_lookUp;
    QWidget *m_window;
};
