#include "MemberHistory.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The store of past lookups in a real SQLite file.
class TestMemberHistory final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsEachLookupWithWhatWasRead();
    void membersAndSitesApart();
    void previousIsTheLastBefore();
    void laterPagesCompleteTheirLookup();
    void forgetRemovesTheMemberEverywhere();
    void forgetAllEmptiesTheStore();
    void keepingNoneWritesNothing();
    void keptAcrossOpenings();
    void storeOfAnEarlierReleaseGainsColumns();
    void memberSinceKeptAsADate_data();
    void memberSinceKeptAsADate();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void noPlaceForAStore();
    void onlyAPlainFileIsAStore_data();
    void onlyAPlainFileIsAStore();
    void opensOnFirstUse();
};

namespace {
const QDateTime monday(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);

MemberFacts factsWithScore(qint64 score)
{
    return {{MemberFact::FeedbackScore, score}};
}

QString storeIn(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("history/MemberHistory.sqlite"));
}
} // namespace

void TestMemberHistory::keepsEachLookupWithWhatWasRead()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY2(history.isOpen(), qPrintable(history.problem()));
    QVERIFY(history.problem().isEmpty());

    const MemberFacts full = {{MemberFact::FeedbackScore, 2512},
                              {MemberFact::PositivePercent, 99.5},
                              {MemberFact::NegativesLastMonth, 0},
                              {MemberFact::NegativesLast12Months, 3},
                              {MemberFact::MemberSince, QDate(2016, 4, 6)},
                              {MemberFact::Country, QStringLiteral("United States")},
                              {MemberFact::ItemsForSale, 1234},
                              {MemberFact::TopRatedSeller, true}};
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, full));
    // Not read is kept as not read, not as zero.
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                        MemberFacts()));

    const QList<MemberLookup> lookups =
        history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(lookups.size(), 2);
    QCOMPARE(lookups.at(0).when, monday);
    const MemberFacts &kept = lookups.at(0).facts;
    QCOMPARE(kept.facts(), full.facts());
    QCOMPARE(kept, full);
    QVERIFY(lookups.at(1).facts.isEmpty());
}

void TestMemberHistory::membersAndSitesApart()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("Bob"), monday, factsWithScore(1)));
    QVERIFY(history.add(QStringLiteral("UK"), QStringLiteral("bob"), monday, factsWithScore(2)));
    QVERIFY(
        history.add(QStringLiteral("Ebay"), QStringLiteral("bobby"), monday, factsWithScore(3)));
    // One member whatever the case of the ID; an ID that begins like it is another member.
    const QList<MemberLookup> bob = history.lookups(QStringLiteral("Ebay"), QStringLiteral("BOB"));
    QCOMPARE(bob.size(), 1);
    QCOMPARE(bob.at(0).facts.count(MemberFact::FeedbackScore), std::optional<qint64>(1));
    QCOMPARE(history.lookups(QStringLiteral("UK"), QStringLiteral("bob")).size(), 1);
    QVERIFY(history.lookups(QStringLiteral("Germany"), QStringLiteral("bob")).isEmpty());
}

void TestMemberHistory::previousIsTheLastBefore()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(!history.previous(QStringLiteral("Ebay"), QStringLiteral("bob"), monday));
    // Added out of order: the store orders them by time.
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(2),
                        factsWithScore(30)));
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(10)));
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                        factsWithScore(20)));

    const auto before =
        history.previous(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(2));
    QVERIFY(before);
    QCOMPARE(before->facts.count(MemberFact::FeedbackScore), std::optional<qint64>(20));
    QCOMPARE(before->when, monday.addDays(1));
    QVERIFY(!history.previous(QStringLiteral("Ebay"), QStringLiteral("bob"), monday));
    const QList<MemberLookup> all = history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.first().facts.count(MemberFact::FeedbackScore), std::optional<qint64>(10));
    QCOMPARE(all.last().facts.count(MemberFact::FeedbackScore), std::optional<qint64>(30));
}

