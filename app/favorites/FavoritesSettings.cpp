#include "FavoritesSettings.h"

#include "SettingsStore.h"

#include <QString>

namespace FavoritesSettings {
namespace {
QString mainSection()
{
    return QStringLiteral("Main");
}
} // namespace

bool shouldShow(const SettingsStore &settings, const char *key)
{
    return settings.read(mainSection(), QLatin1String(key)) != QLatin1String("N");
}

void doNotShowAgain(SettingsStore &settings, const char *key)
{
    settings.write(mainSection(), QLatin1String(key), QStringLiteral("N"));
}

} // namespace FavoritesSettings
