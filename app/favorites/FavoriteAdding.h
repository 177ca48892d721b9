#pragma once

#include <functional>

class Favorites;
class QString;
class QWidget;
class SettingsStore;

// The steps of adding the user ID of a user-ID box to the favorites, shared by the main window
// and the compact window.
namespace FavoriteAdding {

enum class Confirmation
{
    Modeless, // the user can go on working while it is open
    Modal,
};

// Run right before a dialog of the add is shown and right after it has closed; nothing runs
// when the add shows no dialog.
struct DialogHooks
{
    std::function<void()> before;
    std::function<void()> after;
};

enum class Outcome
{
    EmptyUserId,
    AlreadyFavorite,
    Added,
};

// Exact comparison, letter case included.
bool isFavorite(const Favorites &favorites, const QString &userId);

// An empty user ID shows the reminder (unless turned off) and adds nothing; a user ID that is
// already a favorite is silently skipped; any other is appended and confirmed (unless turned
// off). The user ID is taken unchanged.
Outcome addUserId(const QString &userId, Favorites &favorites, SettingsStore &settings,
                  QWidget *parent, Confirmation confirmation, const DialogHooks &hooks = {});

} // namespace FavoriteAdding
