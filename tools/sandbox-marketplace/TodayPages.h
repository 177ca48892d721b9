#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

namespace sandbox::TodayPages {

// Everything asked for inside a TLS tunnel: today's pages of the seven sites (items for
// sale, member profile, feedback, contact a member, home page), their sign-in hosts and the
// contact hosts. Every page lists the query parameters it was given and what it made of
// each; unknown ones are shown and ignored.
HttpResponse answer(const HttpRequest &request);

// The cookie the sign-in form sets; the contact pages ask for it.
inline constexpr char signInCookie[] = "sandbox_signin";

} // namespace sandbox::TodayPages
