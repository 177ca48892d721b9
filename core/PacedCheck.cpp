/*
 * Steps through a list of members as a small state machine: ask moves Ready to Asking, and
 * onPageEnded moves on to Ready, Done or Stopped. It runs no timer, and ask does not look at the
 * clock, so the caller must let waitFrom run down first.
 */
#include "PacedCheck.h"

// An empty list starts as Done, so ask never indexes into it.
PacedCheck::PacedCheck(const QStringList &members, const QString &siteKey)
    : m_members(members)
    , m_siteKey(siteKey)
    , m_state(members.isEmpty() ? State::Done : State::Ready)
{
}

qint64 PacedCheck::waitFrom(const QDateTime &now) const
{
    if (m_nextAllowedAt.isNull())
        return 0;
    return std::max<qint64>(0, now.msecsTo(m_nextAllowedAt));
}

std::optional<LookupTarget> PacedCheck::ask()
{
    if (m_state != State::Ready)
        return std::nullopt;
    m_state = State::Asking;
    return LookupTarget{m_members.at(m_next), m_siteKey, PageSet::Today};
}

void PacedCheck::onPageEnded(PageOutcome outcome, const QDateTime &endedAt)
{
    // A page that ends after cancel is ignored and cannot revive the check.
    if (m_state != State::Asking)
        return;
    const QString member = m_members.at(m_next);
    ++m_next;
    // The gap runs from the page's end: one second after it, waitFrom gives 2000.
    m_nextAllowedAt = endedAt.addMSecs(gapMilliseconds);
    if (stopsTheCheck(outcome)) {
        m_state = State::Stopped;
        m_stoppedBy = outcome;
        m_stoppedAt = member;
        return;
    }
    m_state = m_next < total() ? State::Ready : State::Done;
}

void PacedCheck::cancel()
{
    if (m_state == State::Ready || m_state == State::Asking)
        m_state = State::Cancelled;
}

bool PacedCheck::stopsTheCheck(PageOutcome outcome)
{
    switch (outcome) {
    case PageOutcome::TurnedAway:
    case PageOutcome::BrowserCheck:
    case PageOutcome::Captcha:
    case PageOutcome::DailyLimit:
        return true;
    case PageOutcome::AsAsked:
    case PageOutcome::MovedToHome:
    case PageOutcome::SignIn:
    case PageOutcome::EndedListingsNeedSignIn:
    case PageOutcome::MemberNotFound:
    case PageOutcome::ServerError:
    case PageOutcome::NoConnection:
    case PageOutcome::PageStopped:
        break;
    }
    return false;
}
