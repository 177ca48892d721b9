#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "SandboxState.h"

namespace sandbox {

struct RoutedAnswer
{
    HttpResponse response;
    qint64 delayMs = 0;
    qint64 dropAfterBodyBytes = -1; // -1: send the whole body
    qint64 trickleMs = 0;           // > 0: the body goes out one byte every trickleMs ms
    bool control = false;           // a control request: not logged, no faults
};

// Host and path to a page, with the fault rules applied. Pure apart from the state it is
// given (counters, faults that count down).
RoutedAnswer route(const HttpRequest &request, SandboxState &state);

} // namespace sandbox
