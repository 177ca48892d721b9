/*
 * Drives a store of member lookups in a SQLite file through its own calls: facts go in under a
 * site, a member and a time, and come back as lists or as the one lookup before a given time. The
 * store answers with futures, so the tests block on result() before they judge an answer. Each
 * test works in a temporary folder of its own and shares only a fixed start time and a few helpers
 * with the rest. Where the file itself matters, a test first closes the store by ending its scope,
 * changes or reads the file from outside, and then opens a second store on the same path.
 */
#include "HistoryFixtures.h"
#include "MemberHistory.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

// QTest::addColumn and QFETCH carry table values through Qt's meta-type system, so the types used
// as columns are made known to it.
Q_DECLARE_METATYPE(LockingWriter::Kind)
Q_DECLARE_METATYPE(MemberFact)

// The store of past lookups in a real SQLite file.
class TestMemberHistory final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests in the order they are declared here. No test relies
    // on what another left behind, so the order may change freely.
    void keepsEachLookupWithWhatWasRead();
    void membersAndSitesApart();
    void previousIsTheLastBefore();
    void laterPagesCompleteTheirLookup();
    void forgetRemovesTheMemberEverywhere();
    void forgetAllEmptiesTheStore();
    void keepingNoneWritesNothing();
    void keptAcrossOpenings();
    void storeOfAnEarlierReleaseGainsColumns();
    // A slot whose name ends in _data runs before the slot of the same name and fills its table.
    // The test then runs once for each row.
    void memberSinceKeptAsADate_data();
    void memberSinceKeptAsADate();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void lockedStoreIsLeftWhole_data();
    void lockedStoreIsLeftWhole();
    void readOnlyStoreKeepsNothing();
    void noPlaceForAStore();
    void onlyAPlainFileIsAStore_data();
    void onlyAPlainFileIsAStore();
    void hostileValuesReadAsNotRead_data();
    void hostileValuesReadAsNotRead();
    void onlyTheNewestAreRead();
    void opensOnFirstUse();
};

namespace {
// Held in UTC so that the times read back, and the ISO texts that end in Z, do not depend on the
// machine's time zone. The tests make later lookups by adding days, minutes or seconds to it.
const QDateTime monday(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);

// The result holds the score and nothing else. Comparing a whole lookup with it therefore also
// proves that no other fact was read, not even as zero or false.
MemberFacts factsWithScore(qint64 score)
{
    return {{MemberFact::FeedbackScore, score}};
}

// QTemporaryDir does not make the history folder, so the store has to create it. A test that puts
// something at this path before the store opens must call mkpath first.
QString storeIn(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("history/MemberHistory.sqlite"));
}

// The store's answers, waited for.
bool added(MemberHistory &history, const QString &siteKey, const QString &userId,
           const QDateTime &when, const MemberFacts &facts)
{
    // Blocks until the store has answered. The problem text is dropped here, so tests that check
    // the message call add themselves.
    return history.add(siteKey, userId, when, facts).result().done;
}

// INT_MAX asks for the list uncut. An empty list can also come from a failed read, because the
// problem is dropped; tests that must tell the two apart call lookups directly.
QList<MemberLookup> kept(MemberHistory &history, const QString &siteKey, const QString &userId)
{
    return history.lookups(siteKey, userId, INT_MAX).result().newest;
}

// Lists bare names, without the folder, of the entries beside the store that are called like it
// plus ".damaged-" and some ending. For MemberHistory.sqlite that is
// MemberHistory.sqlite.damaged-*.
QStringList setAside(const QString &path)
{
    return QDir(QFileInfo(path).absolutePath())
        .entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}, QDir::AllEntries);
}

// Runs statements on the file as another program would.
bool runOn(const QString &path, const QStringList &statements)
{
    // Turns false at the first failure, whether in opening or in a statement. The statements after
    // it are then skipped, so a later one never runs on a half-prepared file.
    bool ran = true;
    {
        // The inner block ends the lives of db and query before removeDatabase is called. Qt warns
        // that a connection is still in use if either of them outlives it.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        ran = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (ran && !query.exec(statement)) {
                qWarning() << statement << query.lastError().text();
                ran = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return ran;
}
} // namespace

