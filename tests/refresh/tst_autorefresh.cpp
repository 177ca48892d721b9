#include "AutoRefresh.h"
#include "MainWindowFixture.h"
#include "ModalAnswerer.h"
#include "StatusPanels.h"
#include "WindowParts.h"

#include <memory>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>

// Choosing a period from the three places, the warning, and the ticks that reload pages.
class TestAutoRefresh final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverIsAlreadyChosenButPopupOffApplies();
    void warningOnlyForTheFirstChoice_data();
    void warningOnlyForTheFirstChoice();
    void tickReloadsSellerBidderAndHome();
    void longPeriodCountsMinuteTicks();
    void placesStayInStep();
    void waitsWhileTheSiteTurnsItAway_data();
    void waitsWhileTheSiteTurnsItAway();

private:
    static AutoRefresh &autoRefresh(MainWindow &window)
    {
        return *window.findChild<AutoRefresh *>();
    }
    static QAction *refreshButton(MainWindow &window)
    {
        return window.topBand().mainToolbar->findChild<QAction *>(QStringLiteral("Refresh"));
    }
};

namespace {
enum Row
{
    Off = 0,
    TenSeconds = 1,
    FiveMinutes = 4,
    FifteenMinutes = 5,
    OneHour = 7,
};

// Answers the warning, ticking its box or not. It watches until it goes.
std::unique_ptr<ModalAnswerer> answerWarning(bool doNotRemind)
{
    auto answerer = std::make_unique<ModalAnswerer>([doNotRemind](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("FWarnAboutRefresh"));
        QCOMPARE(modal->windowTitle(), QStringLiteral("About Lookwell Auto-Refresh"));
        if (doNotRemind)
            modal->findChild<QCheckBox *>(QStringLiteral("chkDoNotWarnAgain"))->setChecked(true);
        ModalAnswerer::clickButton(modal, QStringLiteral("OKButton"));
    });
    answerer->arm();
    return answerer;
}
// A window of a user who turned the warning off earlier, its pages loaded.
MainWindow &createWarned(MainWindowFixture &f)
{
    f.settings->write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"),
                      QStringLiteral("Y"));
    MainWindow &window = f.create();
    f.finishAllLoads();
    f.clearCalls();
    return window;
}
} // namespace

void TestAutoRefresh::neverIsAlreadyChosenButPopupOffApplies()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    const MainMenuActions &m = window.menus();
    const auto warning = answerWarning(false);

    m.optionsRefreshItems[Off]->trigger();
    QVERIFY(!warning->answered());
    QVERIFY(m.optionsRefreshItems[Off]->isChecked());

    m.autoRefreshItems[Off]->trigger();
    QVERIFY(warning->answered());
    QVERIFY(m.optionsRefreshItems[Off]->isChecked());
    QVERIFY(m.autoRefreshItems[Off]->isChecked());
    QCOMPARE(window.topBand().refreshStateLabel->text(), QStringLiteral("OFF"));
    QVERIFY(!part<AutoRefresh>(window).timer()->isActive());
}

void TestAutoRefresh::warningOnlyForTheFirstChoice_data()
{
    QTest::addColumn<QString>("storedSetting");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<QString>("settingAfter");

    QTest::newRow("first run, box left") << "" << false << true << "";
    QTest::newRow("first run, box ticked") << "" << true << true << "Y";
    QTest::newRow("turned off earlier") << "Y" << false << false << "Y";
    QTest::newRow("only exactly Y counts") << "y" << false << true << "y";
}

void TestAutoRefresh::warningOnlyForTheFirstChoice()
{
    QFETCH(QString, storedSetting);
    QFETCH(bool, tick);
    QFETCH(bool, warned);
    QFETCH(QString, settingAfter);

    MainWindowFixture f;
    f.settings->write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"), storedSetting);
    MainWindow &window = f.create();
    window.show();
    const MainMenuActions &m = window.menus();

    auto first = answerWarning(tick);
    m.optionsRefreshItems[TenSeconds]->trigger();
    QCOMPARE(first->answered(), warned);
    first.reset();
    QCOMPARE(f.settings->read(QStringLiteral("Main"), QStringLiteral("RefreshWarning")),
             settingAfter);

    const auto second = answerWarning(false);
    m.autoRefreshItems[OneHour]->trigger();
    QVERIFY(!second->answered());
    QVERIFY(m.optionsRefreshItems[OneHour]->isChecked());
}

