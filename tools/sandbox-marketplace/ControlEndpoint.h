#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "SandboxState.h"

namespace sandbox::ControlEndpoint {

// Requests to the host "sandbox.control" (through the proxy), or origin-form requests to
// the loopback port itself under "/__sandbox/".
bool isControlRequest(const HttpRequest &request);
// GET state; POST fault, faults/clear, version. Answers JSON.
HttpResponse handle(const HttpRequest &request, SandboxState &state);

} // namespace sandbox::ControlEndpoint