// One lookup with eight kinds of fact must come back equal, and one with no facts must still count
// as a lookup. The zero negatives in the first are a value that was read, so they must stay apart
// from a fact that is missing.
void TestMemberHistory::keepsEachLookupWithWhatWasRead()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    const MemberFacts full = {{MemberFact::FeedbackScore, 2512},
                              {MemberFact::PositivePercent, 99.5},
                              {MemberFact::NegativesLastMonth, 0},
                              {MemberFact::NegativesLast12Months, 3},
                              {MemberFact::MemberSince, QDate(2016, 4, 6)},
                              {MemberFact::Country, QStringLiteral("United States")},
                              {MemberFact::ItemsForSale, 1234},
                              {MemberFact::TopRatedSeller, true}};
    const MemberHistory::Written first =
        history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, full).result();
    QVERIFY(first.done);
    QVERIFY2(first.problem.isEmpty(), qPrintable(first.problem));
    // Not read is kept as not read, not as zero.
    QVERIFY(added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                  MemberFacts()));

    const QList<MemberLookup> lookups =
        kept(history, QStringLiteral("Ebay"), QStringLiteral("bob"));
    // The list runs from the oldest to the newest, so the lookup with the facts is at 0 and the
    // empty one of a day later is at 1.
    QCOMPARE(lookups.size(), 2);
    QCOMPARE(lookups.at(0).when, monday);
    const MemberFacts &facts = lookups.at(0).facts;
    QCOMPARE(facts.facts(), full.facts());
    QCOMPARE(facts, full);
    QVERIFY(lookups.at(1).facts.isEmpty());
}

// A lookup belongs to a site and a member together. Bob on Ebay, bob on UK and bobby on Ebay make
// three separate histories, while BOB finds the one written as Bob.
void TestMemberHistory::membersAndSitesApart()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(
        added(history, QStringLiteral("Ebay"), QStringLiteral("Bob"), monday, factsWithScore(1)));
    QVERIFY(added(history, QStringLiteral("UK"), QStringLiteral("bob"), monday, factsWithScore(2)));
    QVERIFY(
        added(history, QStringLiteral("Ebay"), QStringLiteral("bobby"), monday, factsWithScore(3)));
    // One member whatever the case of the ID; an ID that begins like it is another member.
    const QList<MemberLookup> bob = kept(history, QStringLiteral("Ebay"), QStringLiteral("BOB"));
    QCOMPARE(bob.size(), 1);
    QCOMPARE(bob.at(0).facts.count(MemberFact::FeedbackScore), std::optional<qint64>(1));
    QCOMPARE(kept(history, QStringLiteral("UK"), QStringLiteral("bob")).size(), 1);
    // Asking for a site that was never written gives an empty list.
    QVERIFY(kept(history, QStringLiteral("Germany"), QStringLiteral("bob")).isEmpty());
}

// The time given to previous is itself excluded. With scores 10, 20 and 30 on three days in a row,
// asking before the third day gives 20, and asking before the first gives nothing although a
// lookup stands at exactly that time.
void TestMemberHistory::previousIsTheLastBefore()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    // Asked while the store is still empty, which must give an answer without a value.
    QVERIFY(!history.previous(QStringLiteral("Ebay"), QStringLiteral("bob"), monday).result());
    // Added out of order: the store orders them by time.
    QVERIFY(added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(2),
                  factsWithScore(30)));
    QVERIFY(
        added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(10)));
    QVERIFY(added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                  factsWithScore(20)));

    const auto before =
        history.previous(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(2)).result();
    QVERIFY(before);
    QCOMPARE(before->facts.count(MemberFact::FeedbackScore), std::optional<qint64>(20));
    QCOMPARE(before->when, monday.addDays(1));
    QVERIFY(!history.previous(QStringLiteral("Ebay"), QStringLiteral("bob"), monday).result());
    const QList<MemberLookup> all = kept(history, QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.first().facts.count(MemberFact::FeedbackScore), std::optional<qint64>(10));
    QCOMPARE(all.last().facts.count(MemberFact::FeedbackScore), std::optional<qint64>(30));
}

