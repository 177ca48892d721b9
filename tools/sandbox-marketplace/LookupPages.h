#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "SiteTable.h"

namespace sandbox::LookupPages {

// The marketplace's CGI program: "/aw-cgi/eBayISAPI.dll" with the command either as
// MfcISAPICommand=NAME or as a bare first query item.
HttpResponse answer(const SiteInfo &site, const HttpRequest &request);

} // namespace sandbox::LookupPages
