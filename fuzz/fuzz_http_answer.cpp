#include "FuzzText.h"

#include "HttpAnswer.h"

// The download server's header text and its Content-Length value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const QString &text : fuzz::texts(data, size)) {
        fuzz::require(HttpAnswer::statusCode(text).size() <= 3,
                      "a status code has three characters");
        const QString firstLine = HttpAnswer::firstLine(text);
        fuzz::require(firstLine == QLatin1String("<nothing>") || text.startsWith(firstLine),
                      "the first line opens the header text");
        const HttpAnswer::Length length = HttpAnswer::parseLength(text);
        switch (length.kind) {
        case HttpAnswer::Length::Usable:
            fuzz::require(length.bytes >= 1, "a usable length is at least one byte");
            break;
        case HttpAnswer::Length::Unusable:
        case HttpAnswer::Length::TooLarge:
            fuzz::require(length.bytes == 0, "an unusable length announces no bytes");
            break;
        }
    }
    return 0;
}
