#include "SettingsStore.h"

#include <QSettings>
#include <QVariant>

namespace {
const QString applicationName = QStringLiteral("LookwellPro");

QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}
} // namespace

SettingsStore::SettingsStore()
    : m_settings(new QSettings(QSettings::IniFormat, QSettings::UserScope, applicationName,
                               applicationName))
{
}

SettingsStore::SettingsStore(const QString &iniFile)
    : m_settings(new QSettings(iniFile, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore()
{
    delete m_settings;
}

QString SettingsStore::read(const QString &section, const QString &key) const
{
    const QVariant value = m_settings->value(fullKey(section, key));
    // A hand-edited value with commas reads back as a list; it is text to us all the same.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    m_settings->setValue(fullKey(section, key), value);
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

void SettingsStore::sync()
{
    m_settings->sync();
}
