/*
 * Checks how a member's kept lookups are presented: as table rows, as two chart series, as a
 * heading and as CSV text. Small helpers turn a day and some facts into a MemberLookup, and
 * addHistories() pairs each history with the cells and point counts expected of it, so the table
 * test and the chart test run over the same data. The tests reach the dialog's widgets and series
 * by object name, so those names are part of what the dialog has to keep. Expected texts depend on
 * the default locale, which has to be set before any of them is built.
 */
#include "CsvExport.h"
#include "MemberFactTable.h"
#include "MemberHistoryDialog.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

// QTest::addColumn() and QFETCH need a metatype for the column's type. QList of MemberLookup gets
// its own from that of its element, while MemberLookups is itself a column in
// longHistoryShowsOnlyTheNewest_data().
Q_DECLARE_METATYPE(MemberLookup)
Q_DECLARE_METATYPE(MemberLookups)

// The history window on histories of its own: the table, the chart and forgetting.
class TestMemberHistoryDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tableShowsEachLookupNewestFirst_data();
    void tableShowsEachLookupNewestFirst();
    void chartDrawsOnlyWhatWasRead_data();
    void chartDrawsOnlyWhatWasRead();
    void forgetAsksFirst_data();
    void forgetAsksFirst();
    void fitsASmallScreenWithTheTableFocused();
    void longHistoryShowsOnlyTheNewest_data();
    void longHistoryShowsOnlyTheNewest();
    void opensWideEnoughForItsColumns();
    void exportsTheLookupsAsNumbers();
};

namespace {
// Each row's cells by column heading; a column a row does not name shows "not read".
using Rows = QList<QHash<QString, QString>>;

// An en dash, the text of a cell whose fact was not read. A read value of zero must never look
// like this.
const QString notRead = QString(QChar(0x2013));
const QString lookedUpColumn = QStringLiteral("Looked up");

// A score or share that is missing is passed on as an invalid QVariant, not as 0, which keeps "not
// read" apart from a count of zero.
MemberFacts facts(std::optional<qint64> score, std::optional<double> positive)
{
    // Generic because the two optionals hold different types, qint64 and double, and each value
    // must keep its own type in the variant.
    const auto orNull = [](const auto &value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    };
    return {{MemberFact::FeedbackScore, orNull(score)},
            {MemberFact::PositivePercent, orNull(positive)}};
}

// Lookups made here differ in time only by the day of one month, so the greater day is the newer
// lookup. The day must exist in December, 1 to 31, or the date is invalid.
MemberLookup lookup(int day, const MemberFacts &facts)
{
    return {QDateTime(QDate(2026, 12, day), QTime(9, 30)), facts};
}

// The expected text of the time column for lookup(day). Date and time here must stay the same as
// in lookup(), or the first cell of each expected row stops matching.
QString lookedUp(int day)
{
    return QLocale().toString(QDateTime(QDate(2026, 12, day), QTime(9, 30)), QLocale::ShortFormat);
}

// Goes from the heading shown in the table back to its descriptor, comparing translated texts
// because that is what the header holds. Descriptors without a history heading are passed over,
// and a heading that matches none counts as text.
bool isNumberColumn(const QString &heading)
{
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all()) {
        if (descriptor.historyHeading &&
            MemberFactTable::translated(descriptor.historyHeading) == heading)
            return descriptor.kind == MemberFactTable::Kind::Count ||
                   descriptor.kind == MemberFactTable::Kind::Percent;
    }
    return false;
}

// Searches all descendants and gives null if no table has this object name. It also works on a
// dialog that was never shown.
QTableWidget *tableOf(const QWidget &dialog)
{
    return dialog.findChild<QTableWidget *>(QStringLiteral("historyTable"));
}

QChartView *chartOf(const QWidget &dialog)
{
    return dialog.findChild<QChartView *>(QStringLiteral("historyChart"));
}

