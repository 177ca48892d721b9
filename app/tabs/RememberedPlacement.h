#pragma once

class QWidget;
class SettingsStore;

// A window's size, position and maximized state, kept in the settings store between runs.
namespace RememberedPlacement {
// Writes where the window stands now under key (a key of WindowPlacement).
void save(const QWidget &window, SettingsStore &store, const char *key);
// Puts the window where it stood when saved under key. Nothing saved, a garbled value or a
// place off every screen leaves the window at its designed place and gives false.
bool restore(QWidget &window, const SettingsStore &store, const char *key);
} // namespace RememberedPlacement
