#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

namespace sandbox::FilterService {

// feedback.wendoverrobots.example: POST /neg and /negleft with the body "user=ID".
HttpResponse filterHost(const HttpRequest &request);
// www.wendoverrobots.example: the service's home pages.
HttpResponse homeHost(const HttpRequest &request);
// The user ID of a filter post: everything after "user=" as sent, not percent-decoded
// (the client posts it unencoded), converted with textOf.
QString userOfPost(const QByteArray &body);

} // namespace sandbox::FilterService