void TestAutoRefresh::tickReloadsSellerBidderAndHome()
{
    MainWindowFixture f;
    MainWindow &window = createWarned(f);

    window.menus().optionsRefreshItems[TenSeconds]->trigger();
    QVERIFY(part<AutoRefresh>(window).timer()->isActive());
    QCOMPARE(part<AutoRefresh>(window).timer()->interval(), 10000);
    autoRefresh(window).onRefreshTick();
    for (int tab : {SellerTab, BidderTab, HomeTab}) {
        QCOMPARE(f.browser(tab)->calls.size(), 1);
        QCOMPARE(f.browser(tab)->calls.constFirst().operation, QStringLiteral("refresh"));
    }
    QVERIFY(f.browser(FeedbackTab)->calls.isEmpty());
    QVERIFY(f.browser(FeedbackLeftTab)->calls.isEmpty());
    QCOMPARE(refreshButton(window)->text(), QStringLiteral("10 Secs. "));
    QCOMPARE(findPart<StatusPanels>(window)->panelText(2),
             QStringLiteral("Refreshing Every 10 Seconds      "));

    window.menus().autoRefreshItems[Off]->trigger();
    QVERIFY(!part<AutoRefresh>(window).timer()->isActive());
    QCOMPARE(refreshButton(window)->text(), QStringLiteral("Refresh  "));
    QCOMPARE(findPart<StatusPanels>(window)->panelText(2), QString());
    QCOMPARE(window.topBand().refreshStateLabel->text(), QStringLiteral("OFF"));
}

void TestAutoRefresh::longPeriodCountsMinuteTicks()
{
    MainWindowFixture f;
    MainWindow &window = createWarned(f);
    AutoRefresh &refresh = autoRefresh(window);

    window.menus().optionsRefreshItems[FifteenMinutes]->trigger();
    QCOMPARE(part<AutoRefresh>(window).timer()->interval(), 60000);
    for (int tick = 1; tick <= 14; ++tick)
        refresh.onRefreshTick();
    QVERIFY(f.browser(SellerTab)->calls.isEmpty());
    refresh.onRefreshTick();
    QCOMPARE(f.browser(SellerTab)->calls.size(), 1);

    // The count survives a new choice: ten ticks into the hour, five minutes are overdue.
    window.menus().optionsRefreshItems[OneHour]->trigger();
    for (int tick = 1; tick <= 10; ++tick)
        refresh.onRefreshTick();
    QCOMPARE(f.browser(SellerTab)->calls.size(), 1);
    window.menus().optionsRefreshItems[FiveMinutes]->trigger();
    refresh.onRefreshTick();
    QCOMPARE(f.browser(SellerTab)->calls.size(), 2);
    QCOMPARE(refresh.ticksSinceRefresh(), 0);
}

void TestAutoRefresh::placesStayInStep()
{
    MainWindowFixture f;
    MainWindow &window = createWarned(f);

    // From the toolbar's drop-down: both menus move, the caption follows.
    QMenu *dropDown = refreshButton(window)->menu();
    QAction *hourly = nullptr;
    for (QAction *item : dropDown->actions()) {
        if (item->objectName() == QLatin1String("1Hour"))
            hourly = item;
    }
    QVERIFY(hourly);
    hourly->trigger();
    QVERIFY(window.menus().optionsRefreshItems[OneHour]->isChecked());
    QVERIFY(window.menus().autoRefreshItems[OneHour]->isChecked());
    QVERIFY(!window.menus().optionsRefreshItems[Off]->isChecked());
    QCOMPARE(refreshButton(window)->text(), QStringLiteral("Hourly  "));
    QCOMPARE(findPart<StatusPanels>(window)->panelText(2),
             QStringLiteral("Refreshing Every Hour      "));
    QCOMPARE(window.topBand().refreshStateLabel->text(), QStringLiteral("Every Hour"));

    // The same period again from the Options menu changes nothing, the mark stays.
    refreshButton(window)->setText(QStringLiteral("changed"));
    window.menus().optionsRefreshItems[OneHour]->trigger();
    QVERIFY(window.menus().optionsRefreshItems[OneHour]->isChecked());
    QCOMPARE(refreshButton(window)->text(), QStringLiteral("changed"));
}