// Site, member and time together identify a lookup, and the member's case does not count. Adding
// again with the same three updates the row: the score goes from 10 to 11, the items for sale come
// in as 4, and the list still has one entry.
void TestMemberHistory::laterPagesCompleteTheirLookup()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(
        added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(10)));
    MemberFacts more = factsWithScore(11);
    more.set(MemberFact::ItemsForSale, 4);
    QVERIFY(added(history, QStringLiteral("Ebay"), QStringLiteral("Bob"), monday, more));
    // The same member at the same time on another site is a lookup of its own.
    QVERIFY(added(history, QStringLiteral("UK"), QStringLiteral("bob"), monday, factsWithScore(7)));

    const QList<MemberLookup> lookups =
        kept(history, QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.at(0).facts.count(MemberFact::FeedbackScore), std::optional<qint64>(11));
    QCOMPARE(lookups.at(0).facts.count(MemberFact::ItemsForSale), std::optional<qint64>(4));
    QCOMPARE(kept(history, QStringLiteral("UK"), QStringLiteral("bob")).size(), 1);
}

// Rows of two sites and two members are written so that clearing just one site or one member would
// fail the checks.
void TestMemberHistory::forgetAllEmptiesTheStore()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(
        added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(1)));
    QVERIFY(
        added(history, QStringLiteral("UK"), QStringLiteral("carol"), monday, factsWithScore(2)));
    QVERIFY(history.forgetAll().result().done);
    QVERIFY(kept(history, QStringLiteral("Ebay"), QStringLiteral("bob")).isEmpty());
    QVERIFY(kept(history, QStringLiteral("UK"), QStringLiteral("carol")).isEmpty());
    // The store goes on.
    QVERIFY(
        added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(3)));
    QCOMPARE(kept(history, QStringLiteral("Ebay"), QStringLiteral("bob")).size(), 1);
}

// With keeping off, add is refused and says so through done, while reading goes on as before.
// Turning it on again lets the same lookup in.
void TestMemberHistory::keepingNoneWritesNothing()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(
        added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(1)));
    // The signal tells of a change and not of a call: the second setKeeping(false) alters nothing,
    // so the spy counts one.
    QSignalSpy changed(&history, &MemberHistory::keepingChanged);
    history.setKeeping(false);
    history.setKeeping(false);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                   factsWithScore(2)));
    // Neither a new lookup nor one begun before.
    QVERIFY(
        !added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(3)));
    const QList<MemberLookup> lookups =
        kept(history, QStringLiteral("Ebay"), QStringLiteral("bob"));
    // The score is still 1. Had the second refused add gone through, it would have replaced it
    // with 3, since it names the same site, member and time.
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.at(0).facts.count(MemberFact::FeedbackScore), std::optional<qint64>(1));
    history.setKeeping(true);
    QVERIFY(added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                  factsWithScore(2)));
}

// Unlike add and lookups, forget takes no site: it clears the member on both sites, and BOB
// matches the rows written as bob. Carol's row shows that other members stay.
void TestMemberHistory::forgetRemovesTheMemberEverywhere()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    for (const char *site : {"Ebay", "UK"})
        QVERIFY(added(history, QString::fromLatin1(site), QStringLiteral("bob"), monday,
                      factsWithScore(1)));
    QVERIFY(
        added(history, QStringLiteral("Ebay"), QStringLiteral("carol"), monday, factsWithScore(5)));
    QVERIFY(history.forget(QStringLiteral("BOB")).result().done);
    QVERIFY(kept(history, QStringLiteral("Ebay"), QStringLiteral("bob")).isEmpty());
    QVERIFY(kept(history, QStringLiteral("UK"), QStringLiteral("bob")).isEmpty());
    QCOMPARE(kept(history, QStringLiteral("Ebay"), QStringLiteral("carol")).size(), 1);
}

// Dropping a QFuture does not cancel the work behind it. Both lookups must therefore be in the
// file when the second store opens it, though nobody asked for their results.
void TestMemberHistory::keptAcrossOpenings()
{
    QTemporaryDir dir;
    {
        MemberHistory history(storeIn(dir));
        // Not waited for: the store ends only once what it was given is written.
        history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(7));
        history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                    factsWithScore(8));
    }
    MemberHistory again(storeIn(dir));
    QCOMPARE(kept(again, QStringLiteral("Ebay"), QStringLiteral("bob")).size(), 2);
}

