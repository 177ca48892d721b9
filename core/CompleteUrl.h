#pragma once

#include <QString>

// An address with a scheme in front: "http://" is added unless the first eight characters
// hold "http://", "https://" or "ftp://".
QString completeUrl(const QString &url);
