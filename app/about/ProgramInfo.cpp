#include "ProgramInfo.h"

#include <QCoreApplication>

#ifndef LOOKWELL_VERSION_MAJOR
#error "The build sets the program's version record."
#endif

QString ProgramInfo::title()
{
    return QCoreApplication::translate("ProgramInfo", "Lookwell Pro");
}

QString ProgramInfo::builtInVersion()
{
    return QStringLiteral("1.0.0");
}

QVersionNumber ProgramInfo::versionRecord()
{
    return QVersionNumber(LOOKWELL_VERSION_MAJOR, LOOKWELL_VERSION_MINOR,
                          LOOKWELL_VERSION_REVISION);
}
