#pragma once

#include "HttpResponse.h"

#include <optional>
#include <QString>

namespace sandbox::MemberOutcomes {

// Where a special member's answer leads, for one host.
struct Places
{
    QString home;   // the home page of the marketplace site or service
    QString signIn; // the sign-in page; empty: the sign-in page is shown in place
    QString name;   // for the titles of pages shown in place
};

// The answer a special user ID asks for, or none for an ordinary one. The prefixes (any case):
// "moved-" redirects to the home page, "signin-" to the sign-in page, "captcha-" shows a
// security check, "error500-" answers 500, "drop-" closes the connection unanswered.
std::optional<HttpResponse> answer(const QString &userId, const Places &places);

// A sign-in form, as a page of its own.
HttpResponse signInPage(const QString &name);

} // namespace sandbox::MemberOutcomes
