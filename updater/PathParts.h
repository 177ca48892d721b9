#pragma once

#include <QString>

// Paths and addresses as the download window takes them apart.

// path with the platform's separator at its end.
QString withTrailingSeparator(const QString &path);

// The name after the last separator (wantName) or everything up to and including it; the whole
// path when there is no separator. URLs split at "/", paths at the platform's separator.
QString pathPart(const QString &path, bool wantName, bool isUrl);

// Free bytes for the user on the volume that holds root; 0 when that cannot be told.
double diskFreeBytes(const QString &root);
