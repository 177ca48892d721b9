#include "ProgramInfo.h"
#include "VersionPage.h"

#include <QTest>

using Outcome = VersionPageResult::Outcome;
Q_DECLARE_METATYPE(VersionPageResult::Outcome)

class TestVersionPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void announcedVersion_data();
    void announcedVersion();
    void projectReleaseIsTheInstalledOne();
};

void TestVersionPage::announcedVersion_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("announced");

    const auto padding = [](int length) {
        return QString(length, QLatin1Char('x'));
    };

    QTest::newRow("same version") << QStringLiteral("Version =1.0.0+") << Outcome::SameVersion
                                  << QStringLiteral("1.0.0");
    QTest::newRow("newer version")
        << QStringLiteral("Version =1.0.1+") << Outcome::NewerVersion << QStringLiteral("1.0.1");
    // By its numbers: as text, "1.10.0" comes before "1.9.0".
    QTest::newRow("newer by its numbers")
        << QStringLiteral("Version =1.10.0+") << Outcome::NewerVersion << QStringLiteral("1.10.0");
    QTest::newRow("older version")
        << QStringLiteral("Version =0.9.9+") << Outcome::OlderVersion << QStringLiteral("0.9.9");
    QTest::newRow("space after marker")
        << QStringLiteral("Version = 1.0.0+") << Outcome::SameVersion << QStringLiteral(" 1.0.0");
    QTest::newRow("fourth number")
        << QStringLiteral("Version =1.0.0.1+") << Outcome::Unreadable << QStringLiteral("1.0.0.1");
    QTest::newRow("leading zero") << QStringLiteral("Version =1.0.01+") << Outcome::Unreadable
                                  << QStringLiteral("1.0.01");
    QTest::newRow("words") << QStringLiteral("Version =latest+") << Outcome::Unreadable
                           << QStringLiteral("latest");
    QTest::newRow("empty version")
        << QStringLiteral("Version =+") << Outcome::Unreadable << QString();
    QTest::newRow("inside html")
        << QStringLiteral("<html><body><p>Latest: Version =1.0.0+ (stable)</p></body></html>")
        << Outcome::SameVersion << QStringLiteral("1.0.0");
    QTest::newRow("text after plus ignored") << QStringLiteral("Version =1.0.0+2.0.0+")
                                             << Outcome::SameVersion << QStringLiteral("1.0.0");
    QTest::newRow("first of several markers, same")
        << QStringLiteral("Version =1.0.0+ Version =2.0.0+") << Outcome::SameVersion
        << QStringLiteral("1.0.0");
    QTest::newRow("first of several markers, other")
        << QStringLiteral("Version =2.0.0+ Version =1.0.0+") << Outcome::NewerVersion
        << QStringLiteral("2.0.0");
    QTest::newRow("plus only before marker")
        << QStringLiteral("a+b Version =1.0.1") << Outcome::NoVersionEnd << QString();
    QTest::newRow("marker without plus")
        << QStringLiteral("Version =1.0.1") << Outcome::NoVersionEnd << QString();
    QTest::newRow("marker in other case")
        << QStringLiteral("version =1.0.1+") << Outcome::NoMarker << QString();
    QTest::newRow("marker without space")
        << QStringLiteral("Version=1.0.1+") << Outcome::NoMarker << QString();
    QTest::newRow("empty page") << QString() << Outcome::NoMarker << QString();
    QTest::newRow("server error page")
        << QStringLiteral("<html><h1>404 Not Found</h1></html>") << Outcome::NoMarker << QString();
    QTest::newRow("whole marker and plus end at the limit")
        << padding(5000 - 15) + QStringLiteral("Version =2.0.0+") << Outcome::NewerVersion
        << QStringLiteral("2.0.0");
    QTest::newRow("plus just beyond the limit")
        << padding(5000 - 14) + QStringLiteral("Version =2.0.0+") << Outcome::NoVersionEnd
        << QString();
    QTest::newRow("marker across the limit")
        << padding(5000 - 5) + QStringLiteral("Version =2+") << Outcome::NoMarker << QString();
    QTest::newRow("marker beyond the limit")
        << padding(6000) + QStringLiteral("Version =2.0.0+") << Outcome::NoMarker << QString();
}

void TestVersionPage::announcedVersion()
{
    QFETCH(QString, page);
    QFETCH(Outcome, outcome);
    QFETCH(QString, announced);

    const VersionPageResult result = parseVersionPage(page, QStringLiteral("1.0.0"));
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.announcedVersion, announced);
    QCOMPARE(result.offersUpdate(), outcome == Outcome::NewerVersion);
}

void TestVersionPage::projectReleaseIsTheInstalledOne()
{
    // A version page that announces the release being run offers no update to it.
    const QString project = QStringLiteral(LOOKWELL_PROJECT_VERSION);
    QCOMPARE(ProgramInfo::builtInVersion(), project);
    QCOMPARE(ProgramInfo::versionRecord().toString(), project);
    const VersionPageResult result =
        parseVersionPage(QStringLiteral("Version =") + project + QStringLiteral("+"));
    QCOMPARE(result.outcome, Outcome::SameVersion);
    QVERIFY(!result.offersUpdate());
}

QTEST_GUILESS_MAIN(TestVersionPage)
#include "tst_versionpage.moc"
