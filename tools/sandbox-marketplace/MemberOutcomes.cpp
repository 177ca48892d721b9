#include "MemberOutcomes.h"

#include "Html.h"
#include "MemberData.h"

namespace sandbox::MemberOutcomes {

namespace {
bool hasPrefix(const QString &userId, const char *prefix)
{
    return userId.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

HttpResponse securityCheck(const QString &name)
{
    return HttpResponse::html(
        200, Html::document(QStringLiteral("Security Measure - ") + name,
                            QStringLiteral("<h2>Please verify you are a human</h2>\n"
                                           "<form><p><input type=\"checkbox\" name=\"human\"> "
                                           "I am not a robot</p></form>\n")));
}
} // namespace

HttpResponse signInPage(const QString &name)
{
    return HttpResponse::html(
        200,
        Html::document(QStringLiteral("Sign In - ") + name,
                       QStringLiteral("<h2>Sign in to continue</h2>\n<form method=\"post\">"
                                      "<p>User ID <input name=\"userid\"></p><p>Password "
                                      "<input type=\"password\" name=\"pass\"></p></form>\n")));
}

namespace {
// The sign-in page in place, or a redirect to the site's own.
HttpResponse signIn(const Places &places)
{
    return places.signIn.isEmpty() ? signInPage(places.name)
                                   : HttpResponse::redirect(places.signIn);
}

// The security check in place (classic pages, filter service), or a redirect to today's.
HttpResponse captcha(const Places &places)
{
    return places.captcha.isEmpty() ? securityCheck(places.name)
                                    : HttpResponse::redirect(places.captcha);
}
} // namespace

std::optional<HttpResponse> answer(const QString &userId, Page page, const Places &places)
{
    if (hasPrefix(userId, "mixed-")) {
        if (page == Page::Bidder)
            return signIn(places);
        if (page == Page::FeedbackReceived)
            return captcha(places);
        return std::nullopt;
    }
    if (hasPrefix(userId, "moved-"))
        return HttpResponse::redirect(places.home);
    if (hasPrefix(userId, "signin-"))
        return signIn(places);
    if (hasPrefix(userId, "captcha-"))
        return captcha(places);
    if (hasPrefix(userId, "error500-"))
        return HttpResponse::errorPage(500);
    if (hasPrefix(userId, "drop-")) {
        HttpResponse r;
        r.status = 0;
        r.dropUnanswered = true;
        return r;
    }
    return std::nullopt;
}

bool isFound(const QString &userId, Page page)
{
    return MemberData::isKnownUser(userId) &&
           !(hasPrefix(userId, "mixed-") && page == Page::FeedbackLeft);
}

} // namespace sandbox::MemberOutcomes
