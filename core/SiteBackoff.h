#pragma once

#include "PageOutcome.h"

#include <functional>
#include <QDateTime>
#include <QHash>
#include <QString>

// How long the program leaves a site alone on its own after the site turned it away: tight
// reloads deepen the marketplace's throttle. A rate wall, a browser check or a captcha holds
// the site back for two minutes, doubling each time the wall is met again after a wait has
// passed, up to half an hour; the daily limit holds it until the next day. A page of the site
// that comes as asked ends the wait. What the user asks for is not the back-off's to hold.
class SiteBackoff final
{
public:
    using Clock = std::function<QDateTime()>;

    enum class Reason
    {
        None,
        TurnedAway,
        DailyLimit,
    };

    static constexpr int firstWaitSeconds = 2 * 60;
    static constexpr int longestWaitSeconds = 30 * 60;

    explicit SiteBackoff(Clock clock);

    // A page of siteKey ended so.
    void onPageEnded(const QString &siteKey, PageOutcome outcome);

    bool isWaiting(const QString &siteKey) const;
    Reason reason(const QString &siteKey) const;
    // When the site may be asked again on the program's own; null while it may be.
    QDateTime waitsUntil(const QString &siteKey) const;

private:
    struct Wait
    {
        QDateTime until;
        int seconds = 0;
        Reason reason = Reason::None;
    };

    Clock m_clock;
    QHash<QString, Wait> m_waits;
};
