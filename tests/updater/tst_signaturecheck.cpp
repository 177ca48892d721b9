#include "FakeTransfer.h"
#include "InstalledRelease.h"
#include "SignatureCheck.h"
#include "TestFiles.h"
#include "UpdateFiles.h"

#include <QTemporaryDir>
#include <QTest>

// Each file of an update is accepted only with the maker's signature made for that very file
// of a release it may install; signatures made by the real minisign tool.
class TestSignatureCheck final : public QObject
{
    Q_OBJECT

public:
    enum Case
    {
        Good,
        WrongFileName,
        OlderVersion,
        SameVersion,
        NoVersion,
        MinisignDefaultComment,
        TwoFileFields,
        FourPartRelease,
        TamperedFile,
        TamperedComment,
        MissingSignature,
    };
    Q_ENUM(Case)

private Q_SLOTS:
    void accept_data();
    void accept();
    void strictComments_data();
    void strictComments();
    void releaseRules_data();
    void releaseRules();
};

namespace {
const QVersionNumber installed(1, 0, 1);
const QString url = QStringLiteral("http://www.tessaly.example/downloads/updates/");
} // namespace

void TestSignatureCheck::accept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Case>("signature");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("reason");

    const QString picture = QStringLiteral("Graphic2.gif");
    const QString program = mainProgramName();
    for (const QString &name : {picture, program}) {
        const bool isProgram = name == program;
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s, %s", qPrintable(name), what);
        };
        row("good") << name << Good << true << QString();
        row("signed for another file")
            << name << WrongFileName << false
            << QStringLiteral("Its signature is for another file (Graphic3.gif).");
        row("older release") << name << OlderVersion << false
                             << (isProgram ? QStringLiteral("It is release 1.0.0, which is not "
                                                            "newer than the installed 1.0.1.")
                                           : QStringLiteral("It belongs to release 1.0.0, older "
                                                            "than the installed 1.0.1."));
        // The pictures of the installed release may come again; the program must be new.
        row("same release") << name << SameVersion << !isProgram
                            << (isProgram ? QStringLiteral("It is release 1.0.1, which is not "
                                                           "newer than the installed 1.0.1.")
                                          : QString());
        row("no release named") << name << NoVersion << false
                                << QStringLiteral("Its signature does not name a release version.");
        row("minisign's own comment")
            << name << MinisignDefaultComment << false
            << QStringLiteral("Its signature does not name a release version.");
        // Once read as the last "file:" field and as a release newer than 1.0.1.
        const QString malformed = QStringLiteral("Its signature's comment is not in the maker's "
                                                 "form.");
        row("a second file field") << name << TwoFileFields << false << malformed;
        row("a release of four numbers") << name << FourPartRelease << false << malformed;
        row("file changed after signing") << name << TamperedFile << false
                                          << QStringLiteral("The file is not the one its maker "
                                                            "signed.");
        row("comment changed after signing")
            << name << TamperedComment << false
            << QStringLiteral("The signature's comment has been altered.");
        row("no signature") << name << MissingSignature << false
                            << QStringLiteral("Its signature could not be fetched (the server "
                                              "answered 404).");
    }
}

