#include "UpdaterLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestUpdaterLauncher final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsTheUpdaterFromTheProgramFolder();
    void reportsWhatKeepsItFromStarting_data();
    void reportsWhatKeepsItFromStarting();
};

namespace {
bool writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return file.setPermissions(permissions);
}

const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
const QFile::Permissions runnable = readWrite | QFile::ExeOwner;
} // namespace

void TestUpdaterLauncher::startsTheUpdaterFromTheProgramFolder()
{
#ifndef Q_OS_UNIX
    QSKIP("The fake updater is a shell script.");
#endif
    // A space in the folder name must not split the program's path.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/lookwell program XXXXXX"));
    QVERIFY(folder.isValid());
    const QString report = folder.filePath(QStringLiteral("report.txt"));
    const QByteArray script = "#!/bin/sh\n"
                              "printf '%s\\n%s\\n' \"$(pwd -P)\" \"$#\" > \"$0.part\"\n"
                              "mv \"$0.part\" '" +
                              report.toUtf8() + "'\n";
    const QString updater = folder.filePath(QStringLiteral("Renewel"));
    QVERIFY(writeFile(updater, script, runnable));

    UpdaterLauncher launcher(folder.path());
    QCOMPARE(launcher.updaterPath(),
             QDir(folder.path()).absoluteFilePath(QStringLiteral("Renewel")));
    QVERIFY2(launcher.start(), qPrintable(launcher.errorString()));
    QVERIFY(launcher.errorString().isEmpty());

    QTRY_VERIFY(QFile::exists(report));
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QDir(folder.path()).canonicalPath());
    QCOMPARE(lines.value(1), QStringLiteral("0"));
}

void TestUpdaterLauncher::reportsWhatKeepsItFromStarting_data()
{
    QTest::addColumn<QString>("setup");

    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("not runnable") << QStringLiteral("not runnable");
    QTest::newRow("a folder of that name") << QStringLiteral("folder");
    QTest::newRow("runnable but not a program") << QStringLiteral("garbage");
}

void TestUpdaterLauncher::reportsWhatKeepsItFromStarting()
{
    QFETCH(QString, setup);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString updater = folder.filePath(UpdaterLauncher::updaterFileName());
    if (setup == QLatin1String("not runnable"))
        QVERIFY(writeFile(updater, "#!/bin/sh\nexit 0\n", readWrite));
    else if (setup == QLatin1String("folder"))
        QVERIFY(QDir(folder.path()).mkdir(UpdaterLauncher::updaterFileName()));
    else if (setup == QLatin1String("garbage"))
        QVERIFY(writeFile(updater, QByteArray(64, '\x01'), runnable));

    UpdaterLauncher launcher(folder.path());
    QVERIFY(!launcher.start());
    QVERIFY(launcher.errorString().contains(QDir::toNativeSeparators(updater)));
}

QTEST_GUILESS_MAIN(TestUpdaterLauncher)
#include "tst_updaterlauncher.moc"
