#include "PageHints.h"

#include "BrowserTab.h"
#include "HintBar.h"
#include "LookupAddresses.h"
#include "LookupPages.h"
#include "Sites.h"
#include "SiteSelection.h"
#include "WebBrowser.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QUrl>

namespace {
bool isFilterAddress(const QString &address)
{
    // Both of its addresses begin with the first one.
    return address.contains(LookupAddresses::negFeedbackAddress());
}

bool hasTodaysPages(const QString &siteKey)
{
    const int index = Sites::indexByKey(siteKey);
    return index >= 0 && !Sites::all().at(index).todayHost.isEmpty();
}
} // namespace

PageHints::PageHints(const TabList &tabs, LookupPages &pages, SiteSelection &sites, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_pages(pages)
    , m_sites(sites)
{
    for (int index = 0; index < HomeTab; ++index) {
        const BrowserTab *tab = m_tabs.tab(index);
        connect(tab->browser(), &WebBrowser::pageLoaded, this,
                [this, index](const PageLoad &load) { onPageLoaded(index, load); });
        connect(tab->hintBar(), &HintBar::actionTriggered, this,
                [this, index](int action) { onAction(index, action); });
    }
}

void PageHints::onPageLoaded(int tabIndex, const PageLoad &load)
{
    // No page of the marketplace's came, or a local one: the load alone tells what happened.
    if (load.netError != 0 || QUrl(load.finalUrl).isLocalFile()) {
        showVerdict(tabIndex, load, PageOutcomes::classify(load));
        return;
    }
    // The answer is dropped when the tab loads another page meanwhile; that page's end follows.
    m_tabs.tab(tabIndex)->browser()->readFacts(
        PageOutcomes::factsToRead(), this, [this, tabIndex, load](const PageFacts &facts) {
            showVerdict(tabIndex, load, PageOutcomes::classify(load, facts));
        });
}

void PageHints::showVerdict(int tabIndex, const PageLoad &load, const PageVerdict &verdict)
{
    const auto at = static_cast<size_t>(tabIndex);
    BrowserTab *tab = m_tabs.tab(tabIndex);
    tab->setOutcome(load, verdict);
    HintBar *bar = tab->hintBar();
    QList<Action> actions;
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    QString text;
    switch (verdict.outcome) {
    case PageOutcome::AsAsked:
        m_actions[at].clear();
        bar->hideHint();
        return;
    case PageOutcome::MovedToHome:
        if (m_sites.pageSet() == PageSet::Classic)
            text = tr("This site no longer serves the classic page.");
        else {
            text = tr("The marketplace showed its home page instead of this page.");
            actions << Action::TryAgain;
        }
        break;
    case PageOutcome::SignIn:
        text = isFilterAddress(load.requestedUrl)
                   ? tr("%1 wants you to sign in.").arg(filterServiceName())
                   : tr("The marketplace wants you to sign in.");
        // Once signed in there, the tab itself may simply ask again.
        actions << Action::OpenInHome << Action::TryAgain;
        break;
    case PageOutcome::EndedListingsNeedSignIn:
        text = tr("The marketplace shows ended listings only to members who are signed in.");
        actions << Action::OpenInHome << Action::TryAgain;
        break;
    case PageOutcome::SecurityCheck:
        text = isFilterAddress(load.requestedUrl)
                   ? tr("%1 wants you to confirm you are a person.").arg(filterServiceName())
                   : tr("The marketplace wants you to confirm you are a person.");
        actions << Action::OpenInHome << Action::TryAgain;
        break;
    case PageOutcome::TurnedAway:
        icon = QStyle::SP_MessageBoxWarning;
        text = tr("The marketplace is turning requests away for now. Wait a minute, then try "
                  "again.");
        actions << Action::TryAgain;
        break;
    case PageOutcome::MemberNotFound: {
        // The member that page was asked for: the box may hold the next one by now.
        const QString userId = m_pages.askedUserId(tabIndex);
        text = userId.isEmpty() ? tr("No member with the ID asked for.")
                                : tr("No member with the ID %1.").arg(userId);
        break;
    }
    case PageOutcome::ServerError:
        icon = QStyle::SP_MessageBoxWarning;
        text = tr("The server %1 answered with error %2.").arg(verdict.host, verdict.reason);
        actions << Action::TryAgain;
        break;
    case PageOutcome::NoConnection:
        icon = QStyle::SP_MessageBoxWarning;
        text = connectionText(verdict);
        actions << Action::TryAgain;
        break;
    }
    if (offersTodaysPages(load, verdict.outcome))
        actions << Action::UseTodaysPages;
    m_actions[at] = actions;
    QStringList actionTexts;
    for (Action action : actions) {
        switch (action) {
        case Action::UseTodaysPages:
            actionTexts << tr("Use Today's Pages");
            break;
        case Action::OpenInHome:
            actionTexts << tr("Open in eBay Home");
            break;
        case Action::TryAgain:
            actionTexts << tr("Try Again");
            break;
        case Action::None:
            break;
        }
    }
    bar->showHint(icon, text, actionTexts);
}

QString PageHints::filterServiceName() const
{
    // The name its credit link shows on the feedback tabs.
    return m_tabs.tab(FeedbackTab)->options().creditLink->text();
}

QString PageHints::connectionText(const PageVerdict &verdict)
{
    const QString &host = verdict.host;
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
    return tr("Could not connect to %1: %2.").arg(host, verdict.reason);
}

bool PageHints::offersTodaysPages(const PageLoad &load, PageOutcome outcome) const
{
    // The filter service's pages are not the marketplace's: today's pages have none of them.
    return outcome != PageOutcome::AsAsked && m_sites.pageSet() == PageSet::Classic &&
           hasTodaysPages(m_sites.siteKey()) && !isFilterAddress(load.requestedUrl);
}

void PageHints::onAction(int tabIndex, int actionIndex)
{
    const auto at = static_cast<size_t>(tabIndex);
    switch (m_actions[at].value(actionIndex, Action::None)) {
    case Action::UseTodaysPages:
        // Reloads the open lookup pages in the new set; their own loads update the bars.
        m_sites.setPageSet(PageSet::Today);
        break;
    case Action::OpenInHome:
        m_tabs.setCurrentIndex(HomeTab);
        // The filter service answers its form post in place: a plain load would show its form.
        if (isFilterAddress(m_tabs.tab(tabIndex)->lastLoad().finalUrl))
            m_pages.repostFilterPage(tabIndex, HomeTab);
        else
            m_sites.navigateHome(m_tabs.tab(tabIndex)->lastLoad().finalUrl);
        break;
    case Action::TryAgain:
        tryAgain(tabIndex);
        break;
    case Action::None:
        break;
    }
}

void PageHints::tryAgain(int tabIndex)
{
    const PageLoad &load = m_tabs.tab(tabIndex)->lastLoad();
    // The filter service's pages are form posts: a plain load would only show its form.
    if (isFilterAddress(load.requestedUrl))
        m_pages.repostFilterPage(tabIndex, tabIndex);
    else if (!load.requestedUrl.isEmpty())
        m_tabs.tab(tabIndex)->browser()->navigate(load.requestedUrl);
    else
        m_tabs.tab(tabIndex)->browser()->refresh();
}
