#pragma once

#include "PageFacts.h"
#include "PageLoad.h"

#include <QList>
#include <QString>

// How a lookup page ended, as far as the user is concerned.
enum class PageOutcome
{
    AsAsked,
    MovedToHome,
    SignIn,
    // The seller's ended listings, which the marketplace shows only to members signed in.
    EndedListingsNeedSignIn,
    // The marketplace checks the browser and lets the page follow by itself.
    BrowserCheck,
    // A puzzle the user must solve in the page.
    Captcha,
    // The marketplace's wall against requests that come too fast: no fault of its servers.
    TurnedAway,
    // The marketplace's limit of requests for the day is reached.
    DailyLimit,
    MemberNotFound,
    ServerError,
    NoConnection,
    // The page's process ended: the page is no longer there.
    PageStopped,
};

// Why no page came, in the words a user knows.
enum class ConnectionProblem
{
    None,
    ClosedUnanswered,
    BrokenOff,
    Refused,
    NameNotFound,
    TimedOut,
    CertificateNotTrusted,
    ProxyFailed,
    Offline,
    Other, // the engine's own name of it is all there is
};

struct PageVerdict
{
    PageOutcome outcome = PageOutcome::AsAsked;
    // The engine's reason or the HTTP status, for the outcomes that have one.
    QString reason;
    // The host that could not be reached or that answered with an error.
    QString host;
    ConnectionProblem problem = ConnectionProblem::None;
};

namespace PageOutcomes {

// The facts of the page on screen that the rules read, beside the load itself.
const QList<PageFact> &factsToRead();

// The kind of the engine's network error (negative, as the engine numbers them).
ConnectionProblem connectionProblem(int netError);

// Reads a finished load, and what its page showed, by one table of rules; the first rule that
// fits decides.
PageVerdict classify(const PageLoad &load, const PageFacts &facts = {});

} // namespace PageOutcomes