// Series are not widgets, so they are looked for in the chart's own list. Null means either that
// no series has the name or that the one found is not a line series.
QLineSeries *seriesOf(const QChartView *view, const QString &name)
{
    const QList<QAbstractSeries *> series = view->chart()->series();
    for (QAbstractSeries *each : series) {
        if (each->objectName() == name)
            return qobject_cast<QLineSeries *>(each);
    }
    return nullptr;
}

// Every history with what the table and the chart must show of it.
void addHistories()
{
    // Each row below must stream its values in the order of these columns. The lookups are listed
    // oldest first, as the dialog takes them, and the expected rows newest first, as it shows
    // them.
    QTest::addColumn<QList<MemberLookup>>("lookups");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("scorePoints");
    QTest::addColumn<int>("positivePoints");

    // The one history with every column filled, so that each format is seen once: 12345 becomes
    // 12,345, the share gets a percent sign and the date 2009-01-12 becomes 1/12/09.
    MemberFacts full = facts(12345, 99.5);
    full.set(MemberFact::NegativesLast12Months, 2);
    // Zero was read from the page, so its cell must show 0 and not the dash.
    full.set(MemberFact::NegativesLastMonth, 0);
    full.set(MemberFact::ItemsForSale, 1500);
    full.set(MemberFact::MemberSince, QDate(2009, 1, 12));
    full.set(MemberFact::Country, QStringLiteral("United States"));
    QTest::newRow("one lookup") << QList<MemberLookup>{lookup(12, full)}
                                << Rows{{{lookedUpColumn, lookedUp(12)},
                                         {"Feedback score", "12,345"},
                                         {"Positive", "99.5%"},
                                         {"Negatives (last 12 months)", "2"},
                                         {"Negatives (last month)", "0"},
                                         {"Items for sale", "1,500"},
                                         {"Member since", "1/12/09"},
                                         {"Country", "United States"}}}
                                << 1 << 1;

    // Shares are shown with one decimal, so 98.74 becomes 98.7% and a whole 98 becomes 98.0%. The
    // score passes from 999 to 1,000, where the group separator first appears.
    QTest::newRow("score and share change")
        << QList<MemberLookup>{lookup(1, facts(998, 98)), lookup(5, facts(999, 98.74)),
                               lookup(9, facts(1000, 100))}
        << Rows{{{lookedUpColumn, lookedUp(9)},
                 {"Feedback score", "1,000"},
                 {"Positive", "100.0%"}},
                {{lookedUpColumn, lookedUp(5)}, {"Feedback score", "999"}, {"Positive", "98.7%"}},
                {{lookedUpColumn, lookedUp(1)}, {"Feedback score", "998"}, {"Positive", "98.0%"}}}
        << 3 << 3;

    // The gaps fall on different lookups: day 4 has no share and day 3 no score. Each series
    // leaves out only its own gap, so the scores of days 2 and 4 and the shares of days 2 and 3
    // make two points each.
    MemberFacts noShare = facts(40, std::nullopt);
    noShare.set(MemberFact::Country, QStringLiteral("Germany"));
    MemberFacts noScore = facts(std::nullopt, 97.2);
    noScore.set(MemberFact::ItemsForSale, 0);
    QTest::newRow("some facts not read")
        << QList<MemberLookup>{lookup(2, facts(38, 96.8)), lookup(3, noScore), lookup(4, noShare)}
        << Rows{{{lookedUpColumn, lookedUp(4)}, {"Feedback score", "40"}, {"Country", "Germany"}},
                {{lookedUpColumn, lookedUp(3)}, {"Positive", "97.2%"}, {"Items for sale", "0"}},
                {{lookedUpColumn, lookedUp(2)}, {"Feedback score", "38"}, {"Positive", "96.8%"}}}
        << 2 << 2;

    // Two equal shares make a flat line, so the value axis gets no range from the data and still
    // has to enclose the points. The empty score series must not keep the chart from being shown.
    QTest::newRow("the same share, no score")
        << QList<MemberLookup>{lookup(6, facts(std::nullopt, 100)),
                               lookup(7, facts(std::nullopt, 100))}
        << Rows{{{lookedUpColumn, lookedUp(7)}, {"Positive", "100.0%"}},
                {{lookedUpColumn, lookedUp(6)}, {"Positive", "100.0%"}}}
        << 0 << 2;

    MemberFacts onlyCountry;
    onlyCountry.set(MemberFact::Country, QStringLiteral("France"));
    // A date no rule read is shown as the site wrote it.
    onlyCountry.set(MemberFact::MemberSince, QStringLiteral("06/04/16"));
    // The empty facts of day 11 still get a row, with a dash everywhere but in the time column. As
    // neither series has a point, the chart must give way to the label that says so.
    QTest::newRow("no score or share read")
        << QList<MemberLookup>{lookup(10, onlyCountry), lookup(11, MemberFacts())}
        << Rows{{{lookedUpColumn, lookedUp(11)}},
                {{lookedUpColumn, lookedUp(10)},
                 {"Country", "France"},
                 {"Member since", "06/04/16"}}}
        << 0 << 0;

    // With no lookups the dialog must still open with its title, its heading and all its columns,
    // over a table without rows.
    QTest::newRow("nothing kept") << QList<MemberLookup>() << Rows() << 0 << 0;
}

} // namespace

