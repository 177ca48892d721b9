#include "Favorites.h"
#include "FavoritesFile.h"
#include "FavoritesVersions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <random>
#include <thread>

// Kills a process in the middle of saving the favorites file, again and again, and looks at
// what it left behind; and kills the program right after the user changed the favorites.
class TestFavoritesDurability final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writerSavesEveryVersion();
    void killedDuringSave_data();
    void killedDuringSave();
    void changeSurvivesAKill_data();
    void changeSurvivesAKill();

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
const QString driverProgram = QStringLiteral(FAVORITES_DRIVER);

// The program's settings, web profile and runtime files in a folder of the test's own.
QProcessEnvironment ownSession(const QString &root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = QDir(root).filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(variable), folder);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *variable : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}
} // namespace

void TestFavoritesDurability::initTestCase()
{
    QVERIFY2(QFile::exists(writerProgram), "build the favorites_writer target");
    QVERIFY2(QFile::exists(driverProgram), "build the favorites_driver target");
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

void TestFavoritesDurability::changeSurvivesAKill_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file yet
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("the first favorite makes the file")
        << QByteArray() << QStringList{"add:alice"} << QByteArray("alice\r\n");
    QTest::newRow("added in the main window")
        << QByteArray("carol\r\nbob\r\n") << QStringList{"add:alice"}
        << QByteArray("carol\r\nbob\r\nalice\r\n");
    QTest::newRow("added one after the other")
        << QByteArray("carol\r\n") << QStringList{"add:alice", "add:bob", "add:dave"}
        << QByteArray("carol\r\nalice\r\nbob\r\ndave\r\n");
    QTest::newRow("added in the compact window")
        << QByteArray("carol\r\n") << QStringList{"compact-add:dave"}
        << QByteArray("carol\r\ndave\r\n");
    // The favorites window keeps its list sorted and is still open at the kill.
    QTest::newRow("deleted in the favorites window")
        << QByteArray("carol\r\nbob\r\nalice\r\n") << QStringList{"favorites-delete:bob"}
        << QByteArray("alice\r\ncarol\r\n");
    QTest::newRow("added in the favorites window")
        << QByteArray("carol\r\n") << QStringList{"favorites-add:bob"}
        << QByteArray("bob\r\ncarol\r\n");
    // Both windows hold one list: the second window's save keeps the first one's add.
    QTest::newRow("added in two main windows of one run")
        << QByteArray("carol\r\n") << QStringList{"add:alice", "new-window", "add:bob"}
        << QByteArray("carol\r\nalice\r\nbob\r\n");
}

void TestFavoritesDurability::changeSurvivesAKill()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, after);

    QTemporaryDir session;
    QTemporaryDir program;
    QVERIFY(session.isValid() && program.isValid());
    QFile file(program.filePath(QLatin1String(FavoritesFile::fileName)));
    if (!before.isEmpty()) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
        file.close();
    }

    QProcess driver;
    driver.setProcessEnvironment(ownSession(session.path()));
    driver.start(driverProgram, QStringList{program.path()} + steps);
    QVERIFY2(driver.waitForStarted(30000), qPrintable(driver.errorString()));
    QStringList announced;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            while (driver.canReadLine())
                announced.append(QString::fromUtf8(driver.readLine()).trimmed());
            return announced.size() == steps.size() || driver.state() == QProcess::NotRunning;
        }(),
        120000);
    QVERIFY2(announced.size() == steps.size(), driver.readAllStandardError().constData());
    QCOMPARE(announced.constLast(), QStringLiteral("done ") + steps.constLast());

    // At once, with the window as the last step left it.
    driver.kill();
    QVERIFY(driver.waitForFinished(30000));
    QCOMPARE(driver.exitStatus(), QProcess::CrashExit);

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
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
