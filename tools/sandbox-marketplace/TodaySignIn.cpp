#include "TodaySignIn.h"

#include "FormData.h"
#include "Html.h"
#include "TlsAuthority.h"
#include "TodayLayout.h"

#include <QUrl>

namespace sandbox::TodaySignIn {

namespace {

HttpResponse signInForm(const TodaySite &site, const QString &ru, const QString &problem)
{
    QString c = QStringLiteral("<h2>Sign in to your account</h2>\n");
    if (!problem.isEmpty())
        c += QStringLiteral("<p class=\"neg\" id=\"problem\">") + Html::escape(problem) +
             QStringLiteral("</p>\n");
    c += QStringLiteral("<form method=\"post\" action=\"/signin/s\" id=\"signin-form\">\n"
                        "<input type=\"hidden\" name=\"ru\" value=\"") +
         Html::escape(ru) +
         QStringLiteral("\">\n<p>Email or username: <input name=\"userid\" id=\"userid\"></p>\n"
                        "<p>Password: <input type=\"password\" name=\"pass\" id=\"pass\"></p>\n"
                        "<p><label><input type=\"checkbox\" name=\"kmsi\" "
                        "id=\"kmsi-checkbox\" value=\"1\" checked> Stay signed in</label></p>\n"
                        "<p><input type=\"submit\" value=\"Sign in\"></p>\n</form>\n"
                        "<p><small>The sandbox accepts any user and password and checks "
                        "nothing.</small></p>\n");
    HttpResponse r = TodayLayout::page(site, QStringLiteral("Sign in or Register | eBay"), c);
    r.status = site.signInStatus;
    return r;
}

// Stay signed in (a browser sends the box only when it is ticked): the cookie lasts 30 days;
// otherwise it ends with the browser's session.
QByteArray cookieHeader(const TodaySite &site, const QString &user, bool stay)
{
    return QByteArray(cookie) + '=' + QUrl::toPercentEncoding(user) +
           "; Domain=" + site.domain.toLatin1() + "; Path=/" +
           (stay ? QByteArray("; Max-Age=2592000") : QByteArray()) +
           "; Secure; HttpOnly; SameSite=Lax";
}

HttpResponse signIn(const TodaySite &site, const HttpRequest &request)
{
    const FormData form = FormData::parse(request.body, true);
    const QString user = form.value(QStringLiteral("userid")).trimmed();
    const QString ru = form.value(QStringLiteral("ru"));
    if (user.isEmpty() || form.value(QStringLiteral("pass")).isEmpty())
        return signInForm(site, ru, QStringLiteral("Please enter your username and password."));
    HttpResponse r = HttpResponse::redirect(returnAddress(site, ru));
    r.headers.append(
        Header("Set-Cookie", cookieHeader(site, user, form.contains(QStringLiteral("kmsi")))));
    return r;
}

} // namespace

QString signedInUser(const HttpRequest &request)
{
    return decodeComponent(request.cookie(cookie));
}

QString address(const TodaySite &site, const QString &asked)
{
    return QStringLiteral("https://") + site.signinHost +
           QStringLiteral("/ws/eBayISAPI.dll?SignIn&ru=") + TodayLayout::encoded(asked);
}

QString returnAddress(const TodaySite &site, const QString &ru)
{
    const QUrl url(ru, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") &&
        tlsHosts().contains(url.host()) && url.port(443) == 443)
        return url.toString(QUrl::FullyEncoded);
    return TodayLayout::address(site, QStringLiteral("/"));
}

HttpResponse answer(const TodaySite &site, const HttpRequest &request)
{
    if (request.method == "POST" && request.path == "/signin/s")
        return signIn(site, request);
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::errorPage(405);
    if (request.path != "/signin/" && request.path != "/signin" &&
        request.path != "/ws/eBayISAPI.dll")
        return HttpResponse::errorPage(404);
    const FormData query = FormData::parse(request.query);
    return signInForm(site, query.value(QStringLiteral("ru")), {});
}

} // namespace sandbox::TodaySignIn
