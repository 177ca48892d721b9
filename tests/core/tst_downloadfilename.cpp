#include "DownloadFileName.h"

#include <QTest>

// The name offered for a download comes from the server: it must never lead out of the
// folder the user saves to, never show as another name than the file has, and always be one
// that the file system takes.
class TestDownloadFileName final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offeredName_data();
    void offeredName();
    void numberedName_data();
    void numberedName();
};

void TestDownloadFileName::offeredName_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("offered");

    QTest::newRow("plain name") << "listings.csv"
                                << "listings.csv";
    QTest::newRow("blank inside kept") << "invoice 1001.pdf"
                                       << "invoice 1001.pdf";
    QTest::newRow("parent folders") << "../../.bashrc"
                                    << "bashrc";
    QTest::newRow("absolute path") << "/etc/cron.d/job"
                                   << "job";
    QTest::newRow("backslashes") << "..\\..\\startup\\run.bat"
                                 << "run.bat";
    QTest::newRow("dots only") << ".."
                               << "download";
    QTest::newRow("folder only") << "reports/"
                                 << "download";
    QTest::newRow("empty") << ""
                           << "download";

    // What is shown must be the name the file gets: "invoiceexe.pdf" on screen was an .exe.
    QTest::newRow("right-to-left override")
        << QStringLiteral("invoice\u202Efdp.exe") << QStringLiteral("invoicefdp.exe");
    QTest::newRow("embeddings and their end")
        << QStringLiteral("a\u202Ab\u202Bc\u202Cd\u202Dtxt.exe") << QStringLiteral("abcdtxt.exe");
    QTest::newRow("isolates") << QStringLiteral("\u2066x\u2067y\u2068z\u2069.pdf")
                              << QStringLiteral("xyz.pdf");
    QTest::newRow("direction marks")
        << QStringLiteral("\u200Einvoice\u200F\u061C.pdf") << QStringLiteral("invoice.pdf");
    QTest::newRow("line breaks and tab")
        << QStringLiteral("invoice.pdf\r\n\t.exe") << QStringLiteral("invoice.pdf.exe");
    QTest::newRow("NUL, escape and DEL")
        << QStringLiteral("in\u0000vo\u001B[8mice\u007F.pdf") << QStringLiteral("invo[8mice.pdf");
    QTest::newRow("C1 controls") << QStringLiteral("in\u0085voice\u009B.pdf")
                                 << QStringLiteral("invoice.pdf");
    QTest::newRow("override hiding a leading dot")
        << QStringLiteral("\u202E.bashrc") << QStringLiteral("bashrc");
    QTest::newRow("override beside a separator")
        << QStringLiteral("..\u202E/\u202E..") << QStringLiteral("download");
    QTest::newRow("nothing but controls")
        << QStringLiteral("\u202E\u0007\u2066") << QStringLiteral("download");
    // Shown as nothing, or breaking the name across lines in the save dialog.
    QTest::newRow("zero-width space")
        << QStringLiteral("invoice\u200B.pdf\u200B.exe") << QStringLiteral("invoice.pdf.exe");
    QTest::newRow("byte order mark and word joiner")
        << QStringLiteral("\uFEFFinvoice\u2060.pdf") << QStringLiteral("invoice.pdf");
    QTest::newRow("soft hyphen") << QStringLiteral("in\u00ADvoice.pdf")
                                 << QStringLiteral("invoice.pdf");
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("invoice.pdf\u2028\u2029.exe") << QStringLiteral("invoice.pdf.exe");
    QTest::newRow("format character beyond the first plane")
        << QStringLiteral("invoice\U000E0041.pdf") << QStringLiteral("invoice.pdf");
    QTest::newRow("hidden characters hiding a leading dot")
        << QStringLiteral("\u200B\uFEFF.bashrc") << QStringLiteral("bashrc");
    // Kept: joiners shape words and pictures, and other scripts are names like any.
    QTest::newRow("letters of other scripts kept")
        << QStringLiteral("\u0641\u0627\u062A\u0648\u0631\u0629 \u8ACB\u6C42\u66F8.pdf")
        << QStringLiteral("\u0641\u0627\u062A\u0648\u0631\u0629 \u8ACB\u6C42\u66F8.pdf");
    QTest::newRow("zero-width joiner kept") << QStringLiteral("\U0001F469\u200D\U0001F4BB.png")
                                            << QStringLiteral("\U0001F469\u200D\U0001F4BB.png");
    QTest::newRow("zero-width non-joiner kept")
        << QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.txt")
        << QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.txt");

    // 255 bytes of UTF-8 is the most a file system takes for one name (245-255 characters
    // failed once); a longer name loses the end of its stem, never its extension.
    for (const int length : {245, 250, 254, 255}) {
        const QString name = QStringLiteral("n").repeated(length - 4) + QStringLiteral(".pdf");
        QTest::addRow("%d characters kept", length) << name << name;
    }
    QTest::newRow("256 characters") << QStringLiteral("n").repeated(252) + QStringLiteral(".pdf")
                                    << QStringLiteral("n").repeated(251) + QStringLiteral(".pdf");
    QTest::newRow("a thousand characters")
        << QStringLiteral("n").repeated(996) + QStringLiteral(".pdf")
        << QStringLiteral("n").repeated(251) + QStringLiteral(".pdf");
    QTest::newRow("two-byte letters")
        << QStringLiteral("\u00E9").repeated(200) + QStringLiteral(".pdf")
        << QStringLiteral("\u00E9").repeated(125) + QStringLiteral(".pdf");
    QTest::newRow("three-byte letters")
        << QStringLiteral("\u8ACB").repeated(120) + QStringLiteral(".csv")
        << QStringLiteral("\u8ACB").repeated(83) + QStringLiteral(".csv");
    QTest::newRow("four-byte pictures")
        << QStringLiteral("\U0001F4C4").repeated(70) + QStringLiteral(".txt")
        << QStringLiteral("\U0001F4C4").repeated(62) + QStringLiteral(".txt");
    QTest::newRow("accents stay with their letters")
        << QStringLiteral("e\u0301").repeated(100) + QStringLiteral(".pdf")
        << QStringLiteral("e\u0301").repeated(83) + QStringLiteral(".pdf");
    QTest::newRow("multi-byte name of 255 bytes kept")
        << QStringLiteral("\u8ACB").repeated(83) + QStringLiteral("xx.csv")
        << QStringLiteral("\u8ACB").repeated(83) + QStringLiteral("xx.csv");
    QTest::newRow("controls do not count")
        << QStringLiteral("n\u202E").repeated(251) + QStringLiteral(".pdf")
        << QStringLiteral("n").repeated(251) + QStringLiteral(".pdf");
    QTest::newRow("only the last dot starts the extension")
        << QStringLiteral("n").repeated(300) + QStringLiteral(".tar.gz")
        << QStringLiteral("n").repeated(252) + QStringLiteral(".gz");
    QTest::newRow("extension too long to keep")
        << QStringLiteral("a.") + QStringLiteral("x").repeated(300)
        << QStringLiteral("a.") + QStringLiteral("x").repeated(253);
}

