#include "SystemInfoLookup.h"

#include <algorithm>
#include <QDir>
#include <QStandardPaths>
#include <utility>

SystemInfoLookup::SystemInfoLookup(QList<SystemInfoProgram> programs, QStringList searchFolders)
    : m_programs(std::move(programs))
    , m_searchFolders(std::move(searchFolders))
{
}

SystemInfoLookup SystemInfoLookup::forThisPlatform()
{
    QList<SystemInfoProgram> programs;
#if defined(Q_OS_WIN)
    programs = {{QStringLiteral("msinfo32.exe"), {}}};
#elif defined(Q_OS_MACOS)
    programs = {{QStringLiteral("open"),
                 {QStringLiteral("-b"), QStringLiteral("com.apple.SystemProfiler")}}};
#else
    // Tools made for this job first, then the "about this system" pages of the desktops.
    programs = {
        {QStringLiteral("hardinfo2"), {}},
        {QStringLiteral("hardinfo"), {}},
        {QStringLiteral("kinfocenter"), {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("info-overview")}},
        {QStringLiteral("xfce4-about"), {}},
    };
#endif
    const QStringList folders =
        qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    return SystemInfoLookup(programs, folders);
}

bool SystemInfoLookup::readValue(const QString &keyName, const QString &valueName,
                                 QString &value) const
{
    value.clear();
    if (valueName != QLatin1String(pathValue) || m_searchFolders.isEmpty())
        return false;
    const bool known = std::any_of(
        m_programs.cbegin(), m_programs.cend(),
        [&keyName](const SystemInfoProgram &program) { return program.name == keyName; });
    if (!known)
        return false;
    // With no folders the search would fall back to the PATH; that case is handled above.
    value = QStandardPaths::findExecutable(keyName, m_searchFolders);
    return !value.isEmpty();
}
