#include "PageOutcome.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The marks of the marketplace's own answers, as its pages were seen to show them (the
// sources are in docs/marketplace-pages.md, "How the marketplace answers").
constexpr char notFoundText[] = "notFoundText";
constexpr char feedbackError[] = "feedbackError";
constexpr char notRegistered[] = "notRegistered";
constexpr char rateWallText[] = "rateWallText";
constexpr char dailyLimitText[] = "dailyLimitText";
constexpr char browserCheckText[] = "browserCheckText";

// What a condition looks at; each gives a text, empty when there is nothing to see.
enum class Evidence
{
    None,         // an unused place in a rule
    NetError,     // the engine's error number
    HttpStatus,   // "404", "500" ...
    FinalHost,    // lower case
    FinalPath,    // the path of the address the load ended on
    FinalUrl,     // the whole address the load ended on
    RequestedUrl, // the address the load was sent to
    Title,        // the page title
    LeftForRoot,  // "moved" when a page below the root ended on a root page
    ProcessEnd,   // "ended" when the page's process ended under it
    Fact,         // a fact read from the page; "fact" names it
};

struct Condition
{
    Evidence evidence = Evidence::None;
    // Case-insensitive; it also sees an empty text, so "^$" asks for nothing to be there.
    const char *pattern = "";
    const char *fact = "";
};

// All of its conditions must fit.
struct Rule
{
    Condition conditions[3];
    PageOutcome outcome;
};

constexpr char signInCommand[] = "[?&]SignIn(&|$)";
constexpr char signInPath[] = "^/signin(/|$)";
constexpr char signInHost[] = "^signin\\.";
// The search page's own switch, not a user ID that a classic address carries as typed.
constexpr char endedListings[] =
    "^https?://[^/?#]+/sch/[^?#]*\\?([^#]*&)?LH_(Complete|Sold)=1(&|#|$)";

// The engine's number for a load stopped or replaced, as the rules match it.
constexpr char abortedLoad[] = "^-3$";
static_assert(PageLoad::abortedError == -3, "abortedLoad matches the engine's aborted load");