void TestMemberHistory::laterPagesCompleteTheirLookup()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(10)));
    MemberFacts more = factsWithScore(11);
    more.set(MemberFact::ItemsForSale, 4);
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("Bob"), monday, more));
    // The same member at the same time on another site is a lookup of its own.
    QVERIFY(history.add(QStringLiteral("UK"), QStringLiteral("bob"), monday, factsWithScore(7)));

    const QList<MemberLookup> lookups =
        history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.at(0).facts.count(MemberFact::FeedbackScore), std::optional<qint64>(11));
    QCOMPARE(lookups.at(0).facts.count(MemberFact::ItemsForSale), std::optional<qint64>(4));
    QCOMPARE(history.lookups(QStringLiteral("UK"), QStringLiteral("bob")).size(), 1);
}

void TestMemberHistory::forgetAllEmptiesTheStore()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(1)));
    QVERIFY(history.add(QStringLiteral("UK"), QStringLiteral("carol"), monday, factsWithScore(2)));
    QVERIFY(history.forgetAll());
    QVERIFY(history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob")).isEmpty());
    QVERIFY(history.lookups(QStringLiteral("UK"), QStringLiteral("carol")).isEmpty());
    // The store goes on.
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(3)));
    QCOMPARE(history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob")).size(), 1);
}

void TestMemberHistory::keepingNoneWritesNothing()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(1)));
    QSignalSpy changed(&history, &MemberHistory::keepingChanged);
    history.setKeeping(false);
    history.setKeeping(false);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                         factsWithScore(2)));
    // Neither a new lookup nor one begun before.
    QVERIFY(!history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(3)));
    const QList<MemberLookup> kept = history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.at(0).facts.count(MemberFact::FeedbackScore), std::optional<qint64>(1));
    history.setKeeping(true);
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1),
                        factsWithScore(2)));
}

void TestMemberHistory::forgetRemovesTheMemberEverywhere()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    for (const char *site : {"Ebay", "UK"})
        QVERIFY(history.add(QString::fromLatin1(site), QStringLiteral("bob"), monday,
                            factsWithScore(1)));
    QVERIFY(
        history.add(QStringLiteral("Ebay"), QStringLiteral("carol"), monday, factsWithScore(5)));
    QVERIFY(history.forget(QStringLiteral("BOB")));
    QVERIFY(history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob")).isEmpty());
    QVERIFY(history.lookups(QStringLiteral("UK"), QStringLiteral("bob")).isEmpty());
    QCOMPARE(history.lookups(QStringLiteral("Ebay"), QStringLiteral("carol")).size(), 1);
}

void TestMemberHistory::keptAcrossOpenings()
{
    QTemporaryDir dir;
    {
        MemberHistory history(storeIn(dir));
        QVERIFY(
            history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(7)));
    }
    MemberHistory again(storeIn(dir));
    QVERIFY(again.isOpen());
    QCOMPARE(again.lookups(QStringLiteral("Ebay"), QStringLiteral("bob")).size(), 1);
}

void TestMemberHistory::storeOfAnEarlierReleaseGainsColumns()
{
    // A store written before the items for sale and the top-rated mark were kept.
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(QFileInfo(storeIn(dir)).absolutePath()));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(storeIn(dir));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral(
            "CREATE TABLE lookups (id INTEGER PRIMARY KEY, site TEXT NOT NULL, member TEXT NOT "
            "NULL, looked_at TEXT NOT NULL, score INTEGER, positive REAL, negatives_1m INTEGER, "
            "negatives_12m INTEGER, member_since TEXT, country TEXT)")));
        QVERIFY(query.exec(QStringLiteral(
            "INSERT INTO lookups (site, member, looked_at, score) VALUES ('Ebay', 'bob', "
            "'2026-12-14T09:00:00.000Z', 40)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));

    MemberHistory history(storeIn(dir));
    QVERIFY2(history.isOpen(), qPrintable(history.problem()));
    QVERIFY(history.problem().isEmpty());
    MemberFacts now = factsWithScore(41);
    now.set(MemberFact::ItemsForSale, 3);
    now.set(MemberFact::TopRatedSeller, true);
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday.addDays(1), now));

    const QList<MemberLookup> lookups =
        history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(lookups.size(), 2);
    // The old row keeps what it had; what it never read stays unread.
    QCOMPARE(lookups.at(0).facts, factsWithScore(40));
    QCOMPARE(lookups.at(1).facts, now);
}

