#include "MemberFactChanges.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

using MemberFactChanges::Change;
using MemberFactChanges::Direction;

class TestMemberFactChanges final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void changesInWords_data();
    void changesInWords();
    void namedWhereSeveralStandTogether_data();
    void namedWhereSeveralStandTogether();
    void earlierTheSameDayByTheHour_data();
    void earlierTheSameDayByTheHour();
};

void TestMemberFactChanges::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

namespace {
MemberFacts facts(std::optional<qint64> score, std::optional<double> positive,
                  std::optional<qint64> negatives12, std::optional<qint64> negatives1 = {},
                  std::optional<qint64> items = {})
{
    const auto orNull = [](const auto &value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    };
    return {{MemberFact::FeedbackScore, orNull(score)},
            {MemberFact::PositivePercent, orNull(positive)},
            {MemberFact::NegativesLast12Months, orNull(negatives12)},
            {MemberFact::NegativesLastMonth, orNull(negatives1)},
            {MemberFact::ItemsForSale, orNull(items)}};
}
} // namespace

void TestMemberFactChanges::changesInWords_data()
{
    QTest::addColumn<MemberFacts>("before");
    QTest::addColumn<MemberFacts>("now");
    QTest::addColumn<QStringList>("expected"); // each "better: ", "worse: " or "" and its text

    QTest::newRow("nothing changed")
        << facts(2512, 99.5, 1) << facts(2512, 99.5, 1) << QStringList();
    QTest::newRow("score up, with the date of the lookup before")
        << facts(2509, 99.5, 1) << facts(2512, 99.5, 1)
        << QStringList{QStringLiteral("better: +3 since 12 Dec")};
    QTest::newRow("score down, thousands")
        << facts(3512, {}, {}) << facts(1500, {}, {})
        << QStringList{QStringLiteral("worse: \u22122,012 since 12 Dec")};
    QTest::newRow("a new negative lowers the share")
        << facts(40, 99.5, 1, 0) << facts(40, 99.1, 2, 1)
        << QStringList{QStringLiteral("worse: from 99.5%"), QStringLiteral("worse: from 1"),
                       QStringLiteral("worse: from 0")};
    QTest::newRow("negatives drop out of the periods, the share grows")
        << facts(40, 97.0, 2, 1) << facts(40, 98.0, 1, 0)
        << QStringList{QStringLiteral("better: from 97.0%"), QStringLiteral("better: from 2"),
                       QStringLiteral("better: from 1")};
    QTest::newRow("a share the same to one decimal")
        << facts(40, 98.0, 2) << facts(40, 98.04, 1)
        << QStringList{QStringLiteral("better: from 2")};
    QTest::newRow("items for sale, up and down, are neither")
        << facts({}, {}, {}, {}, 1200) << facts({}, {}, {}, {}, 15)
        << QStringList{QStringLiteral("from 1,200")};
    QTest::newRow("read only now, or only before: no change")
        << facts({}, 99.0, {}, {}, 3) << facts(10, {}, 2, {}, {}) << QStringList();
}

void TestMemberFactChanges::changesInWords()
{
    QFETCH(MemberFacts, before);
    QFETCH(MemberFacts, now);
    QFETCH(QStringList, expected);
    const QDateTime lookedUp(QDate(2026, 12, 12), QTime(12, 0));
    QStringList got;
    for (const Change &change : MemberFactChanges::since(before, lookedUp, now)) {
        const QString direction = change.direction == Direction::Better  ? "better: "
                                  : change.direction == Direction::Worse ? "worse: "
                                                                         : "";
        got << direction + change.text;
    }
    QCOMPARE(got, expected);
}

void TestMemberFactChanges::namedWhereSeveralStandTogether_data()
{
    QTest::addColumn<MemberFacts>("before");
    QTest::addColumn<MemberFacts>("now");
    QTest::addColumn<QString>("expected");

    QTest::newRow("better") << facts(10, {}, {}) << facts(13, {}, {})
                            << QStringLiteral("Feedback score \u25B2 +3 since 12 Dec");
    QTest::newRow("worse") << facts({}, 99.5, {}) << facts({}, 99.1, {})
                           << QStringLiteral("Positive \u25BC from 99.5%");
    QTest::newRow("neither") << facts({}, {}, {}, {}, 10) << facts({}, {}, {}, {}, 12)
                             << QStringLiteral("Items for sale from 10");
}

void TestMemberFactChanges::namedWhereSeveralStandTogether()
{
    QFETCH(MemberFacts, before);
    QFETCH(MemberFacts, now);
    QFETCH(QString, expected);
    const QList<Change> changes =
        MemberFactChanges::since(before, QDateTime(QDate(2026, 12, 12), QTime(12, 0)), now);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(MemberFactChanges::namedText(changes.first()), expected);
}

void TestMemberFactChanges::earlierTheSameDayByTheHour_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");

    const QDateTime before(QDate(2026, 12, 12), QTime(9, 30));
    QTest::newRow("the same day") << before.addSecs(3600) << "+3 since 09:30";
    QTest::newRow("the next day") << before.addDays(1) << "+3 since 12 Dec";
    QTest::newRow("a year on, the same day of the year") << before.addYears(1) << "+3 since 12 Dec";
    QTest::newRow("not given") << QDateTime() << "+3 since 12 Dec";
}

void TestMemberFactChanges::earlierTheSameDayByTheHour()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    // A locale whose short time has seconds: the card names the hour and minute only.
    const QLocale kept;
    QLocale::setDefault(QLocale::c());
    const auto restore = qScopeGuard([&kept] { QLocale::setDefault(kept); });
    const QDateTime before(QDate(2026, 12, 12), QTime(9, 30));
    const QList<Change> changes =
        MemberFactChanges::since(facts(10, {}, {}), before, facts(13, {}, {}), now);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().text, expected);
}

QTEST_APPLESS_MAIN(TestMemberFactChanges)
#include "tst_memberfactchanges.moc"