// The table is built by hand without the two newer columns, and the store must add them when it
// opens the file. Otherwise the add below, which sets both of those facts, would have no columns
// to write to.
void TestMemberHistory::storeOfAnEarlierReleaseGainsColumns()
{
    // A store written before the items for sale and the top-rated mark were kept.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(QFileInfo(storeIn(dir)).absolutePath()));
    {
        // db and query must be gone before removeDatabase, hence the block. Closing also makes
        // sure that this connection no longer holds the file when the store opens it.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(storeIn(dir));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral(
            "CREATE TABLE lookups (id INTEGER PRIMARY KEY, site TEXT NOT NULL, member TEXT NOT "
            "NULL, looked_at TEXT NOT NULL, score INTEGER, positive REAL, negatives_1m INTEGER, "
            "negatives_12m INTEGER, member_since TEXT, country TEXT)")));
        // This time is half an hour before monday and so well before the lookup added below, which
        // puts the old row first in the list.
        QVERIFY(query.exec(QStringLiteral(
            "INSERT INTO lookups (site, member, looked_at, score) VALUES ('Ebay', 'bob', "
            "'2026-12-14T09:00:00.000Z', 40)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));

    MemberHistory history(storeIn(dir));
    MemberFacts now = factsWithScore(41);
    now.set(MemberFact::ItemsForSale, 3);
    now.set(MemberFact::TopRatedSeller, true);
    QVERIFY(added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1), now));

    const QList<MemberLookup> lookups =
        kept(history, QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(lookups.size(), 2);
    // The old row keeps what it had; what it never read stays unread.
    QCOMPARE(lookups.at(0).facts, factsWithScore(40));
    QCOMPARE(lookups.at(1).facts, now);
}

namespace {
// A store with a lookup in it whose table's pages were overwritten: SQLite opens it, but its
// check finds the damage.
QByteArray storeWithDamagedPages()
{
    // Returns the bytes and not a path, because the folder is removed when the function ends. The
    // test writes them to a place of its own.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("whole.sqlite"));
    {
        MemberHistory history(path);
        // The lookups are a minute apart because equal times would all fall into one row and the
        // file would stay small. The end of the block closes the store, so the whole file is on
        // disk before it is changed.
        for (int minute = 0; minute < 300; ++minute)
            history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addSecs(60 * minute),
                        {{MemberFact::Country, QStringLiteral("a country of many letters")}});
    }
    // At least four blocks of 4096 bytes, or 16384 bytes, are needed to have something to spoil.
    // If the file is smaller or cannot be opened, the result is empty, and damagedFileIsSetAside
    // fails on that instead of testing an undamaged store.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || file.size() < 4 * 4096)
        return {};
    // Writes over bytes 8200 to 11199, inside the third block of 4096. The file's header at the
    // very start stays whole, so SQLite still takes it for a database.
    file.seek(2 * 4096 + 8);
    file.write(QByteArray(3000, '\x37'));
    file.close();
    // Opening again flushes what was written and starts reading at the first byte. Reading on from
    // the old position would return only the tail.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
} // namespace
// A null in "added" marks a row as an earlier release left it. "stored" is the text expected in
// the column, and "read" is what the store must make of it: a date where it knows the form,
// otherwise the text unchanged.
void TestMemberHistory::memberSinceKeptAsADate_data()
{
    QTest::addColumn<QVariant>("added");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("read");

    QTest::newRow("a date") << QVariant(QDate(2016, 4, 6)) << "2016-04-06"
                            << QVariant(QDate(2016, 4, 6));
    // A text that is no date goes into the column as it is and comes back as text, so nothing the
    // site showed is lost.
    QTest::newRow("a date not read, as written")
        << QVariant(QStringLiteral("06/04/16")) << "06/04/16"
        << QVariant(QStringLiteral("06/04/16"));
    // Rows of earlier releases hold the site's text.
    QTest::newRow("earlier row, month first")
        << QVariant() << "Apr-06-16" << QVariant(QDate(2016, 4, 6));
    // The place of the month's name decides the order: in Apr-06-16 the 06 is the day, in
    // 18-Jul-04 the 18 is. The two-digit years are read as 2016 and 2004.
    QTest::newRow("earlier row, day first")
        << QVariant() << "18-Jul-04" << QVariant(QDate(2004, 7, 18));
    QTest::newRow("earlier row, long form")
        << QVariant() << "Jan 12, 2009" << QVariant(QDate(2009, 1, 12));
    QTest::newRow("earlier row, unknown form")
        << QVariant() << "12.01.2009" << QVariant(QStringLiteral("12.01.2009"));
}

void TestMemberHistory::memberSinceKeptAsADate()
{
    // This local variable hides the helper function of the same name, which is why the test calls
    // history.add directly.
    QFETCH(QVariant, added);
    QFETCH(QString, stored);
    QFETCH(QVariant, read);
    QTemporaryDir dir;
    {
        MemberHistory history(storeIn(dir));
        // For an earlier row the text is added only to create the row. The UPDATE below then puts
        // the exact text in place, whatever the store may have made of it while writing.
        QVERIFY(history
                    .add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday,
                         {{MemberFact::MemberSince, added.isNull() ? QVariant(stored) : added}})
                    .result()
                    .done);
    }
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(storeIn(dir));
        QVERIFY(db.open());
        QSqlQuery query(db);
        if (added.isNull()) {
            // As an earlier release wrote it.
            query.prepare(QStringLiteral("UPDATE lookups SET member_since = ?"));
            query.addBindValue(stored);
            QVERIFY(query.exec());
        }
        // Looks at the column past the store, so both sides are tested: what a new lookup writes,
        // and later what a freshly opened store reads. A query stands before its first row until
        // next is called.
        QVERIFY(query.exec(QStringLiteral("SELECT member_since FROM lookups")) && query.next());
        QCOMPARE(query.value(0).toString(), stored);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    MemberHistory history(storeIn(dir));
    const QList<MemberLookup> lookups =
        history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"), INT_MAX).result().newest;
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.at(0).facts.value(MemberFact::MemberSince), read);
}

