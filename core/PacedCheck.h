#pragma once

#include "LookupTarget.h"
#include "PageOutcome.h"

#include <optional>
#include <QDateTime>
#include <QStringList>

// The order and pace of a check of several members, one page at a time: each member's page is
// asked for only once the one before has ended and at least the written gap has passed since,
// and the check stops at the first page the marketplace turns away (a rate wall, a browser
// check, a captcha, the day's limit), keeping what was read before it.
class PacedCheck final
{
public:
    // The pace written in docs/marketplace-pages.md.
    static constexpr int gapMilliseconds = 3000;

    enum class State
    {
        Ready,   // the next member may be asked for, at nextAllowedAt()
        Asking,  // a member's page is on its way
        Done,    // every member was asked for
        Stopped, // the marketplace turned a page away
        Cancelled,
    };

    PacedCheck(const QStringList &members, const QString &siteKey);

    State state() const { return m_state; }
    int total() const { return static_cast<int>(m_members.size()); }
    // Members whose page has ended, the one that stopped the check included.
    int ended() const { return m_next; }

    // The earliest moment the next page may be asked for; null before the first.
    QDateTime nextAllowedAt() const { return m_nextAllowedAt; }
    // Milliseconds from now until the next page may be asked for; 0 when it may now.
    qint64 waitFrom(const QDateTime &now) const;

    // The next member's target, on today's pages of the site; the check is Asking from here.
    // None unless the check is Ready.
    std::optional<LookupTarget> ask();
    // The page asked for last ended so, at endedAt.
    void onPageEnded(PageOutcome outcome, const QDateTime &endedAt);
    void cancel();

    // Why the check stopped, and at whom; AsAsked and empty while it has not.
    PageOutcome stoppedBy() const { return m_stoppedBy; }
    QString stoppedAt() const { return m_stoppedAt; }

    // Outcomes after which the marketplace must be left alone.
    static bool stopsTheCheck(PageOutcome outcome);

private:
    QStringList m_members;
    QString m_siteKey;
    int m_next = 0;
    State m_state = State::Ready;
    QDateTime m_nextAllowedAt;
    PageOutcome m_stoppedBy = PageOutcome::AsAsked;
    QString m_stoppedAt;
};