void TestSignatureCheck::accept()
{
    QFETCH(QString, name);
    QFETCH(Case, signature);
    QFETCH(bool, accepted);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(name + QLatin1String(".part"));
    const QByteArray content = TestFiles::pattern(5000, 7);
    QVERIFY(TestFiles::write(file, content));

    QString comment;
    switch (signature) {
    case WrongFileName:
        comment = QStringLiteral("file:Graphic3.gif version:1.0.2");
        break;
    case OlderVersion:
        comment = QStringLiteral("file:%1 version:1.0.0").arg(name);
        break;
    case SameVersion:
        comment = QStringLiteral("file:%1 version:1.0.1").arg(name);
        break;
    case NoVersion:
        comment = QStringLiteral("file:%1").arg(name);
        break;
    case MinisignDefaultComment:
        break;
    case TwoFileFields:
        comment = QStringLiteral("file:Graphic1.gif version:9.9.9 file:%1").arg(name);
        break;
    case FourPartRelease:
        comment = QStringLiteral("file:%1 version:1.0.1.0").arg(name);
        break;
    default:
        comment = QStringLiteral("file:%1 version:1.0.2").arg(name);
        break;
    }
    QString error;
    QVERIFY2(TestFiles::Sign(file, QStringLiteral("test"), false, &error, comment),
             qPrintable(error));
    QByteArray signatureText = TestFiles::Read(file + QLatin1String(".minisig"));
    if (signature == TamperedFile)
        QVERIFY(TestFiles::write(file, content + "payload"));
    if (signature == TamperedComment) {
        QList<QByteArray> lines = signatureText.split('\n');
        lines[2] = "trusted comment: file:" + name.toUtf8() + " version:9.9.9";
        signatureText = lines.join('\n');
    }

    FakeTransfer transfer;
    FakeTransfer::Answer answer;
    answer.statusLine = QStringLiteral("HTTP/1.1 200 OK");
    answer.body = signatureText;
    if (signature == MissingSignature) {
        answer.statusLine = QStringLiteral("HTTP/1.1 404 Not Found");
        answer.body = "not here";
    }
    transfer.queueAnswer(answer);
    SignatureCheck check(TestFiles::PublicKeyText(QStringLiteral("test")),
                         ReleaseStampCheck(InstalledRelease{installed, installed}), &transfer);
    QString why;
    ReleaseStamp stamp;
    // Everything but the file's own content is judged before the file is fetched.
    const bool fetched = check.fetch(url + name, name, name == mainProgramName(), &why, &stamp);
    QCOMPARE(fetched, accepted || signature == TamperedFile);
    QCOMPARE(transfer.lastCall().url, url + name + QLatin1String(".minisig"));
    if (fetched) {
        QVERIFY(why.isEmpty());
        QCOMPARE(stamp.toTrustedComment(), comment);
        QCOMPARE(check.matches(file, &why), accepted);
    }
    QCOMPARE(why, reason);
}

