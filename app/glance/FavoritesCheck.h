#pragma once

#include "PacedCheck.h"
#include "PageReading.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTimer;
class WebBrowser;

// Reads members' feedback profiles on today's pages of a site, one member at a time in a page
// the user does not see, by the same reader as a lookup tab. The next member is asked for only
// the written gap after the page before ended, and the check stops at the first page the
// marketplace turns away.
class FavoritesCheck final : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // page: shares the lookup tabs' web profile, so a signed-in user stays signed in.
    FavoritesCheck(WebBrowser *page, Clock clock, QObject *parent = nullptr);

    void start(const QStringList &members, const QString &siteKey);
    // Stops at once: the page on its way is stopped, and nothing more is asked for.
    void cancel();
    bool isRunning() const;
    // The check of another window is running: the program checks one member at a time in all.
    bool anotherIsRunning() const;

    // Waits out the gap before the next member.
    const QTimer *paceTimer() const { return m_pace; }

Q_SIGNALS:
    void progressed(int ended, int total);
    // A member's page ended, read; one per member asked for, the one that stopped the check
    // included.
    void memberRead(const QString &member, const PageReading &reading);
    // Done, Stopped (at stoppedAt, by stoppedBy) or Cancelled.
    void ended(PacedCheck::State state, const QString &stoppedAt, PageOutcome stoppedBy);

private:
    void askNext();
    void onPageLoaded(const PageLoad &load);
    void onRead(const PageReading &reading);

    WebBrowser *m_page;
    Clock m_clock;
    QTimer *m_pace;
    std::optional<PacedCheck> m_check;
    LookupTarget m_asked;
    // The check that runs, in whichever window.
    static QPointer<FavoritesCheck> s_running;
};