void TestDownloadFileName::offeredName()
{
    QFETCH(QString, suggested);
    QFETCH(QString, offered);
    QCOMPARE(safeDownloadFileName(suggested), offered);
}

void TestDownloadFileName::numberedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("numbered");

    QTest::newRow("before the extension") << "listings.csv" << 1 << "listings (1).csv";
    QTest::newRow("no extension") << "README" << 12 << "README (12)";
    QTest::newRow("last extension") << "backup.tar.gz" << 2 << "backup.tar (2).gz";
    QTest::newRow("longest name") << QStringLiteral("n").repeated(251) + QStringLiteral(".pdf") << 3
                                  << QStringLiteral("n").repeated(247) + QStringLiteral(" (3).pdf");
    QTest::newRow("multi-byte longest name")
        << QStringLiteral("\u00E9").repeated(125) + QStringLiteral(".pdf") << 10
        << QStringLiteral("\u00E9").repeated(123) + QStringLiteral(" (10).pdf");
    QTest::newRow("extension too long to keep")
        << QStringLiteral("a.") + QStringLiteral("x").repeated(253) << 1
        << QStringLiteral("a.") + QStringLiteral("x").repeated(249) + QStringLiteral(" (1)");
}

void TestDownloadFileName::numberedName()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, numbered);
    QCOMPARE(numberedFileName(name, number), numbered);
}

QTEST_APPLESS_MAIN(TestDownloadFileName)
#include "tst_downloadfilename.moc"