void TestMemberHistoryDialog::initTestCase()
{
    // Texts such as 12,345 and 1/12/09 would otherwise change with the machine's settings. Qt Test
    // runs this slot before the data functions, which already format dates through lookedUp().
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMemberHistoryDialog::tableShowsEachLookupNewestFirst_data()
{
    addHistories();
}

// Looks up each expected text by the column's heading instead of its number, so columns may be
// reordered without touching the data.
void TestMemberHistoryDialog::tableShowsEachLookupNewestFirst()
{
    QFETCH(QList<MemberLookup>, lookups);
    QFETCH(Rows, rows);

    // The member's name contains tags on purpose. Title and heading must hold it character for
    // character, neither stripped nor escaped.
    const MemberHistoryDialog dialog(QStringLiteral("seller<b>1</b>"), QStringLiteral("eBay UK"),
                                     lookups);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("History of seller<b>1</b>"));
    const QString heading = dialog.findChild<QLabel *>(QStringLiteral("headingLabel"))->text();
    QVERIFY2(heading.contains(QStringLiteral("seller<b>1</b>")), qPrintable(heading));
    QVERIFY2(heading.contains(QStringLiteral("eBay UK")), qPrintable(heading));

    const QTableWidget *table = tableOf(dialog);
    QCOMPARE(table->rowCount(), rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString heading = table->horizontalHeaderItem(column)->text();
            const QTableWidgetItem *item = table->item(row, column);
            // A column the expected row does not name falls back to the dash, so a fact that
            // appears where none was read fails here.
            QCOMPARE(item->text(), rows.at(row).value(heading, notRead));
            QVERIFY(!(item->flags() & Qt::ItemIsEditable));
            if (item->text() == notRead)
                QCOMPARE(item->toolTip(), QStringLiteral("not read"));
            // Counts and shares stand right, texts and the time of the lookup left.
            QCOMPARE(bool(item->textAlignment() & Qt::AlignRight), isNumberColumn(heading));
        }
    }
    // Every fact the history keeps has its column, named as the table names it.
    QStringList headings;
    for (int column = 0; column < table->columnCount(); ++column)
        headings << table->horizontalHeaderItem(column)->text();
    // The loop over the cells sees only columns that exist and would not notice a missing one, so
    // the headings are also checked from the side of the descriptors. A descriptor without a
    // history heading has no column to look for.
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all()) {
        if (descriptor.historyHeading)
            QVERIFY2(headings.contains(MemberFactTable::translated(descriptor.historyHeading)),
                     descriptor.historyHeading);
    }
    // Each heading says what its column holds in a tooltip.
    for (int column = 0; column < table->columnCount(); ++column)
        QVERIFY(!table->horizontalHeaderItem(column)->toolTip().isEmpty());
}

void TestMemberHistoryDialog::chartDrawsOnlyWhatWasRead_data()
{
    addHistories();
}

