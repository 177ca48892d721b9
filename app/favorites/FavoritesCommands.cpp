#include "FavoritesCommands.h"

#include "FavoriteAdding.h"
#include "FavoritesWindow.h"

#include <QComboBox>
#include <utility>

FavoritesCommands::FavoritesCommands(QComboBox &userIdBox, FavoritesAccess favorites,
                                     SettingsStore &settings, LookUp lookUp, QWidget *window)
    : QObject(window)
    , m_userIdBox(userIdBox)
    , m_favorites(std::move(favorites))
    , m_settings(settings)
    , m_lookUp(std::move(lookUp))
    , m_window(window)
{
}

void FavoritesCommands::addToFavorites()
{
    FavoriteAdding::addUserId(m_userIdBox.currentText(), m_favorites(), m_settings, m_window,
                              FavoriteAdding::Confirmation::Modeless);
}

void FavoritesCommands::viewFavorites()
{
    const QString picked = FavoritesWindow::pick(m_favorites(), false, m_window);
    if (picked.isEmpty())
        return;
    m_userIdBox.setEditText(picked);
    m_lookUp();
}
