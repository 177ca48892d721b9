#include "InstalledRelease.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The record of the installed release beside the program: what the updater never goes back
// from, whatever state the file is in.
class TestInstalledRelease final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void read_data();
    void read();
    void writeReplacesGarbledRecord();
    void writeFailsWhenBlocked();
};

namespace {
const QVersionNumber builtIn(1, 0, 1);
} // namespace

void TestInstalledRelease::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("files"); // empty: refused
    QTest::addColumn<QString>("program");

    QTest::newRow("as written") << QByteArray("release:1.0.3 program:1.0.3\n")
                                << QStringLiteral("1.0.3") << QStringLiteral("1.0.3");
    QTest::newRow("no line end") << QByteArray("release:1.0.3 program:1.0.1")
                                 << QStringLiteral("1.0.3") << QStringLiteral("1.0.1");
    QTest::newRow("program newer than the files")
        << QByteArray("release:1.0.1 program:1.0.3\n") << QString() << QString();
    QTest::newRow("two line ends")
        << QByteArray("release:1.0.3 program:1.0.3\n\n") << QString() << QString();
    QTest::newRow("a carriage return")
        << QByteArray("release:1.0.3 program:1.0.3\r\n") << QString() << QString();
    QTest::newRow("fields swapped")
        << QByteArray("program:1.0.3 release:1.0.3\n") << QString() << QString();
    QTest::newRow("a field more") << QByteArray("release:1.0.3 program:1.0.3 release:1.0.9\n")
                                  << QString() << QString();
    QTest::newRow("a leading zero")
        << QByteArray("release:1.0.03 program:1.0.3\n") << QString() << QString();
    QTest::newRow("four numbers") << QByteArray("release:1.0.3.0 program:1.0.3\n") << QString()
                                  << QString();
    QTest::newRow("cut short") << QByteArray("release:1.0.3 progr") << QString() << QString();
    QTest::newRow("a NUL byte") << QByteArray("release:1.0.3\0 program:1.0.3\n", 29) << QString()
                                << QString();
    QTest::newRow("empty") << QByteArray() << QString() << QString();
}

void TestInstalledRelease::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, files);
    QFETCH(QString, program);
    const std::optional<InstalledRelease> read = InstalledRelease::parse(text);
    QCOMPARE(read.has_value(), !files.isEmpty());
    if (!read)
        return;
    QCOMPARE(read->files.toString(), files);
    QCOMPARE(read->program.toString(), program);
    QCOMPARE(read->text(), text.endsWith('\n') ? text : text + '\n');
}

// Whatever the folder holds, the installed release is never taken as older than the updater's
// own.
void TestInstalledRelease::read_data()
{
    QTest::addColumn<QByteArray>("record"); // null: no record at all
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("program");

    QTest::newRow("no record") << QByteArray() << QStringLiteral("1.0.1")
                               << QStringLiteral("1.0.1");
    QTest::newRow("a newer release installed")
        << QByteArray("release:1.0.3 program:1.0.3\n") << QStringLiteral("1.0.3")
        << QStringLiteral("1.0.3");
    QTest::newRow("files of a release whose program did not arrive")
        << QByteArray("release:1.0.3 program:1.0.1\n") << QStringLiteral("1.0.3")
        << QStringLiteral("1.0.1");
    QTest::newRow("older than the updater") << QByteArray("release:1.0.0 program:1.0.0\n")
                                            << QStringLiteral("1.0.1") << QStringLiteral("1.0.1");
    QTest::newRow("program older than the updater")
        << QByteArray("release:1.0.3 program:1.0.0\n") << QStringLiteral("1.0.3")
        << QStringLiteral("1.0.1");
    QTest::newRow("garbled") << QByteArray("release:1.0.x program:1.0.0\n")
                             << QStringLiteral("1.0.1") << QStringLiteral("1.0.1");
    QTest::newRow("empty") << QByteArray("") << QStringLiteral("1.0.1") << QStringLiteral("1.0.1");
    QTest::newRow("a record with a long tail")
        << QByteArray("release:1.0.3 program:1.0.3\n" + QByteArray(100000, ' '))
        << QStringLiteral("1.0.1") << QStringLiteral("1.0.1");
}

void TestInstalledRelease::read()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, files);
    QFETCH(QString, program);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!record.isNull())
        QVERIFY(TestFiles::write(folder.filePath(InstalledRelease::fileName()), record));
    const InstalledRelease installed = InstalledRelease::read(folder.path(), builtIn);
    QCOMPARE(installed.files.toString(), files);
    QCOMPARE(installed.program.toString(), program);
}

void TestInstalledRelease::writeReplacesGarbledRecord()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(InstalledRelease::fileName());
    QVERIFY(TestFiles::write(path, "garbage that is no record"));

    const InstalledRelease recorded{QVersionNumber(1, 0, 3), QVersionNumber(1, 0, 2)};
    QVERIFY(recorded.write(folder.path()));
    QCOMPARE(TestFiles::Read(path), QByteArray("release:1.0.3 program:1.0.2\n"));
    const InstalledRelease read = InstalledRelease::read(folder.path(), builtIn);
    QCOMPARE(read.files, recorded.files);
    QCOMPARE(read.program, recorded.program);
    // Nothing of the save is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{InstalledRelease::fileName()});
}

void TestInstalledRelease::writeFailsWhenBlocked()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(InstalledRelease::fileName()));
    const InstalledRelease recorded{QVersionNumber(1, 0, 3), QVersionNumber(1, 0, 3)};
    QVERIFY(!recorded.write(folder.path()));
    QVERIFY(!recorded.write(folder.filePath(QStringLiteral("gone"))));
}

QTEST_MAIN(TestInstalledRelease)
#include "tst_installedrelease.moc"
