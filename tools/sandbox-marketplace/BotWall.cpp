#include "BotWall.h"

#include "Html.h"
#include "ParameterNotes.h"
#include "TodayLayout.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QDeadlineTimer>

namespace sandbox::BotWall {

namespace {

bool hasPrefix(const QString &userId, const char *prefix)
{
    return userId.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The live pages show an opaque hex reference; ours is made from the address, so the same
// request gives the same page.
QString referenceId(const QString &address)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// "https://www.ebay.de/splashui/challenge?ap=1&appName=orch&ru=..."
QString splashAddress(const TodaySite &site, const char *path, const QString &asked)
{
    return QStringLiteral("https://") + site.wwwHost + QLatin1String(path) +
           QStringLiteral("?ap=1&appName=orch&ru=") + TodayLayout::encoded(asked);
}

// A text as a JavaScript string literal that cannot end the script element it is in.
QString jsString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char('&') || c == QLatin1Char('\'') ||
            c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString browserCheckTitle(const TodaySite &site)
{
    return site.language == TodayLanguage::German
               ? QStringLiteral("Bitte entschuldigen Sie die St\u00f6rung...")
               : QStringLiteral("Pardon Our Interruption...");
}

QString captchaTitle(const TodaySite &site)
{
    return site.language == TodayLanguage::German
               ? QStringLiteral("Sicherheitsma\u00dfnahme | eBay")
               : QStringLiteral("Security Measure | eBay");
}

// What the splash pages make of ap, appName and ru.
ParameterNotes splashNotes(const FormData &query)
{
    ParameterNotes notes(query);
    notes.understood(QStringLiteral("ru"), QStringLiteral("the page to go on to"));
    return notes;
}

QString referenceLine(const QString &address)
{
    return QStringLiteral("<p>Reference ID: <span id=\"reference\">") + referenceId(address) +
           QStringLiteral("</span></p>\n");
}

} // namespace

Wall forMember(const QString &userId)
{
    if (hasPrefix(userId, "check-"))
        return Wall::BrowserCheck;
    if (hasPrefix(userId, "stuckcheck-"))
        return Wall::StuckBrowserCheck;
    if (hasPrefix(userId, "ratewall-"))
        return Wall::RateWall;
    if (hasPrefix(userId, "limit-"))
        return Wall::DailyLimit;
    return Wall::None;
}

HttpResponse toBrowserCheck(const TodaySite &site, const QString &asked)
{
    return HttpResponse::redirect(splashAddress(site, browserCheckPath, asked), 307);
}

QString captchaAddress(const TodaySite &site, const QString &asked)
{
    return splashAddress(site, captchaPath, asked);
}

int browserCheckLastsMs(SandboxState &state, const QString &ru, qint64 nowMs)
{
    constexpr int firstMs = 1000;
    constexpr int longestMs = 16000;
    constexpr qint64 quickMs = 5000;
    SandboxState::BrowserCheck &check = state.browserChecks[ru];
    const bool quick = check.lastsMs > 0 && nowMs - check.servedAtMs < quickMs;
    check.lastsMs = quick ? std::min(2 * check.lastsMs, longestMs) : firstMs;
    check.servedAtMs = nowMs;
    return check.lastsMs;
}

HttpResponse browserCheckPage(const TodaySite &site, const FormData &query, const QString &goOnTo,
                              int lastsMs)
{
    const QString title = browserCheckTitle(site);
    QString c = QStringLiteral("<main id=\"challenge\">\n<h1>") + Html::escape(title) +
                QStringLiteral("</h1>\n<p>Checking your browser before you access eBay.</p>\n") +
                referenceLine(QStringLiteral("challenge ") + query.value(QStringLiteral("ru")));
    c += splashNotes(query).html() + QStringLiteral("</main>\n");
    if (!goOnTo.isEmpty()) {
        // A browser that runs scripts passes by itself, as it does on the live site.
        c += QStringLiteral("<script>\nsetTimeout(function () {\n  document.cookie = \"") +
             QLatin1String(checkedCookie) + QStringLiteral("=1; path=/\";\n  location.replace(") +
             jsString(goOnTo) + QStringLiteral(");\n}, ") + QString::number(lastsMs) +
             QStringLiteral(");\n</script>\n");
    }
    return HttpResponse::html(200, Html::document(title, c));
}

HttpResponse captchaPage(const TodaySite &site, const FormData &query)
{
    const QString ru = query.value(QStringLiteral("ru"));
    QString c =
        QStringLiteral("<main id=\"captcha\">\n<h1>Please verify yourself to continue</h1>\n"
                       "<form method=\"post\" action=\"") +
        QLatin1String(captchaSubmitPath) +
        QStringLiteral("\" id=\"captcha-form\">\n<input type=\"hidden\" name=\"ru\" "
                       "value=\"") +
        Html::escape(ru) +
        QStringLiteral("\">\n<p><button type=\"submit\" id=\"captcha-submit\">Continue"
                       "</button></p>\n</form>\n") +
        referenceLine(QStringLiteral("captcha ") + ru);
    c += splashNotes(query).html() + QStringLiteral("</main>\n");
    return HttpResponse::html(200, Html::document(captchaTitle(site), c));
}

HttpResponse rateWallPage(const QString &asked)
{
    // The live page weighs about 2 KB, most of it its own style.
    static const QString style = QStringLiteral(
        "#error-page{max-width:640px;margin:48px auto;padding:24px 32px;border:1px solid #e5e5e5;"
        "border-radius:16px;text-align:center}#error-page h1{font-size:40px;letter-spacing:2px;"
        "color:#e0103a;margin:0 0 8px}#error-page h2{font-size:20px;font-weight:normal;"
        "margin:0 0 16px}#error-page p{margin:8px 0;color:#555}#error-page .reference{"
        "font-family:monospace;font-size:12px;color:#767676}"
        "body{background:#f7f7f7;font-family:\"Market Sans\",Arial,sans-serif;"
        "color:#191919;line-height:1.4}#error-page{background:#fff;box-shadow:0 2px 8px "
        "rgba(0,0,0,.08)}#error-page h1,#error-page h2{font-family:\"Market Sans\",Arial,"
        "sans-serif}#error-page .reference span{user-select:all;word-break:break-all}"
        "@media (max-width:600px){#error-page{margin:16px;padding:16px;border-radius:8px}"
        "#error-page h1{font-size:28px;letter-spacing:1px}#error-page h2{font-size:16px}"
        "#error-page p{font-size:14px}}@media (prefers-reduced-motion:reduce){*{animation:none;"
        "transition:none}}@media print{#error-page{box-shadow:none;border:0;margin:0}}"
        "#error-page::before{content:\"\";display:block;width:48px;height:48px;margin:0 auto 16px;"
        "border-radius:50%;background:#fde8ec}");
    const QString c =
        QStringLiteral("<main id=\"error-page\">\n<h1>SORRY</h1>\n<h2>Something went wrong on our "
                       "end</h2>\n<p>Please go back and try again.</p>\n<p class=\"reference\">"
                       "Reference ID: <span id=\"reference\">") +
        referenceId(QStringLiteral("wall ") + asked) + QStringLiteral("</span></p>\n</main>\n");
    return HttpResponse::html(403, Html::document(QStringLiteral("Error Page | eBay"), c, style));
}

HttpResponse toDailyLimit(const TodaySite &site)
{
    return HttpResponse::redirect(QStringLiteral("https://") + site.pagesHost +
                                  QLatin1String(dailyLimitPath));
}

HttpResponse dailyLimitPage(const TodaySite &site)
{
    // Title and words as the live page has them (docs/marketplace-pages.md, "Daily limit").
    const bool german = site.language == TodayLanguage::German;
    const QString words =
        german ? QStringLiteral("Sie haben die maximale Anzahl an Anfragen f\u00fcr heute "
                                "erreicht. Bitte versuchen Sie es morgen erneut.")
               : QStringLiteral("You've exceeded the number of requests allowed in one day. "
                                "Please try again tomorrow.");
    const QString c = QStringLiteral("<main id=\"limit\">\n<h1>Daily limit exceeded</h1>\n<p>") +
                      Html::escape(words) + QStringLiteral("</p>\n</main>\n");
    return HttpResponse::html(200, Html::document(QStringLiteral("Daily limit exceeded"), c));
}

std::optional<HttpResponse> tooFast(const HttpRequest &request, SandboxState &state)
{
    if (!request.secure || state.config.rateWallLimit <= 0)
        return std::nullopt;
    const TodayHost host = classifyTodayHost(request.host);
    if (host.role != TodayRole::Site)
        return std::nullopt;
    // The pictures of a page come with it; the limit is on pages.
    const bool counted = !request.path.startsWith("/heavy/pictures/");
    if (!state.rateWall.blocks(state.config.rateWallLimit, QDeadlineTimer::current().deadline(),
                               counted))
        return std::nullopt;
    return rateWallPage(QStringLiteral("https://") + host.site->wwwHost +
                        QString::fromUtf8(request.pathAndQuery()));
}

} // namespace sandbox::BotWall
