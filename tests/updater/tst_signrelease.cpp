#include "Minisign.h"
#include "ReleaseStamp.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The maker's release-signing script, run as the maker runs it.
class TestSignRelease final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signs_data();
    void signs();
};

namespace {
const QStringList updateFiles = {
    QStringLiteral("OpeningScreen.htm"), QStringLiteral("Graphic1.gif"),
    QStringLiteral("Graphic2.gif"),      QStringLiteral("Graphic3.gif"),
    QStringLiteral("Graphic4.gif"),      QStringLiteral("Graphic5.gif"),
    QStringLiteral("Graphic6.gif"),      QStringLiteral("LookwellPro")};
} // namespace

void TestSignRelease::signs_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("versionArgument");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("a whole release") << updateFiles << QStringList{QStringLiteral("1.0.2")} << 0;
    QTest::newRow("no version") << updateFiles << QStringList() << 2;
    QTest::newRow("an empty version") << updateFiles << QStringList{QString()} << 2;
    QTest::newRow("a version that is no number")
        << updateFiles << QStringList{QStringLiteral("1.0.2 beta")} << 2;
    QTest::newRow("zeros and long numbers")
        << updateFiles << QStringList{QStringLiteral("0.10.123456789")} << 0;
    // The updater would refuse what these sign.
    QTest::newRow("two numbers") << updateFiles << QStringList{QStringLiteral("1.0")} << 2;
    QTest::newRow("four numbers") << updateFiles << QStringList{QStringLiteral("1.0.2.0")} << 2;
    QTest::newRow("a leading zero") << updateFiles << QStringList{QStringLiteral("1.0.02")} << 2;
    QTest::newRow("a number of ten digits")
        << updateFiles << QStringList{QStringLiteral("1.0.1234567890")} << 2;
    QTest::newRow("a line end in the version")
        << updateFiles << QStringList{QStringLiteral("1.0.2\n1.0.3")} << 2;
    QTest::newRow("a picture missing")
        << updateFiles.mid(0, 3) + updateFiles.mid(4) << QStringList{QStringLiteral("1.0.2")} << 1;
    QTest::newRow("no main program")
        << updateFiles.mid(0, 7) << QStringList{QStringLiteral("1.0.2")} << 1;
}

void TestSignRelease::signs()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, versionArgument);
    QFETCH(int, exitCode);

    QTemporaryDir release;
    QVERIFY(release.isValid());
    for (const QString &name : files)
        QVERIFY(TestFiles::write(release.filePath(name), name.toUtf8() + " of the release"));

    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
                 QStringList{QStringLiteral(RELEASE_SIGNING_SCRIPT), release.path(),
                             TestFiles::KeyFile(QStringLiteral("test.key")),
                             TestFiles::KeyFile(QStringLiteral("test.pub"))} +
                     versionArgument);
    script.closeWriteChannel();
    QVERIFY(script.waitForFinished(60000));
    const QByteArray output = script.readAll();
    QVERIFY2(script.exitCode() == exitCode, output.constData());

    const auto key = Minisign::parsePublicKey(TestFiles::PublicKeyText(QStringLiteral("test")));
    QVERIFY(key);
    for (const QString &name : files) {
        const QString signature = release.filePath(name + QLatin1String(".minisig"));
        if (exitCode != 0) {
            // Nothing half signed.
            QVERIFY2(!QFile::exists(signature), qPrintable(signature));
            continue;
        }
        const Minisign::Result result =
            Minisign::verifyFile(release.filePath(name), TestFiles::Read(signature), *key);
        QCOMPARE(result.verdict, Minisign::Verdict::Valid);
        QCOMPARE(result.trustedComment,
                 QStringLiteral("file:%1 version:%2").arg(name, versionArgument.first()));
        // What the script signs is what the updater reads.
        const auto stamp = ReleaseStamp::fromTrustedComment(result.trustedComment);
        QVERIFY(stamp);
        QCOMPARE(stamp->file, name);
        QCOMPARE(stamp->version.toString(), versionArgument.first());
    }
}

QTEST_MAIN(TestSignRelease)
#include "tst_signrelease.moc"