void TestMemberHistory::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database") << QByteArray("Favorites\nbob\ncarol\n");
    // The length of 16 is given because the header includes its closing zero byte. Without it the
    // array would end before that byte, at 15.
    QTest::newRow("a database's header, then garbage")
        << QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\xA5');
    QTest::newRow("a store with damaged pages") << storeWithDamagedPages();
}

// The store must notice a file it cannot use, move it away unchanged and start a new one in its
// place. The read that opens it has only an empty list to give back, so the notice waits for the
// first add.
void TestMemberHistory::damagedFileIsSetAside()
{
    QFETCH(QByteArray, content);
    // Empty content means that storeWithDamagedPages could not make its file.
    QVERIFY(!content.isEmpty());
    QTemporaryDir dir;
    const QString path = storeIn(dir);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    MemberHistory history(path);
    // Opened by a read; told with the first change.
    QVERIFY(kept(history, QStringLiteral("Ebay"), QStringLiteral("bob")).isEmpty());
    const MemberHistory::Written first =
        history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(1))
            .result();
    // Here done is true and there is a problem text as well. The text is a notice and not a
    // failure, so callers must judge success by done alone.
    QVERIFY(first.done);
    QVERIFY2(first.problem.contains(QLatin1String("set aside")), qPrintable(first.problem));
    // The damaged file is kept, whole, for the user.
    const QStringList aside = setAside(path);
    // Exactly one file, although both a read and a write have used the store since: the new file
    // must not be set aside in its turn.
    QCOMPARE(aside.size(), 1);
    // The helper returned a bare name, so the folder is put in front again.
    QFile whole(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first());
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QCOMPARE(whole.readAll(), content);
    // And a new store works, with nothing more to tell.
    const MemberHistory::Written second = history
                                              .add(QStringLiteral("Ebay"), QStringLiteral("bob"),
                                                   monday.addDays(1), factsWithScore(2))
                                              .result();
    QVERIFY(second.done);
    // The notice is given once. A second add that still carried it would tell the user of the same
    // damage again.
    QVERIFY(second.problem.isEmpty());
    QCOMPARE(kept(history, QStringLiteral("Ebay"), QStringLiteral("bob")).size(), 2);
}

void TestMemberHistory::lockedStoreIsLeftWhole_data()
{
    QTest::addColumn<LockingWriter::Kind>("writer");
    QTest::newRow("another program") << LockingWriter::Kind::Process;
    QTest::newRow("another connection") << LockingWriter::Kind::Connection;
}