// The comment is taken only in the very form the signing script writes; anything else could
// be read in more than one way.
void TestSignatureCheck::strictComments_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("file"); // empty: refused
    QTest::addColumn<QString>("version");
    QTest::addColumn<qint64>("size"); // 0: not named

    const auto accepted = [](const char *name, const QString &comment, const QString &file,
                             const QString &version, qint64 size = 0) {
        QTest::newRow(name) << comment << file << version << size;
    };
    const auto refused = [](const char *name, const QString &comment) {
        QTest::newRow(name) << comment << QString() << QString() << qint64(0);
    };
    accepted("ours", QStringLiteral("file:Graphic1.gif version:1.0.2"),
             QStringLiteral("Graphic1.gif"), QStringLiteral("1.0.2"));
    accepted("the main program, zeros and long numbers",
             QStringLiteral("file:%1 version:0.10.123456789").arg(mainProgramName()),
             mainProgramName(), QStringLiteral("0.10.123456789"));
    accepted("with its size", QStringLiteral("file:Graphic1.gif version:1.0.2 size:738"),
             QStringLiteral("Graphic1.gif"), QStringLiteral("1.0.2"), 738);
    accepted("the largest size a download may announce",
             QStringLiteral("file:%1 version:1.0.2 size:2147483647").arg(mainProgramName()),
             mainProgramName(), QStringLiteral("1.0.2"), 2147483647);

    refused("a size of nothing", QStringLiteral("file:Graphic1.gif version:1.0.2 size:0"));
    refused("a size with a leading zero",
            QStringLiteral("file:Graphic1.gif version:1.0.2 size:0738"));
    refused("a size beyond what a download may announce",
            QStringLiteral("file:Graphic1.gif version:1.0.2 size:2147483648"));
    refused("a size of eleven digits",
            QStringLiteral("file:Graphic1.gif version:1.0.2 size:10000000000"));
    refused("an empty size", QStringLiteral("file:Graphic1.gif version:1.0.2 size:"));
    refused("a size with a sign", QStringLiteral("file:Graphic1.gif version:1.0.2 size:+738"));
    refused("a size in other units", QStringLiteral("file:Graphic1.gif version:1.0.2 size:1k"));
    refused("two sizes", QStringLiteral("file:Graphic1.gif version:1.0.2 size:738 size:9999"));
    refused("the size before the release",
            QStringLiteral("file:Graphic1.gif size:738 version:1.0.2"));
    refused("a field after the size",
            QStringLiteral("file:Graphic1.gif version:1.0.2 size:738 signer:x"));

    // The two that got through before.
    refused("a second file field",
            QStringLiteral("file:Graphic1.gif version:9.9.9 file:LookwellPro"));
    refused("four numbers", QStringLiteral("file:LookwellPro version:1.0.1.0"));

    refused("a second version field",
            QStringLiteral("file:Graphic1.gif version:1.0.2 version:1.0.3"));
    refused("minisign's own fields beside ours",
            QStringLiteral("timestamp:1765900000\tfile:LookwellPro\thashed version:2.0.0"));
    refused("minisign's default names no release",
            QStringLiteral("timestamp:1765900000\tfile:LookwellPro\thashed"));
    refused("a field after ours", QStringLiteral("file:Graphic1.gif version:1.0.2 signer:x"));
    refused("fields swapped", QStringLiteral("version:1.0.2 file:Graphic1.gif"));
    refused("a tab between the fields", QStringLiteral("file:Graphic1.gif\tversion:1.0.2"));
    refused("two spaces between the fields", QStringLiteral("file:Graphic1.gif  version:1.0.2"));
    refused("a space before", QStringLiteral(" file:Graphic1.gif version:1.0.2"));
    refused("a space after", QStringLiteral("file:Graphic1.gif version:1.0.2 "));
    refused("field names in capitals", QStringLiteral("File:Graphic1.gif Version:1.0.2"));
    refused("no file name", QStringLiteral("file: version:1.0.2"));
    refused("a file that is not part of an update", QStringLiteral("file:Renewel version:1.0.2"));
    refused("a path", QStringLiteral("file:../Graphic1.gif version:1.0.2"));
    refused("two numbers", QStringLiteral("file:Graphic1.gif version:1.0"));
    refused("a leading zero", QStringLiteral("file:Graphic1.gif version:1.0.02"));
    refused("a zero before the first number", QStringLiteral("file:Graphic1.gif version:01.0.2"));
    refused("not a plain number", QStringLiteral("file:Graphic1.gif version:1.0.2-rc1"));
    refused("a sign", QStringLiteral("file:Graphic1.gif version:+1.0.2"));
    refused("an empty number", QStringLiteral("file:Graphic1.gif version:1..2"));
    refused("a dot at the end", QStringLiteral("file:Graphic1.gif version:1.0.2."));
    refused("digits of another script", QStringLiteral("file:Graphic1.gif version:1.0.\u0662"));
    refused("a number too large to hold",
            QStringLiteral("file:Graphic1.gif version:1.0.4294967298"));
    refused("no release", QStringLiteral("file:Graphic1.gif"));
    refused("empty", QString());
}

void TestSignatureCheck::strictComments()
{
    QFETCH(QString, comment);
    QFETCH(QString, file);
    QFETCH(QString, version);
    QFETCH(qint64, size);
    const std::optional<ReleaseStamp> stamp = ReleaseStamp::fromTrustedComment(comment);
    QCOMPARE(stamp.has_value(), !file.isEmpty());
    if (!stamp)
        return;
    QCOMPARE(stamp->file, file);
    QCOMPARE(stamp->version.toString(), version);
    QCOMPARE(stamp->size, size);
    QCOMPARE(stamp->toTrustedComment(), comment);
}

