#pragma once

#include <QList>
#include <QString>

// One file of the update: its name in the program folder and its path on the maker's host.
struct UpdateFile
{
    QString name;
    QString sourcePath;
};

// The files an update replaces, in the order they are fetched; the main program comes last.
QList<UpdateFile> updateFileList();
// The main program's file name on this platform.
QString mainProgramName();
