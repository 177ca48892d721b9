#include "SiteBackoff.h"

#include <algorithm>
#include <utility>

SiteBackoff::SiteBackoff(Clock clock)
    : m_clock(std::move(clock))
{
}

void SiteBackoff::onPageEnded(const QString &siteKey, PageOutcome outcome)
{
    const QDateTime now = m_clock();
    switch (outcome) {
    case PageOutcome::AsAsked:
        m_waits.remove(siteKey);
        return;
    case PageOutcome::DailyLimit: {
        // Until the start of the next day, as the user's clock has it.
        Wait &wait = m_waits[siteKey];
        const QDateTime local = now.toLocalTime();
        wait.until = QDateTime(local.date().addDays(1), QTime(0, 0));
        wait.reason = Reason::DailyLimit;
        return;
    }
    case PageOutcome::TurnedAway:
    case PageOutcome::BrowserCheck:
    case PageOutcome::Captcha: {
        Wait &wait = m_waits[siteKey];
        if (wait.reason == Reason::DailyLimit && now < wait.until)
            return;
        // The pages of one lookup meet the wall together: only a wall met once the wait has
        // passed makes the next wait longer.
        if (wait.seconds > 0 && now < wait.until)
            return;
        wait.seconds =
            wait.seconds == 0 ? firstWaitSeconds : std::min(2 * wait.seconds, longestWaitSeconds);
        wait.until = now.addSecs(wait.seconds);
        wait.reason = Reason::TurnedAway;
        return;
    }
    default:
        // Sign-in, an unknown member, a server's or the network's fault: no sign of a throttle.
        return;
    }
}

bool SiteBackoff::isWaiting(const QString &siteKey) const
{
    const auto found = m_waits.constFind(siteKey);
    return found != m_waits.constEnd() && m_clock() < found->until;
}

SiteBackoff::Reason SiteBackoff::reason(const QString &siteKey) const
{
    return isWaiting(siteKey) ? m_waits.value(siteKey).reason : Reason::None;
}

QDateTime SiteBackoff::waitsUntil(const QString &siteKey) const
{
    return isWaiting(siteKey) ? m_waits.value(siteKey).until : QDateTime();
}
