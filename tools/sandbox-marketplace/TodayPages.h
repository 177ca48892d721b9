#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "SandboxState.h"

namespace sandbox::TodayPages {

// Everything asked for inside a TLS tunnel: today's pages of the seven sites (items for
// sale, member profile, feedback, contact a member, home page, the walls before them), their
// sign-in hosts and the contact hosts. Every page lists the query parameters it was given and
// what it made of each; unknown ones are shown and ignored. The state counts the lookups
// that --changing-facts moves a member's facts on with.
HttpResponse answer(const HttpRequest &request, SandboxState &state);

} // namespace sandbox::TodayPages