// A file that someone else holds is busy, not damaged. The store must give up with a message,
// leave the file in place, and work again once the other has finished.
void TestMemberHistory::lockedStoreIsLeftWhole()
{
    QFETCH(LockingWriter::Kind, writer);
    if (!LockingWriter::canRun(writer))
        QSKIP("No sqlite3 program to hold the file from another process.");
    QTemporaryDir dir;
    const QString path = storeIn(dir);
    {
        // The block closes this store first, so that the only one holding the file afterwards is
        // the other writer.
        MemberHistory before(path);
        QVERIFY(added(before, QStringLiteral("Ebay"), QStringLiteral("bob"), monday,
                      factsWithScore(1)));
    }
    LockingWriter other(path, writer);
    QVERIFY2(other.lock(QStringLiteral("carol")), qPrintable(other.errorString()));

    // Opened first while the other holds the file.
    MemberHistory history(path);
    QFuture<MemberHistory::Written> waiting = history.add(
        QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1), factsWithScore(2));
    // The caller never waits for the file.
    QVERIFY(!waiting.isFinished());
    const MemberHistory::Written busy = waiting.result();
    QVERIFY(!busy.done);
    QVERIFY2(busy.problem.contains(QLatin1String("in use by another program")),
             qPrintable(busy.problem));
    // lookups carries its own problem text, so a busy file can be told from a member without
    // lookups. previous has no such text and just returns no value, even though Monday's lookup
    // lies before the time asked for.
    const MemberLookups unread =
        history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"), INT_MAX).result();
    QVERIFY2(unread.problem.contains(QLatin1String("in use by another program")),
             qPrintable(unread.problem));
    QVERIFY(!history.previous(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(9))
                 .result());
    QVERIFY(setAside(path).isEmpty());

    // The other's transaction goes through, and the store records again.
    QVERIFY2(other.commit(), qPrintable(other.errorString()));
    const MemberHistory::Written free = history
                                            .add(QStringLiteral("Ebay"), QStringLiteral("bob"),
                                                 monday.addDays(2), factsWithScore(3))
                                            .result();
    QVERIFY(free.done);
    QVERIFY2(free.problem.isEmpty(), qPrintable(free.problem));
    const QList<MemberLookup> bob = kept(history, QStringLiteral("Ebay"), QStringLiteral("bob"));
    // Monday's lookup and the one of two days later. The one refused in between was reported as
    // not done and must not turn up later.
    QCOMPARE(bob.size(), 2);
    QCOMPARE(bob.at(0).when, monday);
    QCOMPARE(bob.at(1).facts, factsWithScore(3));
    const QList<MemberLookup> carol =
        kept(history, QStringLiteral("Ebay"), QStringLiteral("carol"));
    QCOMPARE(carol.size(), 1);
    // 77 is the score in the row the other writer held open. Finding it shows that its transaction
    // came through whole.
    QCOMPARE(carol.at(0).facts, factsWithScore(77));
    QVERIFY(setAside(path).isEmpty());
}

// A file that cannot be written still serves reads. The add fails with a message, and the file is
// not mistaken for a damaged one.
void TestMemberHistory::readOnlyStoreKeepsNothing()
{
    QTemporaryDir dir;
    const QString path = storeIn(dir);
    {
        MemberHistory before(path);
        QVERIFY(added(before, QStringLiteral("Ebay"), QStringLiteral("bob"), monday,
                      factsWithScore(1)));
    }
    // Declared after dir and therefore destroyed before it, so the file is released before the
    // folder is removed.
    const ReadOnlyFile readOnly(path);
    if (!readOnly.isReadOnly())
        QSKIP("This machine gives no way to make a file read-only for this user.");

    MemberHistory history(path);
    const MemberHistory::Written written = history
                                               .add(QStringLiteral("Ebay"), QStringLiteral("bob"),
                                                    monday.addDays(1), factsWithScore(2))
                                               .result();
    QVERIFY(!written.done);
    QVERIFY2(written.problem.contains(QLatin1String("read-only")), qPrintable(written.problem));
    // What is kept stays readable, and stays where it is.
    QCOMPARE(kept(history, QStringLiteral("Ebay"), QStringLiteral("bob")).size(), 1);
    QVERIFY(setAside(path).isEmpty());
}

// The store cannot make its folder, because a file already has that name. Adding, reading and
// forgetting must each report failure, and the empty list comes with a problem text so that it
// does not pass for an empty history.
void TestMemberHistory::noPlaceForAStore()
{
    QTemporaryDir dir;
    // A file stands where the store's folder should be.
    const QString blocker = dir.filePath(QStringLiteral("history"));
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    MemberHistory history(storeIn(dir));
    const MemberHistory::Written written =
        history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, MemberFacts()).result();
    QVERIFY(!written.done);
    QVERIFY2(written.problem.contains(QLatin1String("could not be kept")),
             qPrintable(written.problem));
    const MemberLookups unread =
        history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"), INT_MAX).result();
    QVERIFY(unread.newest.isEmpty());
    QVERIFY(!unread.problem.isEmpty());
    QVERIFY(!history.forget(QStringLiteral("bob")).result().done);
}