// Order matters: the first rule that fits decides. Where the marketplace sent the page decides
// before what status it came with: its sign-in and check pages come with 403 at times. Titles
// are the marketplace's and the filter service's own; a member's ID never starts a title of
// theirs.
const Rule rules[] = {
    // Its process ended: no page is left to read, whatever the load said before.
    {{{Evidence::ProcessEnd, "."}}, PageOutcome::PageStopped},
    // Stopped or replaced by a newer load: whatever shows was not the marketplace's doing.
    {{{Evidence::NetError, abortedLoad}}, PageOutcome::AsAsked},
    {{{Evidence::NetError, "."}}, PageOutcome::NoConnection},

    // The check pages first: the captcha's return address may name the sign-in page. The rate
    // wall is served there at times too.
    {{{Evidence::FinalPath, "^/splashui/"}, {Evidence::Fact, ".", rateWallText}},
     PageOutcome::TurnedAway},
    // The captcha and the browser check that clears itself (/splashui/challenge), in any
    // language.
    {{{Evidence::FinalPath, "^/splashui/captcha"}}, PageOutcome::Captcha},
    {{{Evidence::FinalPath, "^/splashui/"}}, PageOutcome::BrowserCheck},
    {{{Evidence::Fact, ".", browserCheckText}}, PageOutcome::BrowserCheck},
    // The daily limit: its own page on pages.<site>, its title and its words.
    {{{Evidence::FinalPath, "^/limitexceeded\\.html$"}}, PageOutcome::DailyLimit},
    {{{Evidence::Title, "^daily limit exceeded\\b"}}, PageOutcome::DailyLimit},
    {{{Evidence::Fact, ".", dailyLimitText}}, PageOutcome::DailyLimit},

    {{{Evidence::FinalHost, signInHost}, {Evidence::RequestedUrl, endedListings}},
     PageOutcome::EndedListingsNeedSignIn},
    {{{Evidence::FinalUrl, signInCommand}, {Evidence::RequestedUrl, endedListings}},
     PageOutcome::EndedListingsNeedSignIn},
    {{{Evidence::FinalPath, signInPath}, {Evidence::RequestedUrl, endedListings}},
     PageOutcome::EndedListingsNeedSignIn},
    {{{Evidence::FinalHost, signInHost}}, PageOutcome::SignIn},
    {{{Evidence::FinalUrl, signInCommand}}, PageOutcome::SignIn},
    {{{Evidence::FinalPath, signInPath}}, PageOutcome::SignIn},

    // The rate wall: 403 in place of the page asked for. Its title alone is not enough: pages
    // of items gone carry it too, with other statuses.
    {{{Evidence::HttpStatus, "^403$"}, {Evidence::Fact, ".", rateWallText}},
     PageOutcome::TurnedAway},
    {{{Evidence::HttpStatus, "^403$"}, {Evidence::Title, "^error page\\b"}},
     PageOutcome::TurnedAway},
    // An unknown member's profile and feedback pages come with 200 and say so in their text.
    {{{Evidence::Fact, ".", notFoundText}}, PageOutcome::MemberNotFound},
    {{{Evidence::FinalPath, "^/fdbk/"}, {Evidence::Fact, ".", feedbackError}},
     PageOutcome::MemberNotFound},
    {{{Evidence::Fact, ".", notRegistered}}, PageOutcome::MemberNotFound},
    // The classic pages' and the filter service's own pages for an unknown member.
    {{{Evidence::Title, "^user id not found\\b"}}, PageOutcome::MemberNotFound},
    {{{Evidence::Title, "^no feedback found\\b"}}, PageOutcome::MemberNotFound},

    {{{Evidence::HttpStatus, "^[45]\\d\\d$"}}, PageOutcome::ServerError},
    {{{Evidence::Title, "^sign ?in( |$)"}}, PageOutcome::SignIn},
    {{{Evidence::Title,
       "security measure|sicherheitsma(ß|ss)nahme|verify (that )?you('re| are) (a )?human|"
       "verify yourself|are you a (human|robot)|captcha"}},
     PageOutcome::Captcha},
    {{{Evidence::Title, "pardon our interruption|bitte entschuldigen sie die st(ö|oe)rung"}},
     PageOutcome::BrowserCheck},
    {{{Evidence::LeftForRoot, "^moved$"}}, PageOutcome::MovedToHome},
};

bool isRootPath(const QUrl &url)
{
    const QString path = url.path();
    return path.isEmpty() || path == QLatin1String("/") ||
           path.compare(QLatin1String("/index.html"), Qt::CaseInsensitive) == 0;
}

QString evidenceText(const Condition &condition, const PageLoad &load, const PageFacts &facts)
{
    const QUrl requested(load.requestedUrl);
    const QUrl final(load.finalUrl);
    switch (condition.evidence) {
    case Evidence::None:
        return {};
    case Evidence::NetError:
        return load.netError != 0 ? QString::number(load.netError) : QString();
    case Evidence::HttpStatus:
        return load.httpStatus != 0 ? QString::number(load.httpStatus) : QString();
    case Evidence::FinalHost:
        return final.host().toLower();
    case Evidence::FinalPath:
        return final.path();
    case Evidence::FinalUrl:
        return load.finalUrl;
    case Evidence::RequestedUrl:
        return load.requestedUrl;
    case Evidence::Title:
        return load.title.trimmed();
    case Evidence::LeftForRoot:
        if (requested.isValid() && final.isValid() && !requested.host().isEmpty() &&
            !isRootPath(requested) && isRootPath(final) && !final.hasQuery())
            return QStringLiteral("moved");
        return {};
    case Evidence::Fact:
        return facts.value(QLatin1String(condition.fact));
    case Evidence::ProcessEnd:
        return load.processEnd != PageLoad::ProcessEnd::None ? QStringLiteral("ended") : QString();
    }
    return {};
}

const QRegularExpression &expression(const Condition &condition)
{
    // Built once per pattern; the table is fixed.
    static QHash<const char *, QRegularExpression> built;
    auto it = built.find(condition.pattern);
    if (it == built.end())
        it = built.insert(condition.pattern,
                          QRegularExpression(QString::fromUtf8(condition.pattern),
                                             QRegularExpression::CaseInsensitiveOption));
    return it.value();
}

