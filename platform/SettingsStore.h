#pragma once

#include <QString>

class QSettings;

// The per-user settings store: string values addressed by section and key. A missing key
// reads as the empty text.
class SettingsStore final
{
public:
    // The user's own store of the program.
    SettingsStore();
    // A store in the given INI file (tests, or a second installation).
    explicit SettingsStore(const QString &iniFile);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString read(const QString &section, const QString &key) const;
    void write(const QString &section, const QString &key, const QString &value);
    QString fileName() const;
    void sync();

private:
    QSettings *m_settings;
};
