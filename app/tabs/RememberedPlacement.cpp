#include "RememberedPlacement.h"

#include "SettingsStore.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

QString sectionName()
{
    return QString::fromLatin1(WindowPlacement::section);
}
} // namespace

void RememberedPlacement::save(const QWidget &window, SettingsStore &store, const char *key)
{
    store.write(sectionName(), QString::fromLatin1(key),
                WindowPlacement::encode(window.saveGeometry()));
    store.sync();
}

bool RememberedPlacement::restore(QWidget &window, const SettingsStore &store, const char *key)
{
    const std::optional<QByteArray> saved =
        WindowPlacement::decode(store.read(sectionName(), QString::fromLatin1(key)));
    if (!saved)
        return false;
    // A screen that has gone since (a second monitor, a smaller desktop) must not take the
    // window out of sight; restoreGeometry only pulls back windows that are partly off.
    const std::optional<WindowPlacement::SavedFrame> frame = WindowPlacement::readFrame(*saved);
    if (!frame || !WindowPlacement::isOnAnyScreen(frame->frame, availableAreas()))
        return false;

    const QRect designed = window.geometry();
    const Qt::WindowStates designedState = window.windowState();
    const bool moved = window.testAttribute(Qt::WA_Moved);
    const bool resized = window.testAttribute(Qt::WA_Resized);
    if (window.restoreGeometry(*saved) &&
        WindowPlacement::isOnAnyScreen(window.frameGeometry(), availableAreas()))
        return true;

    // A value that passed the checks above but still gives nothing to see.
    window.setWindowState(designedState);
    window.setGeometry(designed);
    window.setAttribute(Qt::WA_Moved, moved);
    window.setAttribute(Qt::WA_Resized, resized);
    return false;
}
