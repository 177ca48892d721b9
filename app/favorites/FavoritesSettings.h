#pragma once

class QString;
class SettingsStore;

// Where the choices not to show the favorites dialogs again are kept. A dialog is shown unless
// its key holds exactly "N"; nothing writes another value, so once made the choice lasts.
namespace FavoritesSettings {

// Set: no confirmation after an add.
inline constexpr char addUserIdRemind[] = "AddUserIDRemind";
// Set: no reminder when the user-ID box is empty.
inline constexpr char remindAboutAddUserId[] = "RemindAboutAddUserID";

bool shouldShow(const SettingsStore &settings, const char *key);
void doNotShowAgain(SettingsStore &settings, const char *key);

} // namespace FavoritesSettings
