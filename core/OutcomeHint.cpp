/*
 * Turns the reading of a page into the text, warning mark and buttons of a hint. The outcome picks
 * the wording, with helpers that word connection problems and ended page processes in more detail.
 * Most outcomes then run on to a shared end, which may add the offer of today's pages and marks
 * the hint as shown; a few return before it. Nothing is kept between calls, so the same reading
 * and checkOutlasted give the same hint in the same language.
 */
#include "OutcomeHint.h"

#include "Hosts.h"
#include "LookupAddresses.h"
#include "Sites.h"

#include <QCoreApplication>

namespace {
// OutcomeHint is no QObject and has no tr of its own, so the texts here, those of its static
// methods too, are looked up under this fixed context. The context must match the one in the
// translation files.
QString tr(const char *text)
{
    return QCoreApplication::translate("OutcomeHint", text);
}

QString filterServiceName()
{
    return tr(Hosts::filterServiceName);
}

bool hasTodaysPages(const QString &siteKey)
{
    const Site *site = Sites::byKey(siteKey);
    // A key that gives no site counts as having no today's pages, so no button is offered for it.
    return site && !site->todayHost.isEmpty();
}

QString connectionText(const PageVerdict &verdict)
{
    const QString &host = verdict.host;
    // There is no default label, so a compiler can warn when a new ConnectionProblem has no
    // wording here.
    switch (verdict.problem) {
    case ConnectionProblem::ClosedUnanswered:
        return tr("%1 closed the connection without an answer.").arg(host);
    case ConnectionProblem::BrokenOff:
        return tr("%1 broke off the connection.").arg(host);
    case ConnectionProblem::Refused:
        return tr("%1 refused the connection.").arg(host);
    case ConnectionProblem::NameNotFound:
        return tr("No server named %1 was found.").arg(host);
    case ConnectionProblem::TimedOut:
        return tr("%1 did not answer in time.").arg(host);
    case ConnectionProblem::CertificateNotTrusted:
        return tr("The certificate of %1 is not trusted, so its page is not shown.").arg(host);
    case ConnectionProblem::ProxyFailed:
        return tr("Could not connect to %1 through the proxy server.").arg(host);
    case ConnectionProblem::Offline:
        return tr("This computer is not connected to a network.");
    case ConnectionProblem::None:
    case ConnectionProblem::Other:
        break;
    }
    // Both values go in with one arg call, so a "%1" or "%2" inside the host or the reason is not
    // taken for a placeholder. Example: net error -21 without an error text is classed as Other
    // with the reason "-21", and the sentence ends in ": -21."
    return tr("Could not connect to %1: %2.").arg(host, verdict.reason);
}

QString stoppedText(const PageLoad &load)
{
    switch (load.processEnd) {
    case PageLoad::ProcessEnd::ForMessages:
        return tr("This page was stopped because it kept showing messages.");
    case PageLoad::ProcessEnd::Crashed:
        return tr("This page stopped: its process crashed.");
    case PageLoad::ProcessEnd::Killed:
        return tr("This page stopped: its process was ended from outside the program, perhaps "
                  "for lack of memory.");
    case PageLoad::ProcessEnd::Failed:
        // The exit code is told only here; the other endings are worded without it.
        return tr("This page stopped: its process ended with error %1.").arg(load.exitCode);
    case PageLoad::ProcessEnd::Exited:
    case PageLoad::ProcessEnd::None:
        break;
    }
    return tr("This page stopped: its process ended.");
}
} // namespace

bool OutcomeHint::isFilterAddress(const QString &address)
{
    // Both of its addresses begin with the first one.
    return address.contains(LookupAddresses::negFeedbackAddress());
}

QString OutcomeHint::caption(Action action)
{
    switch (action) {
    case Action::UseTodaysPages:
        return tr("Use Today's Pages");
    case Action::OpenInHome:
        return tr("Open in eBay Home");
    case Action::TryAgain:
        return tr("Try Again");
    }
    return {};
}

