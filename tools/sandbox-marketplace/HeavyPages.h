#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

#include <optional>

// The weight of today's marketplace pages, put on the sandbox's lookup and home pages when
// the sandbox runs with heavy pages: about a megabyte of markup, pictures, and a script that
// keeps the page's renderer busy for a set time while the page loads.
namespace sandbox::HeavyPages {

inline constexpr int markupBytes = 1000 * 1000;
inline constexpr int pictureCount = 30;
inline constexpr int defaultScriptMs = 250;

// A lookup or home page of either page set.
bool isWeighed(const HttpRequest &request);
// Adds the weight to a 200 HTML answer; other answers stay as they are.
void addWeight(HttpResponse &response, const HttpRequest &request, int scriptMs);
// "/heavy/pictures/N.bmp" on a host whose pages are weighed; nothing for other requests.
std::optional<HttpResponse> picture(const HttpRequest &request);

} // namespace sandbox::HeavyPages
