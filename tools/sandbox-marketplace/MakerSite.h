#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "SandboxState.h"

namespace sandbox::MakerSite {

// www.tessaly.example: version page, new-install page (counted), update details page,
// home page and the update folder "/downloads/updates/".
HttpResponse answer(const HttpRequest &request, SandboxState &state, bool honourRanges);
// The version page body: "Version =V+" inside a small HTML page, V as given.
QString versionPage(const QString &version);

} // namespace sandbox::MakerSite
