#include "PacedCheck.h"

#include <QTest>

// A check of several members: one page at a time, the written gap after each, and a stop at
// the first page the marketplace turns away.
class TestPacedCheck final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asksOneMemberAtATimeAtTheWrittenPace();
    void stopsAtTheFirstTurnedAwayPage_data();
    void stopsAtTheFirstTurnedAwayPage();
    void cancelAsksNoMore();
    void nothingToCheck();
};

namespace {
const QDateTime start(QDate(2027, 1, 4), QTime(10, 0), Qt::UTC);
}

void TestPacedCheck::asksOneMemberAtATimeAtTheWrittenPace()
{
    PacedCheck check({QStringLiteral("alice"), QStringLiteral("bob")}, QStringLiteral("UK"));
    QCOMPARE(check.waitFrom(start), 0);

    const std::optional<LookupTarget> first = check.ask();
    QVERIFY(first);
    QCOMPARE(first->member, QStringLiteral("alice"));
    QCOMPARE(first->siteKey, QStringLiteral("UK"));
    QCOMPARE(first->pageSet, PageSet::Today);
    // One page at a time: the next waits for this one to end.
    QVERIFY(!check.ask());

    // The gap counts from the end of the page, however long it took.
    const QDateTime ended = start.addSecs(20);
    check.onPageEnded(PageOutcome::AsAsked, ended);
    QCOMPARE(check.state(), PacedCheck::State::Ready);
    QCOMPARE(check.ended(), 1);
    QCOMPARE(check.waitFrom(ended), PacedCheck::gapMilliseconds);
    QCOMPARE(check.waitFrom(ended.addMSecs(1000)), PacedCheck::gapMilliseconds - 1000);
    QCOMPARE(check.waitFrom(ended.addSecs(10)), 0);

    // A member that does not exist or a page that failed is one row "not read"; the check goes on.
    QCOMPARE(check.ask()->member, QStringLiteral("bob"));
    check.onPageEnded(PageOutcome::NoConnection, ended.addSecs(5));
    QCOMPARE(check.state(), PacedCheck::State::Done);
    QCOMPARE(check.ended(), 2);
    QVERIFY(!check.ask());
}

void TestPacedCheck::stopsAtTheFirstTurnedAwayPage_data()
{
    QTest::addColumn<PageOutcome>("outcome");
    QTest::addColumn<bool>("stops");

    QTest::newRow("rate wall") << PageOutcome::TurnedAway << true;
    QTest::newRow("browser check") << PageOutcome::BrowserCheck << true;
    QTest::newRow("captcha") << PageOutcome::Captcha << true;
    QTest::newRow("daily limit") << PageOutcome::DailyLimit << true;
    QTest::newRow("as asked") << PageOutcome::AsAsked << false;
    QTest::newRow("member not found") << PageOutcome::MemberNotFound << false;
    QTest::newRow("sign-in") << PageOutcome::SignIn << false;
    QTest::newRow("server error") << PageOutcome::ServerError << false;
    QTest::newRow("page's process ended") << PageOutcome::PageStopped << false;
}

void TestPacedCheck::stopsAtTheFirstTurnedAwayPage()
{
    QFETCH(PageOutcome, outcome);
    QFETCH(bool, stops);

    PacedCheck check({QStringLiteral("alice"), QStringLiteral("walled"), QStringLiteral("carol")},
                     QStringLiteral("US"));
    check.ask();
    check.onPageEnded(PageOutcome::AsAsked, start);
    check.ask();
    check.onPageEnded(outcome, start.addSecs(5));

    QCOMPARE(check.ended(), 2);
    QCOMPARE(check.state() == PacedCheck::State::Stopped, stops);
    QCOMPARE(check.stoppedAt(), stops ? QStringLiteral("walled") : QString());
    QCOMPARE(check.stoppedBy(), stops ? outcome : PageOutcome::AsAsked);
    QCOMPARE(static_cast<bool>(check.ask()), !stops);
}

void TestPacedCheck::cancelAsksNoMore()
{
    PacedCheck check({QStringLiteral("alice"), QStringLiteral("bob")}, QStringLiteral("US"));
    check.ask();
    check.cancel();
    QCOMPARE(check.state(), PacedCheck::State::Cancelled);
    // The page that was on its way when the user cancelled changes nothing.
    check.onPageEnded(PageOutcome::AsAsked, start);
    QCOMPARE(check.ended(), 0);
    QVERIFY(!check.ask());
}

void TestPacedCheck::nothingToCheck()
{
    PacedCheck check({}, QStringLiteral("US"));
    QCOMPARE(check.state(), PacedCheck::State::Done);
    QVERIFY(!check.ask());
}

QTEST_GUILESS_MAIN(TestPacedCheck)
#include "tst_pacedcheck.moc"