void TestMemberHistoryDialog::chartDrawsOnlyWhatWasRead()
{
    QFETCH(QList<MemberLookup>, lookups);
    QFETCH(int, scorePoints);
    QFETCH(int, positivePoints);

    MemberHistoryDialog dialog(QStringLiteral("seller1"), QStringLiteral("eBay UK"), lookups);
    // isVisible() is false for every child of a window that is not shown, so the checks of the
    // chart and its label need this first.
    dialog.show();
    const QChartView *view = chartOf(dialog);
    QLineSeries *score = seriesOf(view, QStringLiteral("scoreSeries"));
    QLineSeries *positive = seriesOf(view, QStringLiteral("positiveSeries"));
    // Both series must exist even for an empty history: facts not read mean fewer points, not a
    // missing series.
    QVERIFY(score && positive);
    QCOMPARE(score->count(), scorePoints);
    QCOMPARE(positive->count(), positivePoints);
    // A single point in either series is enough for the chart. Chart and label are never visible
    // together, and one of them always is.
    const bool drawn = scorePoints + positivePoints > 0;
    QCOMPARE(view->isVisible(), drawn);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("noChartLabel"))->isVisible(), !drawn);

    // No point on an axis' edge, also for a single lookup or unchanged values; only a share
    // of 100 % stands on the top of its axis, which ends there.
    for (QLineSeries *series : {score, positive}) {
        // The casts below count on the time axis coming first and the value axis second; in any
        // other order they give null and the check fails. The axes must be attached to an empty
        // series too.
        const QList<QAbstractAxis *> axes = series->attachedAxes();
        QCOMPARE(axes.size(), 2);
        const auto *time = qobject_cast<const QDateTimeAxis *>(axes.at(0));
        const auto *value = qobject_cast<const QValueAxis *>(axes.at(1));
        QVERIFY(time && value);
        for (const QPointF &point : series->points()) {
            // The x of a point is the time of its lookup in milliseconds since the epoch, so the
            // ends of the axis are converted to the same unit before they are compared.
            QVERIFY(time->min().toMSecsSinceEpoch() < point.x());
            QVERIFY(point.x() < time->max().toMSecsSinceEpoch());
            if (series == positive)
                QVERIFY(value->max() <= 100);
            // For a share of 100 on an axis ending at 100, the test y < max is false and only this
            // flag lets the point pass. A share of 99.5 on an axis ending at 99.5 would still
            // fail, as would a score on the top of its axis.
            const bool onTop = series == positive && point.y() == 100 && value->max() == 100;
            QVERIFY2(value->min() < point.y() && (point.y() < value->max() || onTop),
                     qPrintable(QStringLiteral("%1 outside %2..%3")
                                    .arg(point.y())
                                    .arg(value->min())
                                    .arg(value->max())));
        }
    }
}

