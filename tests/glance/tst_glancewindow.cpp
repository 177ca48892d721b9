/*
 * Checks the table of favorites and its paced check against a temporary member history and a fake
 * browser, so that no real page is loaded. Glance holds these parts: open() builds the window and
 * waits for the history, checkAll() sends the fake browser to a member's page, and answer() ends
 * that page with chosen facts and a chosen load result. Two kinds of time are in play, as the
 * window's clock reads a value that tests move by hand while the pace timer runs in real time.
 * What the window tells its surroundings is recorded in lists for the tests to read.
 */
#include "FakeWebBrowser.h"
#include "FavoritesCheck.h"
#include "GlanceModel.h"
#include "GlanceWindow.h"
#include "MemberHistory.h"

#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <QTimer>

// Favorites at a Glance against a store with lookups and fake pages: what the table shows, and
// a check that reads one member at a time at the written pace and stops at a wall.
class TestGlanceWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableShowsLastFactsAndWhatChanged();
    void tableSortsNumbersAsNumbers();
    void exportsTheFactsAsNumbers();
    void checkReadsOneMemberAfterAnotherAtThePace();
    void wallStopsTheCheckKeepingTheRowsBefore();
    void worseCheckMarksTheRowAndTells_data();
    void worseCheckMarksTheRowAndTells();
    void cancelStopsThePage();
    void oneCheckAtATimeInAllWindows();
};

namespace {
constexpr auto answers = &FakeWebBrowser::answers;
const QString site = QStringLiteral("Ebay");
// Fixed and in UTC, so the exported time reads the same in whatever time zone the test runs.
const QDateTime monday(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);

// Typed values, as the history stores them, in contrast to feedbackPage, which gives text.
MemberFacts facts(qint64 score, double positive, qint64 negatives12)
{
    return {{MemberFact::FeedbackScore, score},
            {MemberFact::PositivePercent, positive},
            {MemberFact::NegativesLast12Months, negatives12}};
}

// Gives text as a page would, so the code under test has to find 98.0 in "Positive Feedback (last
// 12 months): 98.0%" itself.
PageFacts feedbackPage(const char *score, const char *positive, const char *negatives12)
{
    return answers({{"score", score},
                    {"positive", positive},
                    {"negatives12", negatives12},
                    {"since", "Member since: Apr-06-16"}});
}

class Glance
{
public:
    explicit Glance(const QStringList &favorites)
        : history(dir.filePath(QStringLiteral("MemberHistory.sqlite")))
        , m_favorites(favorites)
    {
    }

    // The callbacks hold this object's address, so a Glance must stay where it is once its window
    // is open.
    GlanceWindow &open()
    {
        GlanceWindow::Services services;
        services.favorites = [this] {
            return m_favorites;
        };
        services.history = &history;
        // The parent passed in by the window owns the page; the pointer kept here only lets tests
        // reach it, and stays null until the window asks for a page.
        services.createPage = [this](QWidget *parent) {
            page = new FakeWebBrowser(parent);
            return page;
        };
        // Read at each call, so a test sets the member variable and needs no new window.
        services.tellWhenWorse = [this] {
            return tell;
        };
        services.showInStatusBar = [this](const QString &text) {
            told.append(text);
        };
        services.lookUp = [this](const QString &member) {
            lookedUp.append(member);
        };
        services.clock = [this] {
            return now;
        };
        window =
            std::make_unique<GlanceWindow>(services, site, QStringLiteral("eBay.com"), nullptr);
        settle();
        return *window;
    }
    // The history answers on a thread of its own: waits for what was asked so far.
    void settle()
    {
        // The lookup with limit 0 serves as a marker: once it is finished, those asked before it
        // are done too, and sending the posted events delivers their answers. The second round
        // covers lookups that were asked for in response to the first answers.
        for (int round = 0; round < 2; ++round) {
            history.lookups(QString(), QString(), 0).waitForFinished();
            QCoreApplication::sendPostedEvents();
        }
    }
    // Counts the stored lookups of one member on the eBay.com site; INT_MAX sets no practical
    // limit. result() waits for the history's thread, so no settle() is needed before it.
    qsizetype kept(const QString &member)
    {
        return history.lookups(site, member, INT_MAX).result().newest.size();
    }

