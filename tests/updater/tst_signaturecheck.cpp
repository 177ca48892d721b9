#include "FakeTransfer.h"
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
        TamperedFile,
        TamperedComment,
        MissingSignature,
    };
    Q_ENUM(Case)

private Q_SLOTS:
    void accept_data();
    void accept();
    void stampFields_data();
    void stampFields();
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
    SignatureCheck check(TestFiles::PublicKeyText(QStringLiteral("test")), installed, &transfer);
    QString why;
    QCOMPARE(check.accept(url + name, file, name, name == mainProgramName(), &why), accepted);
    QCOMPARE(why, reason);
    QCOMPARE(transfer.lastCall().url, url + name + QLatin1String(".minisig"));
}

void TestSignatureCheck::stampFields_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("version");
    QTest::newRow("ours") << QStringLiteral("file:Graphic1.gif version:1.0.2")
                          << QStringLiteral("Graphic1.gif") << QStringLiteral("1.0.2");
    QTest::newRow("minisign's own fields beside ours")
        << QStringLiteral("timestamp:1765900000\tfile:LookwellPro\thashed version:2.0")
        << QStringLiteral("LookwellPro") << QStringLiteral("2.0");
    QTest::newRow("minisign's default names no release")
        << QStringLiteral("timestamp:1765900000\tfile:LookwellPro\thashed")
        << QStringLiteral("LookwellPro") << QString();
    QTest::newRow("not a plain number")
        << QStringLiteral("file:a version:1.0.2-rc1") << QStringLiteral("a") << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestSignatureCheck::stampFields()
{
    QFETCH(QString, comment);
    QFETCH(QString, file);
    QFETCH(QString, version);
    const ReleaseStamp stamp = ReleaseStamp::fromTrustedComment(comment);
    QCOMPARE(stamp.file, file);
    QCOMPARE(stamp.version.toString(), version);
}

QTEST_MAIN(TestSignatureCheck)
#include "tst_signaturecheck.moc"
