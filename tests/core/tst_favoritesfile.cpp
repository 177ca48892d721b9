#include "Favorites.h"
#include "FavoritesFile.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

class TestFavoritesFile final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void roundTrip();
    void missingFileIsEmpty();
    void sizeLimits_data();
    void sizeLimits();
    void unreadableFileIsReported();
    void failedSaveKeepsTheOldFile();
    void emptyListWritesEmptyFile();
};

namespace {
QStringList favoritesOf(const Favorites &favorites)
{
    QStringList ids;
    for (const Favorite &favorite : favorites)
        ids.append(favorite.userId());
    return ids;
}
} // namespace

void TestFavoritesFile::parse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("duplicates and an empty last line")
        << QByteArray("alice\r\nbob\r\nalice\r\n\r\n") << QStringList{"alice", "bob", "alice"};
    QTest::newRow("last line without line end")
        << QByteArray("alice\r\nbob") << QStringList{"alice", "bob"};
    QTest::newRow("LF only") << QByteArray("alice\nbob\n") << QStringList{"alice", "bob"};
    QTest::newRow("lone CR") << QByteArray("alice\rbob\r") << QStringList{"alice", "bob"};
    QTest::newRow("spaces kept") << QByteArray("  spaced out \r\n") << QStringList{"  spaced out "};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // No user ID is blank, only white space, or holds a NUL.
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{};
    QTest::newRow("blank lines between")
        << QByteArray("alice\n\n\r\n\rbob\n") << QStringList{"alice", "bob"};
    QTest::newRow("white space only")
        << QByteArray(" \r\n\t\r\n\xc2\xa0\r\n\xe3\x80\x80\r\nbob\r\n") << QStringList{"bob"};
    QTest::newRow("a NUL") << QByteArray("ali\0ce\r\n\0\r\nbob\r\n", 16) << QStringList{"bob"};
    QTest::newRow("a byte-order mark alone")
        << QByteArray("\xef\xbb\xbf\r\nbob") << QStringList{"bob"};
    QTest::newRow("UTF-8") << QByteArray("m\xc3\xbcller\r\n")
                           << QStringList{QStringLiteral("m\u00fcller")};
    QTest::newRow("single-byte code page from an older file")
        << QByteArray("m\xfcller\r\n") << QStringList{QStringLiteral("m\u00fcller")};
    // Read back unchanged after a save, which writes no byte-order mark.
    QTest::newRow("byte-order marks at line starts")
        << QByteArray("\xef\xbb\xbf"
                      "alice\r\n\xef\xbb\xbf\xef\xbb\xbf"
                      "bob\r\n")
        << QStringList{"alice", "bob"};
}

void TestFavoritesFile::parse()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    Favorites favorites;
    FavoritesFile::parse(content, favorites);
    QCOMPARE(favoritesOf(favorites), expected);
}

void TestFavoritesFile::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Favorites.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alice\r\nbob\r\nalice\r\n\r\n zed \nlast");
    }
    Favorites favorites;
    QCOMPARE(FavoritesFile::load(path, favorites), FavoritesFile::LoadResult::Loaded);
    favorites.add(QStringLiteral("new one"));
    QVERIFY(FavoritesFile::save(path, favorites));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("alice\r\nbob\r\nalice\r\n zed \r\nlast\r\nnew one\r\n"));
}

void TestFavoritesFile::missingFileIsEmpty()
{
    QTemporaryDir dir;
    Favorites favorites;
    QCOMPARE(FavoritesFile::load(dir.filePath(QStringLiteral("Favorites.txt")), favorites),
             FavoritesFile::LoadResult::Missing);
    QCOMPARE(favorites.count(), 0);
}

void TestFavoritesFile::sizeLimits_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("loaded");

    const QByteArray line = "bob\r\n";
    const QByteArray entries = line.repeated(FavoritesFile::maxEntries);
    QTest::newRow("the most entries") << entries << true;
    QTest::newRow("one entry more") << entries + line << false;
    // Blank lines are no entries.
    QTest::newRow("the most entries and blank lines") << entries + QByteArray(1000, '\n') << true;
    const QByteArray longId(FavoritesFile::maxFileBytes - 2, 'x');
    QTest::newRow("the most bytes") << longId + "\r\n" << true;
    QTest::newRow("one byte more") << longId + "\r\n\n" << false;
    QTest::newRow("blank, but too large")
        << QByteArray(FavoritesFile::maxFileBytes + 1, ' ') << false;
}

void TestFavoritesFile::sizeLimits()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Favorites.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    Favorites favorites;
    QCOMPARE(FavoritesFile::load(path, favorites),
             loaded ? FavoritesFile::LoadResult::Loaded : FavoritesFile::LoadResult::TooLarge);
    QVERIFY(loaded ? favorites.count() > 0 : favorites.count() == 0);
}

void TestFavoritesFile::unreadableFileIsReported()
{
    QTemporaryDir dir;
    Favorites favorites;
    // A folder where the file should be cannot be read as a file, even by root.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Favorites.txt")));
    QCOMPARE(FavoritesFile::load(dir.filePath(QStringLiteral("Favorites.txt")), favorites),
             FavoritesFile::LoadResult::Unreadable);
    QCOMPARE(favorites.count(), 0);
}

void TestFavoritesFile::failedSaveKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Favorites.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("alice\r\n");
    }
    Favorites favorites;
    for (int i = 0; i < 1000; ++i)
        favorites.add(QStringLiteral("bidder%1").arg(i));

    // A disk that fills up during the save: files may not grow beyond 64 bytes.
    struct rlimit old
    {
    };
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool saved = FavoritesFile::save(path, favorites, &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);

    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("alice\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Favorites.txt")});
}

void TestFavoritesFile::emptyListWritesEmptyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Favorites.txt"));
    QVERIFY(FavoritesFile::save(path, Favorites()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 0);
}

QTEST_APPLESS_MAIN(TestFavoritesFile)
#include "tst_favoritesfile.moc"
