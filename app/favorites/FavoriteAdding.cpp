#include "FavoriteAdding.h"

#include "EnterUserIdFirstDialog.h"
#include "FavoriteAddedDialog.h"
#include "Favorites.h"
#include "FavoritesSettings.h"

#include <QString>

namespace FavoriteAdding {
namespace {
void runHook(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

void remind(SettingsStore &settings, QWidget *parent, const DialogHooks &hooks)
{
    runHook(hooks.before);
    {
        EnterUserIdFirstDialog reminder(settings, parent);
        reminder.exec();
    }
    runHook(hooks.after);
}

void confirm(const QString &userID, SettingsStore &settings, QWidget *parent,
             Confirmation confirmation, const DialogHooks &hooks)
{
    runHook(hooks.before);
    if (confirmation == Confirmation::Modal) {
        {
            FavoriteAddedDialog dialog(settings, parent);
            dialog.setUserId(userID);
            dialog.exec();
        }
        runHook(hooks.after);
        return;
    }
    // Each add gets its own confirmation; it goes away when it is closed.
    auto *dialog = new FavoriteAddedDialog(settings, parent);
    dialog->setUserId(userID);
    dialog->setModal(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, after = hooks.after] {
        runHook(after);
        dialog->deleteLater();
    });
    dialog->show();
}
} // namespace

bool isFavorite(const Favorites &favorites, const QString &userID)
{
    for (const Favorite &favorite : favorites) {
        if (favorite.userId() == userID)
            return true;
    }
    return false;
}

Outcome addUserID(const QString &userID, Favorites &favorites, SettingsStore &settings,
                  QWidget *parent, Confirmation confirmation, const DialogHooks &hooks)
{
    if (userID.isEmpty()) {
        if (FavoritesSettings::shouldShow(settings, FavoritesSettings::remindAboutAddUserID))
            remind(settings, parent, hooks);
        return Outcome::EmptyUserID;
    }
    if (isFavorite(favorites, userID))
        return Outcome::AlreadyFavorite;
    favorites.add(userID);
    if (FavoritesSettings::shouldShow(settings, FavoritesSettings::addUserIDRemind))
        confirm(userID, settings, parent, confirmation, hooks);
    return Outcome::Added;
}

} // namespace FavoriteAdding
