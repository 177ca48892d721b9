#include "FavoriteAdding.h"

#include "EnterUserIdFirstDialog.h"
#include "FavoriteAddedDialog.h"
#include "Favorites.h"
#include "FavoritesSettings.h"
#include "UserIdText.h"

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

void confirm(const QString &userId, SettingsStore &settings, QWidget *parent,
             Confirmation confirmation, const DialogHooks &hooks)
{
    runHook(hooks.before);
    if (confirmation == Confirmation::Modal) {
        {
            FavoriteAddedDialog dialog(settings, parent);
            dialog.setUserId(userId);
            dialog.exec();
        }
        runHook(hooks.after);
        return;
    }
    // Each add gets its own confirmation; it goes away when it is closed.
    auto *dialog = new FavoriteAddedDialog(settings, parent);
    dialog->setUserId(userId);
    dialog->setModal(false);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, after = hooks.after] {
        runHook(after);
        dialog->deleteLater();
    });
    dialog->show();
}
} // namespace

bool isFavorite(const Favorites &favorites, const QString &userId)
{
    for (const Favorite &favorite : favorites) {
        if (favorite.userId() == userId)
            return true;
    }
    return false;
}

Outcome addUserId(const QString &userId, Favorites &favorites, SettingsStore &settings,
                  QWidget *parent, Confirmation confirmation, const DialogHooks &hooks)
{
    if (UserIdText::isBlank(userId)) {
        if (FavoritesSettings::shouldShow(settings, FavoritesSettings::remindAboutAddUserId))
            remind(settings, parent, hooks);
        return Outcome::EmptyUserId;
    }
    if (isFavorite(favorites, userId))
        return Outcome::AlreadyFavorite;
    favorites.add(userId);
    if (FavoritesSettings::shouldShow(settings, FavoritesSettings::addUserIdRemind))
        confirm(userId, settings, parent, confirmation, hooks);
    return Outcome::Added;
}

} // namespace FavoriteAdding
