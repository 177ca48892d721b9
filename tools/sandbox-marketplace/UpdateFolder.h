#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

namespace sandbox::UpdateFolder {

struct RangeAsk
{
    enum class Kind
    {
        Whole,
        Part,
        Unsatisfiable
    };
    Kind kind = Kind::Whole;
    qint64 first = 0;
    qint64 last = 0; // inclusive
};

// One "bytes=" range against a file of size bytes. Anything else (other units, several
// ranges, bad syntax) is ignored and gives the whole file, as HTTP allows.
RangeAsk parseRange(const QByteArray &header, qint64 size);

QByteArray contentTypeFor(const QString &fileName);

// fileName is the raw last segment of the path. Only plain file names inside dir are
// served: "..", slashes, backslashes and NUL, percent-encoded or not, give 400.
HttpResponse serve(const HttpRequest &request, const QString &dir, const QByteArray &fileName,
                   bool honourRanges);

} // namespace sandbox::UpdateFolder