// The column holds only a word, which the test turns into a link or a folder at the store's path.
// The paths themselves depend on a temporary folder that does not exist yet.
void TestMemberHistory::onlyAPlainFileIsAStore_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("a link to another file") << "link";
    QTest::newRow("a link to nowhere") << "dangling link";
    QTest::newRow("a folder") << "folder";
}

// The store must refuse anything but a plain file at its path: it neither follows a link, nor
// replaces what is there, nor sets it aside.
void TestMemberHistory::onlyAPlainFileIsAStore()
{
    QFETCH(QString, place);
    QTemporaryDir dir;
    const QString path = storeIn(dir);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Another program's file, which the store must never write.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("someone else's");
    }
    if (place == QLatin1String("link"))
        QVERIFY(QFile::link(other, path));
    else if (place == QLatin1String("dangling link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.db")), path));
    else
        QVERIFY(QDir().mkpath(path));

    MemberHistory history(path);
    const MemberHistory::Written written =
        history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(1))
            .result();
    QVERIFY(!written.done);
    QVERIFY2(written.problem.contains(QLatin1String("not a plain file")),
             qPrintable(written.problem));
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("someone else's"));
    // In the dangling case, opening the path through the link would create gone.db, so its absence
    // shows that the link was not followed.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone.db"))));
    // Nothing was set aside in its place either.
    QVERIFY(setAside(path).isEmpty());
}

// "stored" is a piece of SQL and not a plain value, because it goes into the UPDATE as written.
// That is why texts bring their own quotes and X'00FF' stands for two bytes. A null in "read"
// means the fact must be missing, while the lookup itself stays.
void TestMemberHistory::hostileValuesReadAsNotRead_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<MemberFact>("fact");
    QTest::addColumn<QVariant>("read"); // null: not read

    QTest::newRow("a score far below any")
        << "score"
        << "-9223372036854775432" << MemberFact::FeedbackScore << QVariant();
    QTest::newRow("a score far above any")
        << "score"
        << "9223372036854775807" << MemberFact::FeedbackScore << QVariant();
    QTest::newRow("a score as text") << "score"
                                     << "'lots'" << MemberFact::FeedbackScore << QVariant();
    QTest::newRow("a score with a fraction") << "score"
                                             << "12.5" << MemberFact::FeedbackScore << QVariant();
    // Scores may be negative, so -3 is kept as it is. The counts of negatives have zero as their
    // floor, and -1 there reads as missing.
    QTest::newRow("a score below zero, as there are")
        << "score"
        << "-3" << MemberFact::FeedbackScore << QVariant(qint64(-3));
    // 1e999 is beyond what a double can hold, and SQLite takes it as infinity. A share has to be a
    // finite number.
    QTest::newRow("a share of minus infinity")
        << "positive"
        << "-1e999" << MemberFact::PositivePercent << QVariant();
    QTest::newRow("a share of infinity") << "positive"
                                         << "1e999" << MemberFact::PositivePercent << QVariant();
    QTest::newRow("a share above 100") << "positive"
                                       << "100.5" << MemberFact::PositivePercent << QVariant();
    QTest::newRow("a share as text") << "positive"
                                     << "'NaN'" << MemberFact::PositivePercent << QVariant();
    // The upper limit belongs to the range: 100 is read, 100.5 is not.
    QTest::newRow("a share of 100") << "positive"
                                    << "100" << MemberFact::PositivePercent << QVariant(100.0);
    QTest::newRow("negatives below zero")
        << "negatives_12m"
        << "-1" << MemberFact::NegativesLast12Months << QVariant();
    // The number fits a qint64 easily, so it is refused for its size as a count and not because it
    // overflows.
    QTest::newRow("items beyond any") << "items"
                                      << "4000000000000" << MemberFact::ItemsForSale << QVariant();
    QTest::newRow("a country as bytes") << "country"
                                        << "X'00FF'" << MemberFact::Country << QVariant();
    QTest::newRow("a top-rated mark as text")
        << "top_rated"
        << "'yes'" << MemberFact::TopRatedSeller << QVariant();
}