bool fits(const Rule &rule, const PageLoad &load, const PageFacts &facts)
{
    for (const Condition &condition : rule.conditions) {
        if (condition.evidence == Evidence::None)
            continue;
        if (!expression(condition).match(evidenceText(condition, load, facts)).hasMatch())
            return false;
    }
    return true;
}

} // namespace

const QList<PageFact> &PageOutcomes::factsToRead()
{
    static const QList<PageFact> facts = {
        // In the language of the browser, whatever the site.
        PageFact::phrase(
            QLatin1String(notFoundText),
            {QStringLiteral("The User ID you entered was not found"),
             QStringLiteral("Der eingegebene Nutzername wurde nicht gefunden"),
             QStringLiteral("\u0412\u0432\u0435\u0434\u0435\u043d\u043d\u044b\u0439 "
                            "\u043b\u043e\u0433\u0438\u043d \u043d\u0435 "
                            "\u0431\u044b\u043b \u043d\u0430\u0439\u0434\u0435\u043d")}),
        PageFact::phrase(QLatin1String(feedbackError),
                         {QStringLiteral("Oops. There seems to be a problem loading the page.")}),
        PageFact::phrase(QLatin1String(notRegistered),
                         {QStringLiteral("Not a registered user"),
                          QStringLiteral("No longer a registered user")}),
        PageFact::phrase(QLatin1String(rateWallText),
                         {QStringLiteral("Something went wrong on our end")}),
        PageFact::phrase(
            QLatin1String(dailyLimitText),
            {QStringLiteral("You've exceeded the number of requests allowed in one day"),
             QStringLiteral("You\u2019ve exceeded the number of requests allowed in one day"),
             QStringLiteral("Sie haben die maximale Anzahl an Anfragen f\u00fcr heute erreicht")}),
        PageFact::phrase(QLatin1String(browserCheckText),
                         {QStringLiteral("Bitte best\u00e4tigen Sie, dass Sie kein Roboter sind")}),
    };
    return facts;
}

ConnectionProblem PageOutcomes::connectionProblem(int netError)
{
    // The engine's numbers: net/base/net_error_list.h of Chromium.
    switch (netError) {
    case -324: // EMPTY_RESPONSE
        return ConnectionProblem::ClosedUnanswered;
    case -100: // CONNECTION_CLOSED
    case -101: // CONNECTION_RESET
    case -103: // CONNECTION_ABORTED
        return ConnectionProblem::BrokenOff;
    case -102: // CONNECTION_REFUSED
        return ConnectionProblem::Refused;
    case -105: // NAME_NOT_RESOLVED
    case -137: // NAME_RESOLUTION_FAILED
        return ConnectionProblem::NameNotFound;
    case -7:   // TIMED_OUT
    case -118: // CONNECTION_TIMED_OUT
        return ConnectionProblem::TimedOut;
    case -106: // INTERNET_DISCONNECTED
        return ConnectionProblem::Offline;
    case -111: // TUNNEL_CONNECTION_FAILED
    case -130: // PROXY_CONNECTION_FAILED
        return ConnectionProblem::ProxyFailed;
    default:
        break;
    }
    // -200 to -299: the certificate errors.
    if (netError <= -200 && netError >= -299)
        return ConnectionProblem::CertificateNotTrusted;
    return netError == 0 ? ConnectionProblem::None : ConnectionProblem::Other;
}

PageVerdict PageOutcomes::classify(const PageLoad &load, const PageFacts &facts)
{
    PageVerdict verdict;
    for (const Rule &rule : rules) {
        if (fits(rule, load, facts)) {
            verdict.outcome = rule.outcome;
            break;
        }
    }
    const QUrl failed(load.finalUrl.isEmpty() ? load.requestedUrl : load.finalUrl);
    switch (verdict.outcome) {
    case PageOutcome::NoConnection:
        verdict.problem = connectionProblem(load.netError);
        verdict.host = QUrl(load.requestedUrl).host();
        if (verdict.host.isEmpty())
            verdict.host = failed.host();
        verdict.reason = load.errorText.isEmpty() ? QString::number(load.netError) : load.errorText;
        break;
    case PageOutcome::ServerError:
        verdict.host = failed.host();
        verdict.reason = QString::number(load.httpStatus);
        break;
    default:
        break;
    }
    return verdict;
}
