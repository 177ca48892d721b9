#pragma once

#include "HttpRequest.h"

namespace sandbox {

struct RequestLimits
{
    qsizetype maxHeaderBytes = 64 * 1024;
    qsizetype maxBodyBytes = 1024 * 1024;
};

struct ParseResult
{
    enum class Status
    {
        Incomplete,
        Complete,
        Error
    };

    Status status = Status::Incomplete;
    HttpRequest request;         // complete, or the header part once headerComplete
    bool headerComplete = false; // header section parsed, body may still be missing
    qsizetype consumed = 0;      // bytes of the buffer that belong to this request
    int errorStatus = 0;         // 400, 413, 431, 501 when status is Error
};

// Parses the first request at the start of data. Pure: the caller keeps the buffer and
// calls again when more bytes arrive; a complete request says how much to drop.
ParseResult parseRequest(const QByteArray &data, const RequestLimits &limits = {});

} // namespace sandbox
