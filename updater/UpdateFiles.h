#pragma once

#include <QList>
#include <QString>

// One file of the update: its name in the program folder, its path on the maker's host and the
// most bytes it may have when its signature does not name its size.
struct UpdateFile
{
    QString name;
    QString sourcePath;
    qint64 maxBytes = 0;
};

// The files an update replaces, in the order they are fetched; the main program comes last.
QList<UpdateFile> updateFileList();
// The main program's file name on this platform.
QString mainProgramName();
