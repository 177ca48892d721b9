#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "SiteTable.h"

namespace sandbox::HomePages {

// The "www" host of a site: home page and a few linked pages, the same paths on every site
// so that switching sites keeps a page that exists.
HttpResponse answer(const SiteInfo &site, const HttpRequest &request);
// pages.ebay.com: the search page that the mail window uses as its reachability check.
HttpResponse searchHost(const HttpRequest &request);

} // namespace sandbox::HomePages
