/*
 * Drives a favorites check from the glance window of a main window that both tests share, then
 * compares three results of it: the status label, the cells of the model and the entries in the
 * member history. Each test replaces the favorites, opens the glance window, starts the check and
 * waits in the event loop until it no longer runs. The history lives in a temporary folder and is
 * not emptied between tests, so each test uses member names of its own for its entry counts to
 * start at zero.
 */
#include "EventLoopWait.h"
#include "Favorites.h"
#include "FavoritesCheck.h"
#include "FavoritesStorage.h"
#include "GlanceCommands.h"
#include "GlanceModel.h"
#include "GlanceWindow.h"
#include "MainWindow.h"
#include "MemberHistory.h"
#include "SandboxedMainWindow.h"
#include "WindowParts.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <climits>

// Favorites at a Glance on the real web engine against today's pages of the sandbox: a check
// reads each favorite's feedback profile one after the other, keeps each in the history, and
// stops at the sandbox's rate wall with the rows before it kept.
class TestGlanceEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void checkAllReadsEachFavoriteInTurn();
    void wallInTheMiddleStopsTheCheck();

private:
    GlanceWindow *openGlance(const QStringList &favorites);
    QString cell(GlanceWindow *glance, const QString &member, const char *heading);
    bool checkEnds(GlanceWindow *glance);

    // Members are destroyed in reverse order: the application first, then the history it points
    // to, then the folder that holds the database file.
    QTemporaryDir m_folder;
    std::unique_ptr<MemberHistory> m_history;
    SandboxedMainWindow m_app;
};

namespace {
const QString site = QStringLiteral("Ebay");
}

void TestGlanceEndToEnd::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_history =
        std::make_unique<MemberHistory>(m_folder.filePath(QStringLiteral("MemberHistory.sqlite")));
    // The application gets a plain pointer; this class stays the owner and must keep the history
    // alive until the application is closed.
    m_app.setMemberHistory(m_history.get());
    // The second check in checkAllReadsEachFavoriteInTurn relies on this option to find different
    // facts for the same member.
    m_app.setSandboxOptions({QStringLiteral("--changing-facts")});
    QVERIFY2(m_app.open(true), qPrintable(m_app.errorString()));
    m_app.window().menus().optionsPagesToday->trigger();
}

void TestGlanceEndToEnd::cleanupTestCase()
{
    m_app.close();
    // Only after close(), as the application was given a pointer to this history.
    m_history.reset();
}

GlanceWindow *TestGlanceEndToEnd::openGlance(const QStringList &favorites)
{
    Favorites &list = part<FavoritesStorage>(m_app.window()).favorites();
    // Replaced before the action is triggered, so that the window opens on these favorites.
    list.replace(favorites);
    m_app.window().menus().toolsFavoritesGlance->trigger();
    return part<GlanceCommands>(m_app.window()).glanceWindow();
}

QString TestGlanceEndToEnd::cell(GlanceWindow *glance, const QString &member, const char *heading)
{
    const GlanceModel &model = *glance->model();
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.headerData(column, Qt::Horizontal).toString() == QLatin1String(heading))
            return model.index(model.rowOf(member), column).data().toString();
    }
    // A heading that no column has reads as empty text, so the tests' checks for filled cells fail
    // on it too.
    return {};
}

bool TestGlanceEndToEnd::checkEnds(GlanceWindow *glance)
{
    // False when the check still runs after 90 seconds, a limit that has to cover every page load
    // and the gaps between them.
    return waitInEventLoop([glance] { return !glance->check()->isRunning(); }, 90000);
}

void TestGlanceEndToEnd::checkAllReadsEachFavoriteInTurn()
{
    const QString first = QStringLiteral("anna_glance");
    const QString second = QStringLiteral("ben_glance");
    GlanceWindow *glance = openGlance({first, second});
    QVERIFY(glance);
    QCOMPARE(glance->model()->rowCount(), 2);

    glance->checkAll();
    QVERIFY(checkEnds(glance));
    const QString status = glance->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
    QVERIFY2(status.contains(QLatin1String("Checked 2")), qPrintable(status));
    for (const QString &member : {first, second}) {
        QVERIFY2(!cell(glance, member, "Feedback score").isEmpty(), qPrintable(member));
        QVERIFY2(cell(glance, member, "Positive").endsWith(QLatin1Char('%')), qPrintable(member));
        QCOMPARE(m_history->lookups(site, member, INT_MAX).result().newest.size(), 1);
    }
    // One after the other, the second at least the written gap after the first.
    const QDateTime firstAt = m_history->lookups(site, first, INT_MAX).result().newest.first().when;
    const QDateTime secondAt =
        m_history->lookups(site, second, INT_MAX).result().newest.first().when;
    // This also proves the order: had the second member been read first, the span would be
    // negative.
    QVERIFY(firstAt.msecsTo(secondAt) >= PacedCheck::gapMilliseconds);

    // A second check finds the sandbox's facts moved on, and says what changed.
    glance->checkAll();
    QVERIFY(checkEnds(glance));
    // The second check adds an entry beside the first one instead of replacing it.
    QCOMPARE(m_history->lookups(site, first, INT_MAX).result().newest.size(), 2);
    QVERIFY2(cell(glance, first, "Changes").contains(QLatin1String("since")),
             qPrintable(cell(glance, first, "Changes")));
    QVERIFY(glance->model()->isMarkedWorse(glance->model()->rowOf(first)));
    glance->close();
}

void TestGlanceEndToEnd::wallInTheMiddleStopsTheCheck()
{
    const QString before = QStringLiteral("amy_before");
    const QString walled = QStringLiteral("ratewall-middle");
    const QString after = QStringLiteral("zoe_after");
    // Passed in reverse on purpose of the order: by name they sort as amy_before, ratewall-middle,
    // zoe_after, and the counts below hold only when the check goes that way.
    GlanceWindow *glance = openGlance({after, walled, before});
    QVERIFY(glance);

    glance->checkAll();
    QVERIFY(checkEnds(glance));
    const QString status = glance->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
    QVERIFY2(status.contains(walled) && status.contains(QLatin1String("turning requests away")),
             qPrintable(status));
    QCOMPARE(m_history->lookups(site, before, INT_MAX).result().newest.size(), 1);
    QVERIFY(!cell(glance, before, "Feedback score").isEmpty());
    // The refused lookup leaves no entry, and the member after it has none because the check ended
    // there.
    QCOMPARE(m_history->lookups(site, walled, INT_MAX).result().newest.size(), 0);
    QCOMPARE(m_history->lookups(site, after, INT_MAX).result().newest.size(), 0);
    glance->close();
}

QTEST_MAIN(TestGlanceEndToEnd)
#include "tst_glance_e2e.moc"