void TestMemberHistoryDialog::forgetAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Runs the whole path of the forget button, from the click through the question to the signal and
// the closing of the dialog, once for each answer.
void TestMemberHistoryDialog::forgetAsksFirst()
{
    QFETCH(bool, yes);

    MemberHistoryDialog dialog(QStringLiteral("seller1"), QStringLiteral("eBay UK"),
                               {lookup(12, facts(5, 100))});
    QStringList questions;
    QWidget *askedOver = nullptr;
    // Stands in for the question to the user: it records the text and the window it was asked over
    // and returns the row's answer at once, so the click below does not wait for anybody.
    dialog.setConfirmation([&](QWidget *parent, const QString &question) {
        askedOver = parent;
        questions.append(question);
        return yes;
    });
    const QSignalSpy forgotten(&dialog, &MemberHistoryDialog::forgetRequested);
    dialog.show();

    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("forgetButton")),
                      Qt::LeftButton);

    // Comparing the whole list also makes sure that the question is asked exactly once. It names
    // every site, although the dialog was opened for one.
    QCOMPARE(questions,
             QStringList{QStringLiteral("Forget every lookup of seller1 on every site?")});
    QCOMPARE(askedOver, &dialog);
    // A yes sends the signal once and closes the dialog as accepted. A no sends nothing and leaves
    // it open.
    QCOMPARE(forgotten.size(), yes ? 1 : 0);
    QCOMPARE(dialog.isVisible(), !yes);
    if (yes)
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestMemberHistoryDialog::fitsASmallScreenWithTheTableFocused()
{
    QList<MemberLookup> lookups;
    for (int day = 1; day <= 28; ++day)
        lookups.append(lookup(day, facts(100 + day, 99)));
    MemberHistoryDialog dialog(QStringLiteral("seller1"), QStringLiteral("eBay UK"), lookups);

    // 1280x800 at twice the scale, less a panel.
    const QSize smallScreen(640, 370);
    // Half of 1280x800 is 640x400, and the panel takes 30 of the height. The minimum size hint is
    // what counts, since it tells how far the window can shrink, whatever size it opens with.
    QVERIFY2(dialog.minimumSizeHint().width() <= smallScreen.width() &&
                 dialog.minimumSizeHint().height() <= smallScreen.height(),
             qPrintable(QStringLiteral("%1x%2")
                            .arg(dialog.minimumSizeHint().width())
                            .arg(dialog.minimumSizeHint().height())));
    dialog.show();
    // Qt reports a focus widget only while one of the application's windows is active, so asking
    // earlier could give null.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), tableOf(dialog));
}

void TestMemberHistoryDialog::longHistoryShowsOnlyTheNewest_data()
{
    QTest::addColumn<MemberLookups>("kept");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("heading");

    // A lookup a minute, the score counting them.
    const auto minutes = [](int from, int count) {
        // The number of the minute is both the time offset and the score: minutes(199997, 3) gives
        // the scores 199997, 199998 and 199999, oldest first.
        QList<MemberLookup> lookups;
        const QDateTime first(QDate(2026, 12, 1), QTime(9, 0));
        for (int minute = from; minute < from + count; ++minute)
            lookups.append({first.addSecs(60 * minute), {{MemberFact::FeedbackScore, minute}}});
        return lookups;
    };
    // The field first is left unset here, so the date in the heading has to come from the oldest
    // lookup handed over. Of the scores 0 to 1499, the table keeps 500 to 1499.
    MemberLookups all;
    all.newest = minutes(0, 1500);
    all.total = 1500;
    QTest::newRow("given all of them")
        << all << 1000
        << QStringLiteral("seller1 on eBay UK: looked up 1,500 times since 12/1/26. Only the "
                          "newest 1,000 are shown.");

    // Only three of the 200,000 lookups are handed over, so the heading has to use total and
    // first. The oldest of the three is almost 139 days later than first and would give a wrong
    // date.
    MemberLookups newest;
    newest.newest = minutes(199997, 3);
    newest.total = 200000;
    newest.first = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    QTest::newRow("given the newest, as the store reads them")
        << newest << 3
        << QStringLiteral("seller1 on eBay UK: looked up 200,000 times since 12/1/26. Only the "
                          "newest 3 are shown.");
}

void TestMemberHistoryDialog::longHistoryShowsOnlyTheNewest()
{
    QFETCH(MemberLookups, kept);
    QFETCH(int, rows);
    QFETCH(QString, heading);

    const MemberHistoryDialog dialog(QStringLiteral("seller1"), QStringLiteral("eBay UK"), kept);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("headingLabel"))->text(), heading);
    const QTableWidget *table = tableOf(dialog);
    QCOMPARE(table->rowCount(), rows);
    // Newest first, down to the oldest shown.
    const qint64 newestScore = *kept.newest.last().facts.count(MemberFact::FeedbackScore);
    QCOMPARE(table->item(0, 1)->text(), QLocale().toString(newestScore));
    QCOMPARE(table->item(rows - 1, 1)->text(), QLocale().toString(newestScore - rows + 1));
    // The chart is held to the same limit as the table, not to the number of lookups handed over.
    QCOMPARE(seriesOf(chartOf(dialog), QStringLiteral("scoreSeries"))->count(), rows);
}

