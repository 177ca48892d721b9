#pragma once

#include <QString>

namespace FolderSync {

// Writes the folder's own entries to disk, so that a file renamed into it is still there after
// a crash or power loss. True where the system has nothing to sync; errorNumber says why not.
bool sync(const QString &folder, int *errorNumber = nullptr);

} // namespace FolderSync
