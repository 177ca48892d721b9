/*
 * Drives SiteBackoff through page outcomes at chosen moments and checks whether a site is waiting,
 * for what reason and until when. Each test owns a variable now that the backoff reads through a
 * lambda, so assigning to it moves the clock and no test has to sleep. The table test replays its
 * events for one site and then probes the edges of the wait; the other two cover the daily limit
 * and the independence of sites.
 */
#include "SiteBackoff.h"

#include <QTest>

// When a site is left alone after it turned the program away, on a clock of the test's own.
class TestSiteBackoff final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitAfterWhatTheSiteSaid_data();
    void waitAfterWhatTheSiteSaid();
    void dailyLimitHoldsUntilTomorrow();
    void sitesWaitEachOnTheirOwn();
};

namespace {
const QDateTime start(QDate(2027, 1, 4), QTime(10, 0), Qt::LocalTime);

struct Event
{
    // Counted from start, not from the event before; the rows list events in rising order, so the
    // clock never runs backwards.
    int second;
    PageOutcome outcome;
};
} // namespace

// QTest carries column values in QVariant, so this list type must be known as a metatype before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(QList<Event>)

void TestSiteBackoff::waitAfterWhatTheSiteSaid_data()
{
    QTest::addColumn<QList<Event>>("events");
    // Seconds after the start until which the site waits, after the last event; -1: no wait.
    QTest::addColumn<int>("waitsUntil");

    using O = PageOutcome;
    QTest::newRow("nothing met") << QList<Event>{} << -1;
    QTest::newRow("a page as asked") << QList<Event>{{0, O::AsAsked}} << -1;
    QTest::newRow("rate wall: two minutes") << QList<Event>{{0, O::TurnedAway}} << 120;
    QTest::newRow("browser check") << QList<Event>{{0, O::BrowserCheck}} << 120;
    QTest::newRow("captcha") << QList<Event>{{0, O::Captcha}} << 120;
    // The four pages of one lookup meet it together: one wait, not four doublings.
    QTest::newRow("walls within the wait")
        << QList<Event>{{0, O::TurnedAway}, {1, O::TurnedAway}, {60, O::BrowserCheck}} << 120;
    // Second 130 lies past the first wait's end at 120, so this wall counts as a new one: 240
    // seconds from 130 end at 370.
    QTest::newRow("met again after the wait: doubled")
        << QList<Event>{{0, O::TurnedAway}, {130, O::TurnedAway}} << 130 + 240;
    // Each wall falls after the previous wait: they last 120, 240, 480 and 960 seconds, and the
    // fifth is held to 1800 instead of 1920. The last two stay at 1800, so the wall at 6000 ends
    // at 7800.
    QTest::newRow("doubling stops at half an hour")
        << QList<Event>{{0, O::TurnedAway},    {200, O::TurnedAway},  {500, O::TurnedAway},
                        {1000, O::TurnedAway}, {2000, O::TurnedAway}, {4000, O::TurnedAway},
                        {6000, O::TurnedAway}}
        << 6000 + 1800;
    QTest::newRow("a page as asked ends the wait")
        << QList<Event>{{0, O::TurnedAway}, {30, O::AsAsked}} << -1;
    // The second wait is over at 370, so the good page at 400 has no running wait to end. What it
    // clears is the doubling: the wall at 500 waits 120 seconds, not 480.
    QTest::newRow("and the next wall starts short again") << QList<Event>{{0, O::TurnedAway},
                                                                          {130, O::TurnedAway},
                                                                          {400, O::AsAsked},
                                                                          {500, O::TurnedAway}}
                                                          << 500 + 120;
    QTest::newRow("other endings are no throttle") << QList<Event>{{0, O::SignIn},
                                                                   {1, O::MemberNotFound},
                                                                   {2, O::ServerError},
                                                                   {3, O::NoConnection}}
                                                   << -1;
    QTest::newRow("they do not end a wait either")
        << QList<Event>{{0, O::TurnedAway}, {10, O::ServerError}} << 120;
}

void TestSiteBackoff::waitAfterWhatTheSiteSaid()
{
    QFETCH(QList<Event>, events);
    QFETCH(int, waitsUntil);
    QDateTime now = start;
    // The lambda holds a reference, so now is declared first and outlives the backoff.
    SiteBackoff backoff([&now] { return now; });
    const QString site = QStringLiteral("Ebay");
    for (const Event &event : events) {
        now = start.addSecs(event.second);
        backoff.onPageEnded(site, event.outcome);
    }
    if (waitsUntil < 0) {
        QVERIFY(!backoff.isWaiting(site));
        QCOMPARE(backoff.reason(site), SiteBackoff::Reason::None);
        return;
    }
    QVERIFY(backoff.isWaiting(site));
    // Browser checks and captchas are expected to report this same reason, not one of their own.
    QCOMPARE(backoff.reason(site), SiteBackoff::Reason::TurnedAway);
    QCOMPARE(backoff.waitsUntil(site), start.addSecs(waitsUntil));
    // The end is exclusive: with 120 expected, second 119 still waits and second 120 does not.
    now = start.addSecs(waitsUntil - 1);
    QVERIFY(backoff.isWaiting(site));
    // It passes by itself.
    now = start.addSecs(waitsUntil);
    QVERIFY(!backoff.isWaiting(site));
    QVERIFY(backoff.waitsUntil(site).isNull());
}

void TestSiteBackoff::dailyLimitHoldsUntilTomorrow()
{
    QDateTime now = start;
    SiteBackoff backoff([&now] { return now; });
    const QString site = QStringLiteral("Germany");
    backoff.onPageEnded(site, PageOutcome::DailyLimit);
    QCOMPARE(backoff.reason(site), SiteBackoff::Reason::DailyLimit);
    const QDateTime midnight(QDate(2027, 1, 5), QTime(0, 0), Qt::LocalTime);
    QCOMPARE(backoff.waitsUntil(site), midnight);
    // A wall meanwhile does not shorten it.
    now = start.addSecs(3600);
    // By itself this wall at 11:00 would wait only until 11:02; the later end has to stand.
    backoff.onPageEnded(site, PageOutcome::TurnedAway);
    QCOMPARE(backoff.waitsUntil(site), midnight);
    now = midnight.addSecs(-1);
    QVERIFY(backoff.isWaiting(site));
    now = midnight;
    QVERIFY(!backoff.isWaiting(site));
}

void TestSiteBackoff::sitesWaitEachOnTheirOwn()
{
    QDateTime now = start;
    SiteBackoff backoff([&now] { return now; });
    backoff.onPageEnded(QStringLiteral("UK"), PageOutcome::TurnedAway);
    QVERIFY(backoff.isWaiting(QStringLiteral("UK")));
    QVERIFY(!backoff.isWaiting(QStringLiteral("France")));
    backoff.onPageEnded(QStringLiteral("France"), PageOutcome::AsAsked);
    QVERIFY(backoff.isWaiting(QStringLiteral("UK")));
}

QTEST_MAIN(TestSiteBackoff)
#include "tst_sitebackoff.moc"
