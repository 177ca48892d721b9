#pragma once

#include <QString>

// A file name to offer for a download, from the name a server or an address suggests: never
// a path (no folder part, no "." or ".."), never empty, with no control character and nothing
// that changes the order in which it is shown (it reads as the file it is), and no longer than
// a file system takes (255 bytes of UTF-8), cut in its stem so that its extension stays.
QString safeDownloadFileName(const QString &suggested);

// name with " (number)" before its extension, within the same length.
QString numberedFileName(const QString &name, int number);
