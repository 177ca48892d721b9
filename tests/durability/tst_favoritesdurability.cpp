#include "Favorites.h"
#include "FavoritesFile.h"
#include "FavoritesVersions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <random>
#include <thread>

// Kills a process in the middle of saving the favorites file, again and again, and looks at
// what it left behind.
class TestFavoritesDurability final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writerSavesEveryVersion();
    void killedDuringSave_data();
    void killedDuringSave();

private:
    struct Run
    {
        int lastAnnounced = -1; // the version whose save began last
        QString problem;        // why the run says nothing about the file
    };

    // Starts the writer and kills it right after it announced its linesBeforeKill-th save,
    // plus delayMicros, so that the kill falls somewhere inside that save.
    Run killWriter(const QString &path, int linesBeforeKill, int delayMicros);
    static void verifyWholeVersion(const QString &folder, int older, int newer);
};

namespace {
const QString writerProgram = QStringLiteral(FAVORITES_WRITER);

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}
} // namespace

void TestFavoritesDurability::initTestCase()
{
    QVERIFY2(QFile::exists(writerProgram), "build the favorites_writer target");
}

void TestFavoritesDurability::writerSavesEveryVersion()
{
    // Without a kill the writer must leave the last version, or the checks below prove nothing.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QLatin1String(FavoritesFile::fileName));
    QVERIFY(FavoritesFile::save(path, [] {
        Favorites favorites;
        FavoritesVersions::fill(favorites, 10);
        return favorites;
    }()));

    QProcess writer;
    writer.start(writerProgram, {path, QStringLiteral("5")});
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
    QByteArray expectedOutput;
    for (int count = 11; count <= 15; ++count)
        expectedOutput += FavoritesVersions::savingLine(count);
    QCOMPARE(writer.readAllStandardOutput(), expectedOutput);
    verifyWholeVersion(folder.path(), 15, 15);
}

void TestFavoritesDurability::killedDuringSave_data()
{
    QTest::addColumn<int>("initialCount");
    QTest::addColumn<bool>("freshEachRun");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("maxLinesBeforeKill");
    QTest::addColumn<quint32>("seed");

    // Every run goes on from whatever the previous kill left.
    QTest::newRow("replacing a long list") << 3000 << false << 40 << 12 << 20240517u;
    QTest::newRow("replacing a short list") << 1 << false << 25 << 4 << 7u;
    // The very first save: before it completes there is no file at all.
    QTest::newRow("creating the file") << 0 << true << 15 << 2 << 1999u;
}

void TestFavoritesDurability::killedDuringSave()
{
    QFETCH(int, initialCount);
    QFETCH(bool, freshEachRun);
    QFETCH(int, runs);
    QFETCH(int, maxLinesBeforeKill);
    QFETCH(quint32, seed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QLatin1String(FavoritesFile::fileName));
    if (initialCount > 0) {
        Favorites favorites;
        FavoritesVersions::fill(favorites, initialCount);
        QVERIFY(FavoritesFile::save(path, favorites));
    }

    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lines(1, maxLinesBeforeKill);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    for (int run = 0; run < runs; ++run) {
        if (freshEachRun)
            QFile::remove(path);
        const Run result = killWriter(path, lines(random), delayMicros(random));
        QVERIFY2(result.problem.isEmpty(),
                 qPrintable(QStringLiteral("run %1: %2").arg(run).arg(result.problem)));
        verifyWholeVersion(folder.path(), result.lastAnnounced - 1, result.lastAnnounced);
        if (QTest::currentTestFailed()) {
            qWarning("after run %d of seed %u", run, seed);
            return;
        }
    }
}

TestFavoritesDurability::Run
TestFavoritesDurability::killWriter(const QString &path, int linesBeforeKill, int delayMicros)
{
    Run run;
    QProcess writer;
    int seen = 0;
    bool killed = false;
    const auto readLines = [&] {
        while (writer.canReadLine()) {
            const int count = FavoritesVersions::countOfSavingLine(writer.readLine());
            if (count < 0) {
                run.problem = QStringLiteral("the writer printed something unexpected");
                continue;
            }
            run.lastAnnounced = count;
            if (!killed && ++seen >= linesBeforeKill) {
                // The announced save has just begun; the delay moves the kill through it.
                std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
                writer.kill();
                killed = true;
            }
        }
    };
    connect(&writer, &QProcess::readyReadStandardOutput, this, readLines);
    QSignalSpy finished(&writer, &QProcess::finished);

    // Far more saves than any run reaches: the writer stops by itself should a kill be lost.
    writer.start(writerProgram, {path, QStringLiteral("100000")});
    if (!writer.waitForStarted(30000)) {
        run.problem = writer.errorString();
        return run;
    }
    if (!finished.wait(60000) && finished.isEmpty()) {
        writer.kill();
        writer.waitForFinished(5000);
        run.problem = QStringLiteral("the writer neither finished nor was killed");
        return run;
    }
    readLines(); // what it printed just before the kill
    if (!killed || writer.exitStatus() != QProcess::CrashExit) {
        run.problem = QStringLiteral("the writer ended on its own: %1")
                          .arg(QString::fromLocal8Bit(writer.readAllStandardError()));
    } else if (run.lastAnnounced < 0) {
        run.problem = QStringLiteral("the writer announced no save");
    }
    return run;
}

void TestFavoritesDurability::verifyWholeVersion(const QString &folder, int older, int newer)
{
    const QString name = QLatin1String(FavoritesFile::fileName);
    const QString path = QDir(folder).filePath(name);
    const QStringList entries = entriesOf(folder);

    // A kill between linking the finished copy under a temporary name and renaming it over the
    // file can leave that copy behind. Loading never reads it; anything else must not be there.
    static const QRegularExpression leftover(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(name)));
    for (const QString &entry : entries) {
        QVERIFY2(entry == name || leftover.match(entry).hasMatch(),
                 qPrintable(QStringLiteral("unexpected %1 beside the favorites file").arg(entry)));
    }

    // Version 0 is the file that was never saved.
    if (!QFile::exists(path)) {
        QVERIFY2(
            older == 0,
            qPrintable(
                QStringLiteral("no file where version %1 or %2 belongs").arg(older).arg(newer)));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    file.close();
    const bool isOlder = older > 0 && content == FavoritesVersions::content(older);
    const bool isNewer = content == FavoritesVersions::content(newer);
    QVERIFY2(isOlder || isNewer,
             qPrintable(QStringLiteral("%1 bytes, neither version %2 (%3 bytes) nor %4 (%5 bytes)")
                            .arg(content.size())
                            .arg(older)
                            .arg(FavoritesVersions::content(older).size())
                            .arg(newer)
                            .arg(FavoritesVersions::content(newer).size())));

    // And the program reads it back as that version.
    Favorites loaded;
    QCOMPARE(FavoritesFile::load(path, loaded), FavoritesFile::LoadResult::Loaded);
    QCOMPARE(loaded.count(), isNewer ? newer : older);
}

QTEST_GUILESS_MAIN(TestFavoritesDurability)
#include "tst_favoritesdurability.moc"
