#include "Minisign.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Signatures made by the real minisign tool, checked by the updater.
class TestMinisign final : public QObject
{
    Q_OBJECT

public:
    enum Damage
    {
        Intact,
        FileChanged,
        FileExtended,
        TrustedCommentChanged,
        NoSignature,
        LastLineMissing,
        SignatureLineGarbled,
        UnknownAlgorithm,
    };
    Q_ENUM(Damage)

private Q_SLOTS:
    void verifiesFile_data();
    void verifiesFile();
    void parsePublicKey_data();
    void parsePublicKey();

private:
    static void applyDamage(const QString &file, const QString &signature, Damage how);
};

Q_DECLARE_METATYPE(Minisign::Verdict)

void TestMinisign::applyDamage(const QString &file, const QString &signature, Damage how)
{
    QByteArray data = TestFiles::Read(file);
    QList<QByteArray> lines = TestFiles::Read(signature).split('\n');
    switch (how) {
    case Intact:
        return;
    case FileChanged:
        data[data.size() / 2] = char(data.at(data.size() / 2) ^ 0x01);
        QVERIFY(TestFiles::write(file, data));
        return;
    case FileExtended:
        QVERIFY(TestFiles::write(file, data + '\0'));
        return;
    case TrustedCommentChanged:
        lines[2] = "trusted comment: version 9.9.9";
        break;
    case NoSignature:
        lines.clear();
        break;
    case LastLineMissing:
        lines = lines.mid(0, 3);
        break;
    case SignatureLineGarbled:
        lines[1] = "RWQ!!notbase64!!";
        break;
    case UnknownAlgorithm: {
        QByteArray block = QByteArray::fromBase64(lines.at(1));
        block[1] = 'x';
        lines[1] = block.toBase64();
        break;
    }
    }
    QVERIFY(TestFiles::write(signature, lines.join('\n')));
}

void TestMinisign::verifiesFile_data()
{
    QTest::addColumn<QString>("signingKey");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<Minisign::Verdict>("expected");

    using V = Minisign::Verdict;
    const QString test = QStringLiteral("test");
    const QString other = QStringLiteral("other");
    for (const bool legacy : {false, true}) {
        const char *form = legacy ? "legacy Ed" : "prehashed ED";
        const auto row = [form](const char *what) -> QTestData & {
            return QTest::addRow("%s: %s", form, what);
        };
        row("valid") << test << legacy << Intact << V::Valid;
        row("file changed") << test << legacy << FileChanged << V::BadSignature;
        row("file extended") << test << legacy << FileExtended << V::BadSignature;
        row("wrong key") << other << legacy << Intact << V::WrongKey;
        row("trusted comment changed")
            << test << legacy << TrustedCommentChanged << V::BadTrustedComment;
        row("unknown algorithm") << test << legacy << UnknownAlgorithm << V::UnknownAlgorithm;
    }
    QTest::newRow("empty signature file") << test << false << NoSignature << V::Malformed;
    QTest::newRow("global signature missing") << test << false << LastLineMissing << V::Malformed;
    QTest::newRow("signature line garbled")
        << test << false << SignatureLineGarbled << V::Malformed;
}

void TestMinisign::verifiesFile()
{
    QFETCH(QString, signingKey);
    QFETCH(bool, legacy);
    QFETCH(Damage, damage);
    QFETCH(Minisign::Verdict, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Larger than one read of the prehashing loop.
    const QString file = dir.filePath(QStringLiteral("LookwellPro"));
    QVERIFY(TestFiles::write(file, TestFiles::pattern(200000)));
    QString error;
    QVERIFY2(TestFiles::Sign(file, signingKey, legacy, &error, QStringLiteral("release 1.0.2")),
             qPrintable(error));
    const QString signature = file + QLatin1String(".minisig");
    // The tool really made the form this row is about.
    const QByteArray block = QByteArray::fromBase64(TestFiles::Read(signature).split('\n').at(1));
    QCOMPARE(block.left(2), legacy ? QByteArray("Ed") : QByteArray("ED"));
    applyDamage(file, signature, damage);
    if (QTest::currentTestFailed())
        return;

    const auto key = Minisign::parsePublicKey(TestFiles::PublicKeyText(QStringLiteral("test")));
    QVERIFY(key.has_value());
    const Minisign::Result result = Minisign::verifyFile(file, TestFiles::Read(signature), *key);
    QCOMPARE(result.verdict, expected);
    // The comment is judged without the file: only the file's own damage is left for later.
    const Minisign::Signature read = Minisign::readSignature(TestFiles::Read(signature), *key);
    QCOMPARE(read.verdict,
             expected == Minisign::Verdict::BadSignature ? Minisign::Verdict::Valid : expected);
    QCOMPARE(Minisign::verifyFile(file, read, *key), expected);
    if (expected == Minisign::Verdict::Valid)
        QCOMPARE(result.trustedComment, QStringLiteral("release 1.0.2"));
    else
        QVERIFY(!Minisign::describe(result.verdict).isEmpty());
}

void TestMinisign::parsePublicKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    const QString pub = TestFiles::PublicKeyText(QStringLiteral("test"));
    const QString keyLine = pub.trimmed().section(QLatin1Char('\n'), -1);
    QTest::newRow("whole .pub file") << pub << true;
    QTest::newRow("key line") << keyLine << true;
    QTest::newRow("key line cut short") << keyLine.left(keyLine.size() - 4) << false;
    QTest::newRow("not base64") << QStringLiteral("not a key at all") << false;
    QTest::newRow("secret key file")
        << QString::fromLatin1(TestFiles::Read(TestFiles::KeyFile(QStringLiteral("test.key"))))
        << false;
    QTest::newRow("empty") << QString() << false;
}

void TestMinisign::parsePublicKey()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto key = Minisign::parsePublicKey(text);
    QCOMPARE(key.has_value(), valid);
    if (valid) {
        QCOMPARE(key->keyId.size(), 8);
        QCOMPARE(key->key.size(), 32);
    }
}

QTEST_APPLESS_MAIN(TestMinisign)
#include "tst_minisign.moc"
