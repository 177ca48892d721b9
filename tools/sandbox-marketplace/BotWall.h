#pragma once

#include "FormData.h"
#include "HttpRequest.h"
#include "HttpResponse.h"
#include "SandboxState.h"
#include "TodaySites.h"

#include <optional>
#include <QString>

// What today's sites put in front of a page when they doubt the visitor is a person: the
// browser check, the security check (captcha) and the wall for requests that come too fast.
// The shapes are those the live sites were seen to answer with (README, "Walls").
namespace sandbox::BotWall {

// Set by the browser check's script; a "check-" member's pages need it.
inline constexpr char checkedCookie[] = "sandbox_checked";
inline constexpr char browserCheckPath[] = "/splashui/challenge";
inline constexpr char captchaPath[] = "/splashui/captcha";
inline constexpr char captchaSubmitPath[] = "/splashui/captcha/submit";

// The walls a member's prefix (any case) puts in front of today's lookup pages: "check-" a
// browser check that a browser passes, "stuckcheck-" one it never passes, "ratewall-" the rate
// wall, "limit-" the daily limit. ("captcha-" is one of the outcomes every page set shares,
// MemberOutcomes.)
enum class Wall
{
    None,
    BrowserCheck,
    StuckBrowserCheck,
    RateWall,
    DailyLimit,
};
Wall forMember(const QString &userId);

// 307 to the browser check of the site, which then goes on to asked (an https address).
HttpResponse toBrowserCheck(const TodaySite &site, const QString &asked);
// The security check of the site that leads back to asked.
QString captchaAddress(const TodaySite &site, const QString &asked);

// How long the check in front of ru lasts when served at nowMs: a second, doubled (up to 16 s)
// each time it is asked for again within 5 s of the last time, as tight reloads deepen the live
// site's throttle (docs/marketplace-pages.md, "How the program keeps its pace").
int browserCheckLastsMs(SandboxState &state, const QString &ru, qint64 nowMs);
// The browser check; its script sets the cookie and goes on to goOnTo after lastsMs. An empty
// goOnTo: the check never ends.
HttpResponse browserCheckPage(const TodaySite &site, const FormData &query, const QString &goOnTo,
                              int lastsMs = 1000);
// The security check: a form whose button posts ru to captchaSubmitPath.
HttpResponse captchaPage(const TodaySite &site, const FormData &query);
// 403 in place of the page at asked.
HttpResponse rateWallPage(const QString &asked);
// Where the live site sends a member's pages once its limit for the day is reached:
// https://pages.<domain>/limitexceeded.html.
inline constexpr char dailyLimitPath[] = "/limitexceeded.html";
HttpResponse toDailyLimit(const TodaySite &site);
// That page, in the site's language.
HttpResponse dailyLimitPage(const TodaySite &site);

// With a rate limit set, counts the requests for today's www hosts and answers every one of
// them with the rate wall while they come too fast; none otherwise.
std::optional<HttpResponse> tooFast(const HttpRequest &request, SandboxState &state);

} // namespace sandbox::BotWall
