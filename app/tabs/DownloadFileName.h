#pragma once

#include <QString>

// A file name to offer for a download, from the name a server or an address suggests: never
// a path (no folder part, no "." or ".."), never empty.
QString safeDownloadFileName(const QString &suggested);
