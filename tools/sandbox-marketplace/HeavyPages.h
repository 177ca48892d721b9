#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

#include <optional>

// The weight of today's marketplace pages, put on the sandbox's lookup and home pages when
// the sandbox runs with heavy pages: about a megabyte of markup, pictures, and a script that
// keeps the page's renderer busy while the page loads.
namespace sandbox::HeavyPages {

inline constexpr int markupBytes = 1000 * 1000;
inline constexpr int pictureCount = 30;
inline constexpr int defaultScriptMs = 250;
// Rows the script of a page with a set amount of work builds from the page's data.
inline constexpr int builtRows = 3000;

// What the script of a heavy page does on load. With work, a set amount of computing (millions
// of rounds), then builtRows rows: pages side by side share the processor's cores as real
// pages do, and take longer together. Without, it is busy for scriptMs of wall-clock time,
// however many pages run beside it.
struct ScriptLoad
{
    int scriptMs = defaultScriptMs;
    int work = 0;
};

// A lookup or home page of either page set.
bool isWeighed(const HttpRequest &request);
// Adds the weight to a 200 HTML answer; other answers stay as they are.
void addWeight(HttpResponse &response, const HttpRequest &request, const ScriptLoad &script);
// "/heavy/pictures/N.bmp" on a host whose pages are weighed; nothing for other requests.
std::optional<HttpResponse> picture(const HttpRequest &request);

} // namespace sandbox::HeavyPages
