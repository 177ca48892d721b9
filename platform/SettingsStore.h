#pragma once

#include <memory>
#include <QString>
#include <QtGlobal>

class QSettings;
class QTemporaryDir;

// The per-user settings store: string values addressed by section and key. A missing key
// reads as the empty text. The file is the user's alone (mode 0600); one too large to hold
// settings is set aside unread, and problem() tells of it.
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
    // Writes what changed, and keeps the file private.
    void sync();
    // What the user should hear of the settings file at the start; empty when nothing.
    QString problem() const;

    // Settings are a few lines; anything this large is no settings file of the program's.
    static constexpr qint64 maxFileBytes = 1024 * 1024;

private:
    // Sets a file too large aside and makes the file private; false when a file too large
    // stays in place.
    bool prepare(const QString &iniFile);
    void useScratchFile(const QString &iniFile);
    static void keepPrivate(const QString &file);

    QString m_problem;
    std::unique_ptr<QTemporaryDir> m_scratch;
    QSettings *m_settings = nullptr;
};