// Which release a file may come from, given what the program's folder holds and what the run
// has accepted so far.
void TestSignatureCheck::releaseRules_data()
{
    QTest::addColumn<QString>("installedFiles");
    QTest::addColumn<QString>("installedProgram");
    QTest::addColumn<QString>("run"); // the release this run accepted files of, if any
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("reason"); // empty: accepted

    const QString picture = QStringLiteral("Graphic4.gif");
    const QString program = mainProgramName();
    const auto row = [](const char *what, const char *files, const char *installedProgram,
                        const char *run, const QString &name, const char *release,
                        const QString &reason) {
        QTest::newRow(what) << QString::fromLatin1(files) << QString::fromLatin1(installedProgram)
                            << QString::fromLatin1(run) << name << QString::fromLatin1(release)
                            << reason;
    };
    const QString older = QStringLiteral("It belongs to release 1.0.2, older than the installed "
                                         "1.0.3.");
    row("picture of the installed release", "1.0.3", "1.0.3", "", picture, "1.0.3", QString());
    row("picture of a newer release", "1.0.3", "1.0.3", "", picture, "1.0.4", QString());
    row("picture of an older release", "1.0.3", "1.0.3", "", picture, "1.0.2", older);
    row("numbers compared as numbers", "1.0.10", "1.0.10", "", picture, "1.0.9",
        QStringLiteral("It belongs to release 1.0.9, older than the installed 1.0.10."));
    row("newer program", "1.0.3", "1.0.3", "", program, "1.0.4", QString());
    row("program of the installed release", "1.0.3", "1.0.3", "", program, "1.0.3",
        QStringLiteral("It is release 1.0.3, which is not newer than the installed 1.0.3."));
    // A run that installed the pictures of 1.0.3 but not its program.
    row("program of an interrupted run's release", "1.0.3", "1.0.1", "", program, "1.0.3",
        QString());
    row("program older than the installed pictures", "1.0.3", "1.0.1", "", program, "1.0.2", older);
    row("picture of the run's release", "1.0.3", "1.0.3", "1.0.4", picture, "1.0.4", QString());
    row("picture newer than the run's release", "1.0.3", "1.0.3", "1.0.4", picture, "1.0.5",
        QStringLiteral("It belongs to release 1.0.5, but this update installs release 1.0.4."));
    row("picture older than the run's release", "1.0.3", "1.0.3", "1.0.4", picture, "1.0.3",
        QStringLiteral("It belongs to release 1.0.3, but this update installs release 1.0.4."));
    row("program of another release than the run's", "1.0.3", "1.0.3", "1.0.4", program, "1.0.5",
        QStringLiteral("It belongs to release 1.0.5, but this update installs release 1.0.4."));
}

void TestSignatureCheck::releaseRules()
{
    QFETCH(QString, installedFiles);
    QFETCH(QString, installedProgram);
    QFETCH(QString, run);
    QFETCH(QString, name);
    QFETCH(QString, release);
    QFETCH(QString, reason);

    const InstalledRelease installed{QVersionNumber::fromString(installedFiles),
                                     QVersionNumber::fromString(installedProgram)};
    const ReleaseStampCheck check(installed, QVersionNumber::fromString(run));
    ReleaseStamp stamp;
    const ReleaseStampCheck::Verdict verdict =
        check.judge(QStringLiteral("file:%1 version:%2").arg(name, release), name,
                    name == mainProgramName(), &stamp);
    QCOMPARE(check.describe(verdict, stamp), reason);
    QCOMPARE(verdict == ReleaseStampCheck::Verdict::Accepted, reason.isEmpty());
}

QTEST_MAIN(TestSignatureCheck)
#include "tst_signaturecheck.moc"
