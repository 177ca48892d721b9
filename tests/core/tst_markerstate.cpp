#include "MarkerState.h"

#include <QTest>

using namespace MarkerState;

// One tab's marker over a sequence of ticks.
class TestMarkerState final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticks_data();
    void ticks();
};

void TestMarkerState::ticks_data()
{
    QTest::addColumn<bool>("blinkBefore");
    QTest::addColumn<QString>("busyTicks"); // one letter per tick: B busy, I idle
    QTest::addColumn<QList<int>>("pictures");
    QTest::addColumn<bool>("blinkAfter");

    QTest::newRow("idle stays untouched") << false << "II" << QList<int>{0, 0} << false;
    QTest::newRow("load lights, blinks and ends grey")
        << false << "BBBBI" << QList<int>{101, 101, 103, 101, 102} << true;
    QTest::newRow("blink phase left true by the last load")
        << true << "BBI" << QList<int>{101, 103, 102} << false;
    QTest::newRow("two loads keep the phase")
        << false << "BBIBB" << QList<int>{101, 101, 102, 101, 103} << false;
}

void TestMarkerState::ticks()
{
    QFETCH(bool, blinkBefore);
    QFETCH(QString, busyTicks);
    QFETCH(QList<int>, pictures);
    QFETCH(bool, blinkAfter);

    Marker marker;
    marker.blink = blinkBefore;
    QList<int> shown;
    for (const QChar tick : busyTicks) {
        const bool busy = tick == QLatin1Char('B');
        const Step step = advance(marker, busy);
        shown.append(step.picture);
        QCOMPARE(marker.loading, busy);
        if (busy)
            QCOMPARE(step.tooltip, Tooltip::Loading);
    }
    QCOMPARE(shown, pictures);
    QCOMPARE(marker.blink, blinkAfter);
}

QTEST_APPLESS_MAIN(TestMarkerState)
#include "tst_markerstate.moc"