    GlanceModel &model() { return *window->model(); }
    QString cell(const QString &member, int column)
    {
        return model().index(model().rowOf(member), column).data().toString();
    }
    // Gives -1 for an unknown heading. Callers check for more than 0, because column 0 holds the
    // member's name.
    int column(const char *heading)
    {
        for (int c = 0; c < model().columnCount(); ++c) {
            if (model().headerData(c, Qt::Horizontal).toString() == QLatin1String(heading))
                return c;
        }
        return -1;
    }
    QString status() { return window->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(); }
    // Ends the page on its way the way load says, with these answers.
    void answer(const PageFacts &facts, PageLoad load = {})
    {
        // Fills in what the caller left open: the address is the one the page was sent to, the
        // final address is the same unless a redirect is given, and a load without an HTTP status
        // counts as successful. A load with a status, such as 403, keeps the ok value it came
        // with.
        load.requestedUrl = page->requestedUrl();
        if (load.finalUrl.isEmpty())
            load.finalUrl = load.requestedUrl;
        if (load.httpStatus == 0)
            load.ok = true;
        // The facts must be in place before the load ends, because that end is what makes the
        // check read them.
        page->setFacts(facts);
        page->finishLoad(load);
    }

    // Must stay declared before history, which is opened on a path inside it. Members are built in
    // this order and destroyed in reverse, so the folder also outlives the database.
    QTemporaryDir dir;
    MemberHistory history;
    FakeWebBrowser *page = nullptr;
    QDateTime now = monday;
    bool tell = false;
    QStringList told;
    QStringList lookedUp;
    // Declared after the history and the recording lists, so the window is destroyed while these
    // still exist.
    std::unique_ptr<GlanceWindow> window;

private:
    QStringList m_favorites;
};
} // namespace

void TestGlanceWindow::tableShowsLastFactsAndWhatChanged()
{
    Glance g({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol"),
              QStringLiteral("Alice"), QStringLiteral("  ")});
    // The table shows the newer of the two lookups, and the changes column compares it with the
    // older one: the score goes from 10 to 12, which is +2.
    g.history.add(site, QStringLiteral("alice"), monday.addDays(-7), facts(10, 99.5, 0));
    g.history.add(site, QStringLiteral("alice"), monday.addDays(-1), facts(12, 98.0, 1));
    MemberFacts topRated = facts(500, 100.0, 0);
    topRated.set(MemberFact::TopRatedSeller, true);
    g.history.add(site, QStringLiteral("bob"), monday.addDays(-2), topRated);
    // Another site's lookups are not this table's.
    g.history.add(QStringLiteral("UK"), QStringLiteral("carol"), monday, facts(7, 90.0, 3));
    g.open();

    // One row per favorite, whatever its case, and none for a blank entry.
    QCOMPARE(g.model().rowCount(), 3);
    const int score = g.column("Feedback score");
    QVERIFY(score > 0);
    QCOMPARE(g.cell(QStringLiteral("alice"), score), QStringLiteral("12"));
    QCOMPARE(g.cell(QStringLiteral("bob"), score), QStringLiteral("500"));
    // The score of 7 belongs to the UK site, so carol has no value here and shows an en dash.
    QCOMPARE(g.cell(QStringLiteral("carol"), score), QString(QChar(0x2013)));
    QCOMPARE(g.cell(QStringLiteral("carol"), g.model().lastReadColumn()), QStringLiteral("never"));
    // The flag the history dialog leaves out has its column here.
    const int topRatedColumn = g.column("Top-rated seller");
    QVERIFY(topRatedColumn > 0);
    QCOMPARE(g.cell(QStringLiteral("bob"), topRatedColumn), QStringLiteral("yes"));
    // Alice's lookups did not contain this flag. That is shown as not read, which is different
    // from "no".
    QCOMPARE(g.cell(QStringLiteral("alice"), topRatedColumn), QString(QChar(0x2013)));

    const QString changes = g.cell(QStringLiteral("alice"), g.model().changesColumn());
    // Each change with its fact's name, as the values stand in other columns.
    QVERIFY2(changes.contains(QStringLiteral("Feedback score \u25B2 +2 since ")),
             qPrintable(changes));
    QVERIFY2(changes.contains(QStringLiteral("Positive \u25BC from 99.5%")), qPrintable(changes));
    // The downward sign means worse and not smaller: the negatives rose from 0 to 1 and still
    // carry it.
    QVERIFY2(changes.contains(QStringLiteral("Negatives (last 12 months) \u25BC from 0")),
             qPrintable(changes));
    // One lookup has nothing to compare with.
    QCOMPARE(g.cell(QStringLiteral("bob"), g.model().changesColumn()), QString());

    // A double click or Enter looks the member up in the main window.
    auto *table = g.window->findChild<QTableView *>(QStringLiteral("glanceTable"));
    table->setFocus();
    // The index comes from the model the view uses, since the view's rows can stand in another
    // order than those of GlanceModel.
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(g.lookedUp, QStringList{QStringLiteral("alice")});
}

