#include "UpdateFiles.h"

namespace {

// Far above what each file is today (the welcome page and its pictures a few kilobytes, the
// program some megabytes), far below what would fill a disk before its signature is checked.
constexpr qint64 MaxPageBytes = 4 * 1024 * 1024;
constexpr qint64 MaxProgramBytes = 256 * 1024 * 1024;

} // namespace

QList<UpdateFile> updateFileList()
{
    QList<UpdateFile> files;
    const QString folder = QStringLiteral("/downloads/updates/");
    for (const QString &name : {QStringLiteral("OpeningScreen.htm"), QStringLiteral("Graphic1.gif"),
                                QStringLiteral("Graphic2.gif"), QStringLiteral("Graphic3.gif"),
                                QStringLiteral("Graphic4.gif"), QStringLiteral("Graphic5.gif"),
                                QStringLiteral("Graphic6.gif")})
        files.append({name, folder + name, MaxPageBytes});
    files.append({mainProgramName(), folder + mainProgramName(), MaxProgramBytes});
    return files;
}

QString mainProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("LookwellPro.exe");
#else
    return QStringLiteral("LookwellPro");
#endif
}