// Puts one bad value into a stored row and reads the row back in two ways, through lookups and
// through previous. Both must leave out just that fact.
void TestMemberHistory::hostileValuesReadAsNotRead()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(MemberFact, fact);
    QFETCH(QVariant, read);

    QTemporaryDir dir;
    const QString path = storeIn(dir);
    {
        MemberHistory history(path);
        // The items for sale are the healthy neighbour: they must still read as 3 afterwards,
        // except in the case that overwrites that very column.
        QVERIFY(added(history, QStringLiteral("Ebay"), QStringLiteral("bob"), monday,
                      {{MemberFact::ItemsForSale, 3}}));
    }
    // The UPDATE needs no condition because the table has a single row. The store that wrote it
    // was closed at the end of the block above.
    QVERIFY(runOn(path, {QStringLiteral("UPDATE lookups SET %1 = %2").arg(column, stored)}));

    MemberHistory history(path);
    const QList<MemberLookup> lookups =
        kept(history, QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.at(0).facts.value(fact), read);
    const std::optional<MemberLookup> previous =
        history.previous(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1)).result();
    // previous needs a time after monday, since it leaves out the time it is given.
    QVERIFY(previous);
    QCOMPARE(previous->facts.value(fact), read);
    // The rest of the row is read as it was.
    if (fact != MemberFact::ItemsForSale)
        QCOMPARE(lookups.at(0).facts.count(MemberFact::ItemsForSale), std::optional<qint64>(3));
}

// The limit cuts the list but not the summary. Of 20000 lookups the newest 1000 come back, while
// total and first still describe the whole history.
void TestMemberHistory::onlyTheNewestAreRead()
{
    QTemporaryDir dir;
    const QString path = storeIn(dir);
    {
        MemberHistory history(path);
        // Makes the store create its table, so that the raw INSERT has somewhere to go. The member
        // is not bob, so this row must not show up in bob's total.
        QVERIFY(added(history, QStringLiteral("Ebay"), QStringLiteral("carol"), monday, {}));
    }
    // Far more lookups of one member than anyone makes by hand, as another program may write.
    constexpr int many = 20000;
    // The rows are joined into a single INSERT. With a statement for each, SQLite would commit
    // 20000 times and the test would take far longer.
    QStringList rows;
    for (int minute = 0; minute < many; ++minute) {
        // The time must be written in the same form as the store's own, such as
        // 2026-12-14T09:30:00.000Z. The minute also serves as the score, which lets the checks
        // below tell from a score which row they got.
        rows << QStringLiteral("('Ebay', 'bob', '%1', %2)")
                    .arg(monday.addSecs(60 * minute).toString(Qt::ISODateWithMs))
                    .arg(minute);
    }
    QVERIFY(runOn(path, {QStringLiteral("INSERT INTO lookups (site, member, looked_at, score) "
                                        "VALUES ") +
                         rows.join(QStringLiteral(", "))}));

    MemberHistory history(path);
    const MemberLookups found =
        history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"), 1000).result();
    QVERIFY(found.problem.isEmpty());
    QCOMPARE(found.total, many);
    // This is the time of the oldest lookup there is, not of the oldest one returned, which is
    // 19000 minutes later.
    QCOMPARE(found.first, monday);
    QCOMPARE(found.newest.size(), 1000);
    // The 1000 newest have the scores 19000 to 19999 and are still listed oldest first, so the
    // list begins at 20000 - 1000 = 19000.
    QCOMPARE(found.newest.first().facts.count(MemberFact::FeedbackScore),
             std::optional<qint64>(many - 1000));
    QCOMPARE(found.newest.last().when, monday.addSecs(60 * (many - 1)));
    QCOMPARE(found.newest.last().facts.count(MemberFact::FeedbackScore),
             std::optional<qint64>(many - 1));
}

// Neither constructing the store nor switching its keeping off and on may touch the disk. The
// first read creates the file, even though there is nothing in it to find.
void TestMemberHistory::opensOnFirstUse()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    history.setKeeping(false);
    history.setKeeping(true);
    QVERIFY(!QFileInfo::exists(storeIn(dir)));
    QVERIFY(kept(history, QStringLiteral("Ebay"), QStringLiteral("bob")).isEmpty());
    QVERIFY(QFileInfo::exists(storeIn(dir)));
}

// Runs the tests under a QCoreApplication, which Qt's SQL drivers need, and without a display. The
// moc file is included below because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestMemberHistory)
#include "tst_memberhistory.moc"