void TestGlanceWindow::tableSortsNumbersAsNumbers()
{
    Glance g({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")});
    g.history.add(site, QStringLiteral("alice"), monday, facts(9, 99.5, 0));
    g.history.add(site, QStringLiteral("bob"), monday, facts(1000, 100.0, 0));
    g.open();
    auto *table = g.window->findChild<QTableView *>(QStringLiteral("glanceTable"));
    // Compared as text, 9 would stand above 1000 in descending order; compared as numbers, bob's
    // 1000 comes first.
    table->sortByColumn(g.column("Feedback score"), Qt::DescendingOrder);
    const QAbstractItemModel *shown = table->model();
    QCOMPARE(shown->index(0, 0).data().toString(), QStringLiteral("bob"));
    QCOMPARE(shown->index(1, 0).data().toString(), QStringLiteral("alice"));
    // Not read sorts below every read value.
    QCOMPARE(shown->index(2, 0).data().toString(), QStringLiteral("carol"));
}

void TestGlanceWindow::exportsTheFactsAsNumbers()
{
    Glance g({QStringLiteral("alice"), QStringLiteral("carol")});
    g.history.add(site, QStringLiteral("alice"), monday, facts(2512, 99.5, 3));
    g.open();
    const QList<QByteArray> lines = g.model().toCsv().split('\n');
    QVERIFY2(lines.first().startsWith("Member,Feedback score,"), lines.first().constData());
    // Numbers without group separators or percent signs, the time in ISO form.
    QVERIFY2(lines.at(1).startsWith("alice,2512,99.5,3,"), lines.at(1).constData());
    QVERIFY2(lines.at(1).contains("2026-12-14T09:30:00Z"), lines.at(1).constData());
    // A member without lookups gets empty fields, neither a zero nor the dash the table shows, so
    // a reader of the file cannot take them for values.
    QVERIFY2(lines.at(2).startsWith("carol,,"), lines.at(2).constData());
}

void TestGlanceWindow::checkReadsOneMemberAfterAnotherAtThePace()
{
    Glance g({QStringLiteral("alice"), QStringLiteral("bob")});
    g.open();
    g.window->checkAll();
    // Two members are due, but only the first page is asked for at once.
    QCOMPARE(g.page->navigations().size(), 1);
    QVERIFY2(g.page->requestedUrl().startsWith(QLatin1String("https://www.ebay.com/fdbk/")),
             qPrintable(g.page->requestedUrl()));
    QVERIFY(g.page->requestedUrl().contains(QLatin1String("alice")));

    g.answer(feedbackPage("12", "Positive Feedback (last 12 months): 98.0%", "1"));
    QCOMPARE(g.kept(QStringLiteral("alice")), 1);
    QCOMPARE(g.cell(QStringLiteral("alice"), g.column("Feedback score")), QStringLiteral("12"));
    // The next member waits the written gap after the page before ended.
    QCOMPARE(g.page->navigations().size(), 1);
    const QTimer *pace = g.window->check()->paceTimer();
    QVERIFY(pace->isActive());
    QCOMPARE(pace->interval(), PacedCheck::gapMilliseconds);

    // The window's clock stands still by itself, so it is moved on by the gap, while the timer
    // needs the real wait below. The extra 2000 ms allow for a slow machine.
    g.now = g.now.addMSecs(PacedCheck::gapMilliseconds);
    QTRY_COMPARE_WITH_TIMEOUT(g.page->navigations().size(), 2, PacedCheck::gapMilliseconds + 2000);
    QVERIFY(g.page->requestedUrl().contains(QLatin1String("bob")));
    g.answer(feedbackPage("3", "Positive Feedback (last 12 months): 100%", "0"));

    // No gap follows the last member: the check is over as soon as bob's page has ended.
    QVERIFY(!g.window->check()->isRunning());
    QCOMPARE(g.kept(QStringLiteral("bob")), 1);
    QCOMPARE(g.cell(QStringLiteral("bob"), g.column("Feedback score")), QStringLiteral("3"));
    QVERIFY2(g.status().contains(QLatin1String("Checked 2")), qPrintable(g.status()));
}

void TestGlanceWindow::wallStopsTheCheckKeepingTheRowsBefore()
{
    Glance g({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")});
    g.open();
    // In the table's order: alice, then bob, whose page meets the wall.
    g.window->checkAll();
    g.answer(feedbackPage("12", "Positive Feedback (last 12 months): 98.0%", "1"));
    // Moves the clock on so that bob's page can be asked for; the wait for the timer is still
    // real.
    g.now = g.now.addSecs(10);
    QTRY_COMPARE_WITH_TIMEOUT(g.page->navigations().size(), 2, PacedCheck::gapMilliseconds + 2000);

    // Stands for a refused request: a status of 403, an error title and no facts. Because the
    // status is set, answer() does not turn the load into a success.
    PageLoad wall;
    wall.httpStatus = 403;
    wall.title = QStringLiteral("Error Page | eBay");
    g.answer({}, wall);

    QVERIFY(!g.window->check()->isRunning());
    QVERIFY2(g.status().contains(QLatin1String("bob")), qPrintable(g.status()));
    QVERIFY2(g.status().contains(QLatin1String("turning requests away")), qPrintable(g.status()));
    QCOMPARE(g.kept(QStringLiteral("alice")), 1);
    // The refused page must not be stored, as it would otherwise stand in the history as a lookup
    // of bob. Alice's row, read before it, is kept.
    QCOMPARE(g.kept(QStringLiteral("bob")), 0);
    // Nothing more is asked of the site, not even later.
    QTest::qWait(PacedCheck::gapMilliseconds + 500);
    QCOMPARE(g.page->navigations().size(), 2);
}

void TestGlanceWindow::worseCheckMarksTheRowAndTells_data()
{
    QTest::addColumn<QByteArray>("positive");
    QTest::addColumn<QByteArray>("negatives");
    QTest::addColumn<bool>("worse");

    // The rows are measured against the earlier lookup of 99.5% and 0 negatives that the test
    // stores. Each of the worse rows changes just one of these, so one worse value is enough.
    QTest::newRow("a new negative") << QByteArray("99.5%") << QByteArray("1") << true;
    QTest::newRow("a lower share") << QByteArray("97.0%") << QByteArray("0") << true;
    QTest::newRow("nothing worse") << QByteArray("99.5%") << QByteArray("0") << false;
}

void TestGlanceWindow::worseCheckMarksTheRowAndTells()
{
    QFETCH(QByteArray, positive);
    QFETCH(QByteArray, negatives);
    QFETCH(bool, worse);

    Glance g({QStringLiteral("alice")});
    g.tell = true;
    g.history.add(site, QStringLiteral("alice"), monday.addDays(-1), facts(10, 99.5, 0));
    g.open();
    g.window->checkAll();
    const QByteArray share = "Positive Feedback (last 12 months): " + positive;
    g.answer(feedbackPage("10", share.constData(), negatives.constData()));

    // Alice is the sole favorite, so her row is row 0. The mark must also stay off when nothing
    // got worse.
    QCOMPARE(g.model().isMarkedWorse(0), worse);
    // The test has no desktop notices: the main window's status bar says it.
    QCOMPARE(g.told.size(), worse ? 1 : 0);
    if (worse) {
        QVERIFY2(g.told.first().contains(QLatin1String("alice")), qPrintable(g.told.first()));
        // What got worse is named.
        QVERIFY2(g.told.first().contains(QStringLiteral("\u25BC from ")),
                 qPrintable(g.told.first()));
    }
}

void TestGlanceWindow::cancelStopsThePage()
{
    Glance g({QStringLiteral("alice"), QStringLiteral("bob")});
    g.open();
    g.window->checkAll();
    // Goes through the button and not through the check object, so the wiring between the two is
    // tested as well.
    g.window->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    QVERIFY(!g.window->check()->isRunning());
    // Being the last recorded call, the stop must have reached the browser itself, and nothing was
    // asked of it afterwards.
    QCOMPARE(g.page->calls.last().operation, QStringLiteral("stop"));
    // The page that was on its way counts for nothing.
    g.answer(feedbackPage("12", "Positive Feedback (last 12 months): 98.0%", "1"));
    QCOMPARE(g.kept(QStringLiteral("alice")), 0);
    // Checked after the late page has ended, so that page must not replace the message about the
    // cancelling either.
    QVERIFY2(g.status().contains(QLatin1String("cancelled")), qPrintable(g.status()));
}

void TestGlanceWindow::oneCheckAtATimeInAllWindows()
{
    // The two have separate histories, folders and pages, so the second can be held back only by
    // something that is shared between windows.
    Glance first({QStringLiteral("alice")});
    Glance second({QStringLiteral("bob")});
    first.open();
    second.open();
    first.window->checkAll();
    second.window->checkAll();
    // Two windows must not double the pace the marketplace sees.
    QVERIFY(!second.window->check()->isRunning());
    // The refusal comes before a page is asked for, and the status line tells the user why nothing
    // happens.
    QCOMPARE(second.page->navigations().size(), 0);
    QVERIFY2(second.status().contains(QLatin1String("Another window")),
             qPrintable(second.status()));

    // Alice is the first window's only member, so the end of her page ends its check and makes
    // room for the second window.
    first.answer(feedbackPage("12", "Positive Feedback (last 12 months): 98.0%", "1"));
    QVERIFY(!first.window->check()->isRunning());
    second.window->checkAll();
    QCOMPARE(second.page->navigations().size(), 1);
}

QTEST_MAIN(TestGlanceWindow)
#include "tst_glancewindow.moc"
