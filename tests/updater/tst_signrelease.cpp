#include "Minisign.h"
#include "ReleaseStamp.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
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
    QTest::addColumn<bool>("withSize");

    QTest::newRow("a whole release")
        << updateFiles << QStringList{QStringLiteral("1.0.2")} << 0 << false;
    QTest::newRow("a whole release, with sizes")
        << updateFiles << QStringList{QStringLiteral("1.0.2")} << 0 << true;
    QTest::newRow("with sizes, no version") << updateFiles << QStringList() << 2 << true;
    QTest::newRow("no version") << updateFiles << QStringList() << 2 << false;
    QTest::newRow("an empty version") << updateFiles << QStringList{QString()} << 2 << false;
    QTest::newRow("a version that is no number")
        << updateFiles << QStringList{QStringLiteral("1.0.2 beta")} << 2 << false;
    QTest::newRow("zeros and long numbers")
        << updateFiles << QStringList{QStringLiteral("0.10.123456789")} << 0 << false;
    // The updater would refuse what these sign.
    QTest::newRow("two numbers") << updateFiles << QStringList{QStringLiteral("1.0")} << 2 << false;
    QTest::newRow("four numbers") << updateFiles << QStringList{QStringLiteral("1.0.2.0")} << 2
                                  << false;
    QTest::newRow("a leading zero")
        << updateFiles << QStringList{QStringLiteral("1.0.02")} << 2 << false;
    QTest::newRow("a number of ten digits")
        << updateFiles << QStringList{QStringLiteral("1.0.1234567890")} << 2 << false;
    QTest::newRow("a line end in the version")
        << updateFiles << QStringList{QStringLiteral("1.0.2\n1.0.3")} << 2 << false;
    QTest::newRow("a picture missing") << updateFiles.mid(0, 3) + updateFiles.mid(4)
                                       << QStringList{QStringLiteral("1.0.2")} << 1 << false;
    QTest::newRow("no main program")
        << updateFiles.mid(0, 7) << QStringList{QStringLiteral("1.0.2")} << 1 << false;
}

void TestSignRelease::signs()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, versionArgument);
    QFETCH(int, exitCode);
    QFETCH(bool, withSize);

    QTemporaryDir release;
    QVERIFY(release.isValid());
    for (const QString &name : files)
        QVERIFY(TestFiles::write(release.filePath(name), name.toUtf8() + " of the release"));

    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
                 QStringList{QStringLiteral(RELEASE_SIGNING_SCRIPT)} +
                     (withSize ? QStringList{QStringLiteral("--with-size")} : QStringList()) +
                     QStringList{release.path(), TestFiles::KeyFile(QStringLiteral("test.key")),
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
        const qint64 size = QFileInfo(release.filePath(name)).size();
        QString comment = QStringLiteral("file:%1 version:%2").arg(name, versionArgument.first());
        if (withSize)
            comment += QStringLiteral(" size:%1").arg(size);
        QCOMPARE(result.trustedComment, comment);
        // What the script signs is what the updater reads.
        const auto stamp = ReleaseStamp::fromTrustedComment(result.trustedComment);
        QVERIFY(stamp);
        QCOMPARE(stamp->file, name);
        QCOMPARE(stamp->version.toString(), versionArgument.first());
        QCOMPARE(stamp->size, withSize ? size : 0);
    }
}

QTEST_MAIN(TestSignRelease)
#include "tst_signrelease.moc"