void TestMemberHistory::memberSinceKeptAsADate_data()
{
    QTest::addColumn<QVariant>("added");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("read");

    QTest::newRow("a date") << QVariant(QDate(2016, 4, 6)) << "2016-04-06"
                            << QVariant(QDate(2016, 4, 6));
    QTest::newRow("a date not read, as written")
        << QVariant(QStringLiteral("06/04/16")) << "06/04/16"
        << QVariant(QStringLiteral("06/04/16"));
    // Rows of earlier releases hold the site's text.
    QTest::newRow("earlier row, month first")
        << QVariant() << "Apr-06-16" << QVariant(QDate(2016, 4, 6));
    QTest::newRow("earlier row, day first")
        << QVariant() << "18-Jul-04" << QVariant(QDate(2004, 7, 18));
    QTest::newRow("earlier row, long form")
        << QVariant() << "Jan 12, 2009" << QVariant(QDate(2009, 1, 12));
    QTest::newRow("earlier row, unknown form")
        << QVariant() << "12.01.2009" << QVariant(QStringLiteral("12.01.2009"));
}

void TestMemberHistory::memberSinceKeptAsADate()
{
    QFETCH(QVariant, added);
    QFETCH(QString, stored);
    QFETCH(QVariant, read);
    QTemporaryDir dir;
    {
        MemberHistory history(storeIn(dir));
        QVERIFY(
            history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday,
                        {{MemberFact::MemberSince, added.isNull() ? QVariant(stored) : added}}));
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
        QVERIFY(query.exec(QStringLiteral("SELECT member_since FROM lookups")) && query.next());
        QCOMPARE(query.value(0).toString(), stored);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    MemberHistory history(storeIn(dir));
    const QList<MemberLookup> lookups =
        history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob"));
    QCOMPARE(lookups.size(), 1);
    QCOMPARE(lookups.at(0).facts.value(MemberFact::MemberSince), read);
}

void TestMemberHistory::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database") << QByteArray("Favorites\nbob\ncarol\n");
    QTest::newRow("a database's header, then garbage")
        << QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\xA5');
}

void TestMemberHistory::damagedFileIsSetAside()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = storeIn(dir);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    MemberHistory history(path);
    QVERIFY2(history.isOpen(), qPrintable(history.problem()));
    QVERIFY2(history.problem().contains(QLatin1String("set aside")), qPrintable(history.problem()));
    // The damaged file is kept, whole, for the user.
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({QStringLiteral("MemberHistory.sqlite.damaged-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
    // And a new store works.
    QVERIFY(history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(1)));
    QCOMPARE(history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob")).size(), 1);
}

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
    QVERIFY(!history.isOpen());
    QVERIFY(!history.problem().isEmpty());
    QVERIFY(!history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, MemberFacts()));
    QVERIFY(history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob")).isEmpty());
    QVERIFY(!history.forget(QStringLiteral("bob")));
}

void TestMemberHistory::onlyAPlainFileIsAStore_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("a link to another file") << "link";
    QTest::newRow("a link to nowhere") << "dangling link";
    QTest::newRow("a folder") << "folder";
}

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
    QVERIFY(!history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday, factsWithScore(1)));
    QVERIFY(!history.isOpen());
    QVERIFY2(history.problem().contains(QLatin1String("not a plain file")),
             qPrintable(history.problem()));
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("someone else's"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone.db"))));
    // Nothing was set aside in its place either.
    QCOMPARE(QDir(QFileInfo(path).absolutePath())
                 .entryList(QStringList{QStringLiteral("*.damaged-*")}, QDir::AllEntries)
                 .size(),
             0);
}

void TestMemberHistory::opensOnFirstUse()
{
    QTemporaryDir dir;
    MemberHistory history(storeIn(dir));
    history.setKeeping(false);
    history.setKeeping(true);
    QVERIFY(!QFileInfo::exists(storeIn(dir)));
    QVERIFY(history.lookups(QStringLiteral("Ebay"), QStringLiteral("bob")).isEmpty());
    QVERIFY(QFileInfo::exists(storeIn(dir)));
}

QTEST_GUILESS_MAIN(TestMemberHistory)
#include "tst_memberhistory.moc"