void TestAutoRefresh::waitsWhileTheSiteTurnsItAway_data()
{
    QTest::addColumn<QString>("finalUrl");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("waitSeconds");
    QTest::newRow("rate wall") << "https://www.ebay.com/sch/i.html?_ssn=bob"
                               << "Error Page | eBay" << 403
                               << "paused: the marketplace is turning requests away" << 120;
    QTest::newRow("browser check that stays")
        << "https://www.ebay.com/splashui/challenge?ap=1"
        << "Pardon Our Interruption..." << 0 << "paused: the marketplace is turning requests away"
        << 120;
    QTest::newRow("daily limit") << "https://pages.ebay.com/limitexceeded.html"
                                 << "Daily limit exceeded" << 0
                                 << "paused: the marketplace's limit for today is reached"
                                 << 24 * 3600;
}

void TestAutoRefresh::waitsWhileTheSiteTurnsItAway()
{
    QFETCH(QString, finalUrl);
    QFETCH(QString, title);
    QFETCH(int, status);
    QFETCH(QString, label);
    QFETCH(int, waitSeconds);

    MainWindowFixture f;
    MainWindow &window = createWarned(f);
    QDateTime now(QDate(2027, 1, 4), QTime(0, 30), Qt::LocalTime);
    part<AutoRefresh>(window).setClock([&now] { return now; });
    window.menus().optionsPagesToday->trigger();
    f.lookUp({QStringLiteral("bob")});
    f.finishAllLoads();
    // Pages that end before a period is chosen leave the label as it was.
    QCOMPARE(window.topBand().refreshStateLabel->text(), QStringLiteral("OFF"));
    window.menus().optionsRefreshItems[TenSeconds]->trigger();
    f.clearCalls();

    // The seller search meets the wall.
    PageLoad load;
    load.requestedUrl = f.browser(SellerTab)->locationUrl();
    load.finalUrl = finalUrl;
    load.title = title;
    load.httpStatus = status;
    load.ok = status == 0;
    f.browser(SellerTab)->finishLoad(load);
    QCOMPARE(window.topBand().refreshStateLabel->text(), label);
    QVERIFY2(findPart<StatusPanels>(window)->panelText(2).startsWith(
                 QStringLiteral("Auto-refresh waits until")),
             qPrintable(findPart<StatusPanels>(window)->panelText(2)));

    // Three ticks of ten seconds ask for nothing, on any tab.
    for (int tick = 0; tick < 3; ++tick) {
        now = now.addSecs(10);
        part<AutoRefresh>(window).onRefreshTick();
    }
    for (int tab = 0; tab < TabCount; ++tab)
        QVERIFY2(f.browser(tab)->calls.isEmpty(), qPrintable(QString::number(tab)));

    // The user's own Refresh goes.
    window.menus().navigateRefreshAll->trigger();
    QVERIFY(!f.browser(SellerTab)->calls.isEmpty());
    f.clearCalls();

    // Once the wait has passed, the next tick asks again, and the label says so.
    now = now.addSecs(waitSeconds);
    part<AutoRefresh>(window).onRefreshTick();
    for (int tab : {SellerTab, BidderTab, HomeTab})
        QCOMPARE(f.browser(tab)->calls.size(), 1);
    QCOMPARE(window.topBand().refreshStateLabel->text(), QStringLiteral("Every 10 Seconds"));
}

QTEST_MAIN(TestAutoRefresh)
#include "tst_autorefresh.moc"