// Each case sets the text and its own buttons. A break goes on to the shared end, while a return
// skips it, so a case that returns early with a text must set shown itself or the bar stays
// hidden.
OutcomeHint OutcomeHint::of(const PageReading &reading, bool checkOutlasted)
{
    const PageLoad &load = reading.load;
    const PageVerdict &verdict = reading.verdict;
    const bool classic = reading.target.pageSet == PageSet::Classic;
    // Judged by the address asked for, not the one the load ended on: after a redirect to a
    // sign-in or check page, the final address need not be the filter service's any more.
    const bool filterPage = isFilterAddress(load.requestedUrl);
    OutcomeHint hint;
    switch (verdict.outcome) {
    case PageOutcome::AsAsked:
        return hint;
    case PageOutcome::MovedToHome:
        // Trying again is not offered for a classic page the site no longer serves; the button for
        // today's pages may still follow at the end.
        if (classic) {
            hint.text = tr("This site no longer serves the classic page.");
        } else {
            hint.text = tr("The marketplace showed its home page instead of this page.");
            hint.actions << Action::TryAgain;
        }
        break;
    case PageOutcome::SignIn:
        hint.text = filterPage ? tr("%1 wants you to sign in.").arg(filterServiceName())
                               : tr("The marketplace wants you to sign in.");
        // Once signed in there, the tab itself may simply ask again.
        hint.actions << Action::OpenInHome << Action::TryAgain;
        break;
    case PageOutcome::EndedListingsNeedSignIn:
        hint.text = tr("The marketplace shows ended listings only to members who are signed in.");
        hint.actions << Action::OpenInHome << Action::TryAgain;
        break;
    case PageOutcome::BrowserCheck:
        if (!checkOutlasted) {
            // It clears by itself: a button would only make the user reload it, which
            // deepens the check.
            hint.text = filterPage ? tr("%1 is checking this browser; the page follows by "
                                        "itself.")
                                         .arg(filterServiceName())
                                   : tr("The marketplace is checking this browser; the page "
                                        "follows by itself.");
            // The early return also keeps the button for today's pages away while the check may
            // still clear.
            hint.shown = true;
            return hint;
        }
        hint.text =
            filterPage
                ? tr("The check of this browser by %1 has not cleared.").arg(filterServiceName())
                : tr("The marketplace's check of this browser has not cleared.");
        // Trying again is left out here too, since a reload deepens the check.
        hint.actions << Action::OpenInHome;
        break;
    case PageOutcome::Captcha:
        hint.text = filterPage ? tr("%1 asks you to solve the puzzle on this page, then to try "
                                    "again.")
                                     .arg(filterServiceName())
                               : tr("The marketplace asks you to solve the puzzle on this page, "
                                    "then to try again.");
        // The puzzle is on the page in this tab, so the Home tab is not offered.
        hint.actions << Action::TryAgain;
        break;
    case PageOutcome::TurnedAway:
        hint.warning = true;
        hint.text = tr("The marketplace is turning requests away for now. Wait a minute, then "
                       "try again.");
        hint.actions << Action::TryAgain;
        break;
    case PageOutcome::DailyLimit:
        hint.warning = true;
        hint.text = tr("The marketplace's limit of pages for today is reached. Try again "
                       "tomorrow.");
        // Returning here leaves the bar without buttons. Going on to the shared end would offer
        // today's pages for a classic page, though the text says to wait until tomorrow.
        hint.shown = true;
        return hint;
    case PageOutcome::MemberNotFound:
        // The member that page was asked for: the box may hold the next one by now.
        hint.text = reading.target.isEmpty()
                        ? tr("No member with the ID asked for.")
                        : tr("No member with the ID %1.").arg(reading.target.member);
        break;
    case PageOutcome::ServerError:
        hint.warning = true;
        hint.text = tr("The server %1 answered with error %2.").arg(verdict.host, verdict.reason);
        hint.actions << Action::TryAgain;
        break;
    case PageOutcome::NoConnection:
        hint.warning = true;
        hint.text = connectionText(verdict);
        hint.actions << Action::TryAgain;
        break;
    case PageOutcome::PageStopped:
        hint.warning = true;
        hint.text = stoppedText(load);
        hint.actions << Action::TryAgain;
        break;
    }
    // A classic page that did not come as asked, where the site has today's pages too. The
    // filter service's pages are not the marketplace's: today's pages have none of them. No
    // other page set mends a connection or a page's process, nor finds a member that does not
    // exist.
    const bool otherSetHelps = verdict.outcome != PageOutcome::NoConnection &&
                               verdict.outcome != PageOutcome::PageStopped &&
                               verdict.outcome != PageOutcome::MemberNotFound;
    // Added last, so it stands after the outcome's own buttons. Example: a classic page turned
    // away, on a site with a todayHost, gets TryAgain and then UseTodaysPages; the same outcome on
    // today's pages gets TryAgain alone.
    if (classic && otherSetHelps && hasTodaysPages(reading.target.siteKey) && !filterPage)
        hint.actions << Action::UseTodaysPages;
    hint.shown = true;
    return hint;
}
