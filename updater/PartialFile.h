#pragma once

#include <QString>

// The file a download is written to until it is complete; it lies beside its destination so
// that the final rename stays on one volume and replaces the destination in one step.
namespace PartialFile {

QString pathFor(const QString &destination);

// Puts the completed partial file in the destination's place in one atomic rename, keeping an
// existing destination's permissions (plus execute rights the new file has), and syncs the
// folder. On failure errorNumber and errorText say why; the destination is untouched, unless
// only the folder sync failed after the rename.
bool replace(const QString &partial, const QString &destination, int *errorNumber,
             QString *errorText);

} // namespace PartialFile
