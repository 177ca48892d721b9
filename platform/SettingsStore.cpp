#include "SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

namespace {
const QString applicationName = QStringLiteral("LookwellPro");
// The file holds the user's own marketplace ID and choices: for no one else to read.
const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

QString fullKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

// Where QSettings keeps the program's own file for the user, asked of it without reading that
// file: a name of no file in the same folder.
QString userIniFile()
{
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, applicationName,
                          QStringLiteral("path-probe"));
    return QFileInfo(probe.fileName()).dir().filePath(applicationName + QStringLiteral(".ini"));
}
} // namespace

SettingsStore::SettingsStore()
{
    if (prepare(userIniFile()))
        m_settings = new QSettings(QSettings::IniFormat, QSettings::UserScope, applicationName,
                                   applicationName);
    else
        useScratchFile(userIniFile());
}

SettingsStore::SettingsStore(const QString &iniFile)
{
    if (prepare(iniFile))
        m_settings = new QSettings(iniFile, QSettings::IniFormat);
    else
        useScratchFile(iniFile);
}

void SettingsStore::useScratchFile(const QString &iniFile)
{
    // A file too large that stays in place is never read: the run keeps its settings in a
    // file of its own, and they go when it ends.
    m_scratch = std::make_unique<QTemporaryDir>();
    const QString file = m_scratch->filePath(QFileInfo(iniFile).fileName());
    prepare(file);
    m_settings = new QSettings(file, QSettings::IniFormat);
}

SettingsStore::~SettingsStore()
{
    const QString file = fileName();
    delete m_settings;
    keepPrivate(file);
}

bool SettingsStore::prepare(const QString &iniFile)
{
    const QFileInfo info(iniFile);
    if (info.isFile() && info.size() > maxFileBytes) {
        // Settings are a few lines; reading a huge file would stall the start and fill the
        // memory. It is kept for the user to look at.
        const QString aside =
            iniFile + QStringLiteral(".too-large-") +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (!QFile::rename(iniFile, aside)) {
            m_problem =
                QCoreApplication::translate(
                    "SettingsStore", "The settings file %1 is too large to be read, and it could "
                                     "not be set aside. Lookwell Pro starts with its first "
                                     "settings and keeps no change of them.")
                    .arg(QDir::toNativeSeparators(iniFile));
            return false;
        }
        m_problem =
            QCoreApplication::translate("SettingsStore",
                                        "The settings file %1 was too large to be read. It was set "
                                        "aside as %2, and Lookwell Pro starts with its first "
                                        "settings.")
                .arg(QDir::toNativeSeparators(iniFile), QDir::toNativeSeparators(aside));
    }
    // QSettings rewrites the file through a new one that takes the old one's permissions: one
    // made private before the first write stays so.
    if (!QFileInfo::exists(iniFile) && QDir().mkpath(info.path())) {
        QFile file(iniFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            file.close();
    } else {
        QFile::setPermissions(iniFile, ownerOnly);
    }
    return true;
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

QString SettingsStore::problem() const
{
    return m_problem;
}

void SettingsStore::sync()
{
    m_settings->sync();
    keepPrivate(fileName());
}

void SettingsStore::keepPrivate(const QString &file)
{
    // In case the file was made anew without the old one's permissions.
    if (QFileInfo(file).isFile())
        QFile::setPermissions(file, ownerOnly);
}
