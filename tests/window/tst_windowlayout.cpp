#include "BrowserTab.h"
#include "HintBar.h"
#include "LookupTab.h"
#include "MainWindowFixture.h"
#include "WindowLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStyle>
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
    void pagesFollowTheWindow();
    void hintBarTakesTheTopOfItsPage();
    void layoutRequestsSettle();
};

void TestWindowLayout::geometry_data()
{
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("tabSetWidth");
    QTest::addColumn<int>("tabSetHeight");

    QTest::newRow("worked example") << 9015 << 6465 << 8935 << 5455;
    QTest::newRow("1000 wider") << 10015 << 6465 << 9935 << 5455;
    QTest::newRow("1000 higher") << 9015 << 7465 << 8935 << 6455;
}

void TestWindowLayout::geometry()
{
    QFETCH(int, outerWidth);
    QFETCH(int, clientHeight);
    QFETCH(int, tabSetWidth);
    QFETCH(int, tabSetHeight);

    const ResizeGeometry g = computeResizeGeometry(outerWidth, outerWidth - 120, clientHeight);
    QCOMPARE(g.lineRight, outerWidth - 120);
    QCOMPARE(g.tabSetWidth, tabSetWidth);
    QCOMPARE(g.tabSetHeight, tabSetHeight);
}

void TestWindowLayout::pagesFollowTheWindow()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QLabel *star = window.tabs().tab(BidderTab)->marker();
    const QWidget *home = window.tabs().browser(HomeTab)->widget();
    const QWidget *seller = window.tabs().browser(SellerTab)->widget();

    // Every browser follows, also those of tabs out of sight, and every page starts at the
    // same height: a tab switch moves no page.
    QTRY_COMPARE(home->width(), seller->width());
    for (const BrowserTab *tab : window.tabs())
        QCOMPARE(tab->browser()->widget()->geometry(), seller->geometry());
    const int wideLeft = star->x();
    const int browserWidth = home->width();

    window.resize(1000, 600);
    QTRY_COMPARE(home->width(), browserWidth + 100);
    QCOMPARE(window.tabs().browser(BidderTab)->widget()->width(), browserWidth + 100);
    QCOMPARE(home->height(), seller->height());
    // The marker keeps to the right end of its row.
    QCOMPARE(star->x(), wideLeft + 100);
}

void TestWindowLayout::hintBarTakesTheTopOfItsPage()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.tabs().setCurrentIndex(SellerTab);
    HintBar *bar = window.tabs().lookupTab(SellerTab)->hintBar();
    const QWidget *browser = window.tabs().browser(SellerTab)->widget();
    const QRect page = browser->geometry();

    bar->showHint(QStyle::SP_MessageBoxInformation, QStringLiteral("A hint"), {});
    QTRY_VERIFY(browser->y() > page.y());
    QCOMPARE(bar->geometry().top(), page.top());
    QCOMPARE(bar->width(), page.width());
    QVERIFY(bar->geometry().bottom() < browser->y());
    QCOMPARE(browser->geometry().bottom(), page.bottom());

    bar->hideHint();
    QTRY_COMPARE(browser->geometry(), page);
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
