#include "DownloadFileName.h"

#include <QTest>

// The name offered for a download comes from the server: it must never lead out of the
// folder the user saves to.
class TestDownloadFileName final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offeredName_data();
    void offeredName();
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
}

void TestDownloadFileName::offeredName()
{
    QFETCH(QString, suggested);
    QFETCH(QString, offered);
    QCOMPARE(safeDownloadFileName(suggested), offered);
}

QTEST_APPLESS_MAIN(TestDownloadFileName)
#include "tst_downloadfilename.moc"
