#pragma once

#include <QString>

// The folder the program is installed in, as the updater needs it.
namespace InstallFolder {

// True when new files can be made in folder, which is what replacing the program's files
// takes. A packaged or system-wide install gives false to an ordinary user.
bool canReplaceFiles(const QString &folder);

} // namespace InstallFolder
