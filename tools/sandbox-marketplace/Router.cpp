#include "Router.h"

#include "BotWall.h"
#include "ContactForm.h"
#include "ControlEndpoint.h"
#include "FilterService.h"
#include "HeavyPages.h"
#include "HomePages.h"
#include "LookupPages.h"
#include "MakerSite.h"
#include "SiteTable.h"
#include "TodayPages.h"

namespace sandbox {

namespace {

HttpResponse lightPage(const HttpRequest &request, SandboxState &state, bool honourRanges)
{
    if (request.method == "CONNECT") {
        HttpResponse r = HttpResponse::errorPage(501);
        r.closeConnection = true;
        return r;
    }
    const HostMatch host = classifyHost(request.host);
    // The classic contact form also answers on the same host and path over HTTPS, the only way
    // the program sends it, since it carries the member's password.
    if (request.secure && host.role == HostRole::MarketContact &&
        request.path == "/aw-cgi/eBayISAPI.dll")
        return ContactForm::answer(request, state.config.contactPassword);
    if (request.secure)
        return TodayPages::answer(request, state);
    switch (host.role) {
    case HostRole::MarketCgi:
        if (request.path != "/aw-cgi/eBayISAPI.dll")
            return HttpResponse::errorPage(404);
        return LookupPages::answer(*host.site, request);
    case HostRole::MarketHome:
        return HomePages::answer(*host.site, request);
    case HostRole::MarketSearch:
        return HomePages::searchHost(request);
    case HostRole::MarketContact:
        return ContactForm::answer(request, state.config.contactPassword);
    case HostRole::FilterService:
        return FilterService::filterHost(request);
    case HostRole::FilterHome:
        return FilterService::homeHost(request);
    case HostRole::Maker:
        return MakerSite::answer(request, state, honourRanges);
    case HostRole::Control:
    case HostRole::Unknown:
        break;
    }
    return HttpResponse::errorPage(404);
}

HttpResponse pageFor(const HttpRequest &request, SandboxState &state, bool honourRanges)
{
    if (auto wall = BotWall::tooFast(request, state))
        return *wall;
    if (state.config.pageWeight == PageWeight::Light)
        return lightPage(request, state, honourRanges);
    if (auto picture = HeavyPages::picture(request))
        return *picture;
    HttpResponse page = lightPage(request, state, honourRanges);
    if (HeavyPages::isWeighed(request))
        HeavyPages::addWeight(page, request, {state.config.scriptMs, state.config.scriptWork});
    return page;
}

HttpResponse faultAnswer(int status)
{
    HttpResponse r = HttpResponse::errorPage(status);
    if (status == 401)
        r.headers.append(Header("WWW-Authenticate", "Basic realm=\"sandbox\""));
    return r;
}

} // namespace

RoutedAnswer route(const HttpRequest &request, SandboxState &state)
{
    RoutedAnswer answer;
    if (ControlEndpoint::isControlRequest(request)) {
        answer.control = true;
        answer.response = ControlEndpoint::handle(request, state);
        answer.response.closeConnection = !request.keepAlive();
        return answer;
    }
    ++state.requests;
    if (const auto status = state.faults.take(FaultKind::Status, request)) {
        answer.response = faultAnswer(static_cast<int>(status->value));
    } else {
        const bool noResume = request.hasHeader("Range") &&
                              state.faults.take(FaultKind::NoResume, request).has_value();
        answer.response = pageFor(request, state, !noResume);
    }
    if (const auto delay = state.faults.take(FaultKind::Delay, request))
        answer.delayMs = delay->value;
    if (const auto drop = state.faults.take(FaultKind::Drop, request))
        answer.dropAfterBodyBytes = drop->value;
    if (const auto trickle = state.faults.take(FaultKind::Trickle, request))
        answer.trickleMs = trickle->value;
    if (!request.keepAlive())
        answer.response.closeConnection = true;
    return answer;
}

} // namespace sandbox
