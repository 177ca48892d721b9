#include "BrowserTab.h"
#include "MainWindowFixture.h"
#include "WindowLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {
// Counts the layout requests that reach one widget.
class LayoutRequestCounter final : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The sizes that follow the window, in twips, and their effect on the real controls.
class TestWindowLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometry_data();
    void geometry();
    void markersKeepTheirLastWidePosition();
    void layoutRequestsSettle();
};

void TestWindowLayout::geometry_data()
{
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("tabSetWidth");
    QTest::addColumn<int>("tabSetHeight");
    QTest::addColumn<int>("browserWidth");
    QTest::addColumn<int>("browserHeight");
    QTest::addColumn<bool>("moveMarkers");
    QTest::addColumn<int>("markerLeft");

    QTest::newRow("worked example") << 9015 << 6465 << 8935 << 5455 << 8735 << 4655 << true << 8435;
    QTest::newRow("1000 wider") << 10015 << 6465 << 9935 << 5455 << 9735 << 4655 << true << 9435;
    QTest::newRow("exactly 9000 keeps markers")
        << 9000 << 6465 << 8920 << 5455 << 8720 << 4655 << false << 8420;
}

void TestWindowLayout::geometry()
{
    QFETCH(int, outerWidth);
    QFETCH(int, clientHeight);
    QFETCH(int, tabSetWidth);
    QFETCH(int, tabSetHeight);
    QFETCH(int, browserWidth);
    QFETCH(int, browserHeight);
    QFETCH(bool, moveMarkers);
    QFETCH(int, markerLeft);

    const ResizeGeometry g = computeResizeGeometry(outerWidth, outerWidth - 120, clientHeight);
    QCOMPARE(g.lineRight, outerWidth - 120);
    QCOMPARE(g.tabSetWidth, tabSetWidth);
    QCOMPARE(g.tabSetHeight, tabSetHeight);
    QCOMPARE(g.browserWidth, browserWidth);
    QCOMPARE(g.browserHeight, browserHeight);
    QCOMPARE(g.moveMarkers, moveMarkers);
    if (moveMarkers)
        QCOMPARE(g.markerLeft, markerLeft);
}

void TestWindowLayout::markersKeepTheirLastWidePosition()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QLabel *star = window.tabs().tab(BidderTab)->marker();

    // Every browser follows, also those of tabs out of sight.
    QTRY_COMPARE(window.tabs().browser(HomeTab)->widget()->width(),
                 window.tabs().browser(SellerTab)->widget()->width());
    const int wideLeft = star->x();
    const int browserWidth = window.tabs().browser(HomeTab)->widget()->width();

    window.resize(1000, 500);
    QTRY_COMPARE(window.tabs().browser(HomeTab)->widget()->width(), browserWidth + 100);
    QCOMPARE(star->x(), wideLeft + 100);

    // Narrower than 9000 twips (600 pixels): the markers stay where they were. The window's
    // own minimum keeps it wider on most desktops; the rule is the layout's all the same.
    const int lastLeft = star->x();
    window.setMinimumSize(0, 0);
    window.resize(500, 500);
    QTRY_VERIFY(window.tabs().browser(SellerTab)->widget()->width() < browserWidth);
    QCOMPARE(star->x(), lastLeft);
}

void TestWindowLayout::layoutRequestsSettle()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LayoutRequestCounter counter;
    window.centralWidget()->installEventFilter(&counter);

    // Each fit moves the toolbars, which ask for a layout again; answering that echo kept the
    // main thread busy for good while the window was open.
    QCoreApplication::postEvent(window.centralWidget(), new QEvent(QEvent::LayoutRequest));
    for (int round = 0; round < 40; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY2(counter.count < 5, qPrintable(QString::number(counter.count)));

    // A text that grows is still given its room.
    window.topBand().refreshStateLabel->setText(
        QStringLiteral("A refresh period with a much longer name"));
    QTRY_VERIFY(window.topBand().refreshStateLabel->width() >=
                window.topBand().refreshStateLabel->sizeHint().width());
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
