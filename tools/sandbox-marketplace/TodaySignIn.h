#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"
#include "TodaySites.h"

#include <QString>

// The sign-in hosts of today's sites (signin.DOMAIN) and the cookie their form sets.
namespace sandbox::TodaySignIn {

// Set for the site's domain by the sign-in form; the contact pages and ended listings ask
// for it.
inline constexpr char cookie[] = "sandbox_signin";

// The member the sign-in cookie names; empty when the visitor has not signed in.
QString signedInUser(const HttpRequest &request);
// "https://signin.DOMAIN/ws/eBayISAPI.dll?SignIn&ru=..." that leads back to asked.
QString address(const TodaySite &site, const QString &asked);
// ru when it is an https address of one of our hosts on port 443; otherwise the site's home
// page, so no form or script of ours sends anyone elsewhere.
QString returnAddress(const TodaySite &site, const QString &ru);
// Every request to signin.DOMAIN: the form (GET) and its post.
HttpResponse answer(const TodaySite &site, const HttpRequest &request);

} // namespace sandbox::TodaySignIn
