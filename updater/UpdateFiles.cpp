#include "UpdateFiles.h"

QList<UpdateFile> updateFileList()
{
    QList<UpdateFile> files;
    const QString folder = QStringLiteral("/downloads/updates/");
    for (const QString &name : {QStringLiteral("OpeningScreen.htm"), QStringLiteral("Graphic1.gif"),
                                QStringLiteral("Graphic2.gif"), QStringLiteral("Graphic3.gif"),
                                QStringLiteral("Graphic4.gif"), QStringLiteral("Graphic5.gif"),
                                QStringLiteral("Graphic6.gif"), mainProgramName()})
        files.append({name, folder + name});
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
