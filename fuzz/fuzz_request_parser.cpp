#include "FuzzText.h"

#include "RequestParser.h"

using sandbox::ParseResult;

namespace {

void use(const sandbox::HttpRequest &request)
{
    request.keepAlive();
    request.url();
    request.pathAndQuery();
}

} // namespace

// The bytes a client sends to the sandbox server, as far as they have arrived.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray buffer = fuzz::bytes(data, size);
    // Small limits, so that the fuzzer reaches them.
    sandbox::RequestLimits limits;
    limits.maxHeaderBytes = 512;
    limits.maxBodyBytes = 256;

    const ParseResult result = sandbox::parseRequest(buffer, limits);
    sandbox::parseRequest(buffer);
    if (result.status == ParseResult::Status::Error) {
        const int s = result.errorStatus;
        fuzz::require(s == 400 || s == 413 || s == 431 || s == 501, "an error has its status");
        return 0;
    }
    if (result.headerComplete)
        use(result.request);
    if (result.status != ParseResult::Status::Complete)
        return 0;

    fuzz::require(result.consumed > 0 && result.consumed <= buffer.size(),
                  "a complete request lies within the buffer");
    fuzz::require(result.request.path.startsWith('/'), "the path starts with '/'");

    // The next request's bytes change nothing about this one.
    const ParseResult more = sandbox::parseRequest(buffer + "GET / HTTP/1.1\r\n", limits);
    fuzz::require(more.status == ParseResult::Status::Complete &&
                      more.consumed == result.consumed && more.request.body == result.request.body,
                  "bytes after a request leave it as it was");

    // While it arrives the request is awaited, never refused.
    for (const qsizetype cut : {result.consumed - 1, result.consumed / 2}) {
        const ParseResult part = sandbox::parseRequest(buffer.left(cut), limits);
        fuzz::require(part.status == ParseResult::Status::Incomplete,
                      "a request cut short is awaited");
    }
    return 0;
}