void TestMemberHistoryDialog::opensWideEnoughForItsColumns()
{
    // Long values in every column make the table wide enough for the test to mean something; the
    // check against 640 below makes sure of that.
    MemberFacts full = facts(1234567, 99.5);
    full.set(MemberFact::NegativesLast12Months, 1234);
    full.set(MemberFact::NegativesLastMonth, 12);
    full.set(MemberFact::ItemsForSale, 123456);
    full.set(MemberFact::MemberSince, QDate(2009, 12, 28));
    full.set(MemberFact::Country, QStringLiteral("United Kingdom of Great Britain"));
    MemberHistoryDialog dialog(QStringLiteral("seller1"), QStringLiteral("eBay UK"),
                               {lookup(12, full), lookup(13, full)});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QTableWidget *table = tableOf(dialog);
    const QRect screen = dialog.screen()->availableGeometry();
    int columns = 0;
    for (int column = 0; column < table->columnCount(); ++column)
        columns += table->columnWidth(column);
    QVERIFY2(columns > 640, "the columns fit a narrow dialog: no test of its width");
    // A dialog that reaches nine tenths of the screen's width may have run out of room, and then
    // its table may scroll. On a screen 1920 wide the check applies below 1727, the 1 allowing for
    // rounding.
    if (dialog.width() < screen.width() * 0.9 - 1) {
        // Every column whole, none cut by the table's edge.
        QVERIFY2(
            table->horizontalScrollBar()->maximum() == 0,
            qPrintable(QStringLiteral("%1 of %2").arg(table->viewport()->width()).arg(columns)));
    }
    QVERIFY(dialog.width() <= screen.width());
}

void TestMemberHistoryDialog::exportsTheLookupsAsNumbers()
{
    MemberFacts full = facts(2512, 99.5);
    full.set(MemberFact::MemberSince, QDate(2016, 4, 6));
    full.set(MemberFact::Country, QStringLiteral("Paris, France"));
    // The times are in UTC, so the expected texts ending in Z do not depend on the machine's time
    // zone.
    const QByteArray csv = MemberFactTable::lookupsCsv(
        {{QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC), facts(2500, std::nullopt)},
         {QDateTime(QDate(2026, 12, 2), QTime(9, 0), Qt::UTC), full}});
    const QList<QByteArray> lines = csv.split('\n');
    QVERIFY2(lines.at(0).startsWith("Looked up,Feedback score,Positive,"), lines.at(0).constData());
    // Oldest first; a fact not read is an empty field, never a zero.
    QVERIFY2(lines.at(1).startsWith("2026-12-01T09:00:00Z,2500,,"), lines.at(1).constData());
    // No group separators or percent signs, the date in ISO form, a comma quoted.
    QVERIFY2(lines.at(2).startsWith("2026-12-02T09:00:00Z,2512,99.5,"), lines.at(2).constData());
    // The quotes keep the comma in the country from splitting the field in two. The comma after
    // them shows that the row goes on behind the country.
    QVERIFY2(lines.at(2).contains(",2016-04-06,\"Paris, France\","), lines.at(2).constData());

    // Saved whole: the file holds exactly the table.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.csv"));
    // saveCsv() returns the error as text, so an empty string means that the file was written.
    QCOMPARE(saveCsv(path, csv), QString());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so line ends are compared byte for byte as well.
    QCOMPARE(saved.readAll(), csv);
    // A folder that is not there is told, not passed over.
    QVERIFY(!saveCsv(dir.filePath(QStringLiteral("gone/history.csv")), csv).isEmpty());

    const MemberHistoryDialog dialog(QStringLiteral("seller1"), QStringLiteral("eBay UK"),
                                     QList<MemberLookup>{lookup(1, full)});
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("exportButton"))->isEnabled());
}

// Supplies main() with its application object. The moc file is included after it because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMemberHistoryDialog)
#include "tst_memberhistorydialog.moc"
