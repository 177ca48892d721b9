#include "ProgramInfo.h"

#include "ProgramVersion.h"

#include <QCoreApplication>

QString ProgramInfo::title()
{
    return QCoreApplication::translate("ProgramInfo", "Lookwell Pro");
}

QString ProgramInfo::builtInVersion()
{
    return QString::fromLatin1(ProgramVersion::text);
}

QVersionNumber ProgramInfo::versionRecord()
{
    return QVersionNumber(ProgramVersion::major, ProgramVersion::minor, ProgramVersion::patch);
}
