#pragma once

#include "HttpResponse.h"

#include <optional>
#include <QString>

namespace sandbox::MemberOutcomes {

// Where a special member's answer leads, for one host.
struct Places
{
    QString home;    // the home page of the marketplace site or service
    QString signIn;  // the sign-in page; empty: the sign-in page is shown in place
    QString name;    // for the titles of pages shown in place
    QString captcha; // the security check; empty: it is shown in place
};

// The four lookup pages of a member, in either page set and at the filter service.
enum class Page
{
    Seller,
    Bidder,
    FeedbackReceived,
    FeedbackLeft,
};

// The answer a special user ID asks for on that page, or none for an ordinary one. The
// prefixes (any case): "moved-" redirects to the home page, "signin-" to the sign-in page,
// "captcha-" to a security check (or shows one), "error500-" answers 500, "drop-" closes the
// connection unanswered. "mixed-" ends each page its own way: the seller page as asked, the bidder
// page on sign-in, feedback received on a security check, feedback left on "not found".
std::optional<HttpResponse> answer(const QString &userId, Page page, const Places &places);

// Whether the marketplace knows that member on that page ("unknown…", "nobody…" and the
// feedback left of "mixed-…" it does not).
bool isFound(const QString &userId, Page page);

// A sign-in form, as a page of its own.
HttpResponse signInPage(const QString &name);

} // namespace sandbox::MemberOutcomes
