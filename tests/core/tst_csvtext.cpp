/*
 * Checks the bytes CsvText::table makes from a header and its rows: UTF-8, quotes only where a
 * field needs them, and CRLF after each line.
 */
#include "CsvText.h"

#include <QTest>

// Tables written as comma-separated values come back field for field in a spreadsheet.
class TestCsvText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields_data();
    void fields();
    void headerFirstThenOneLinePerRow();
};

void TestCsvText::fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("plain") << "bob" << QByteArray("bob");
    QTest::newRow("number") << "98.7" << QByteArray("98.7");
    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("comma") << "Paris, France" << QByteArray("\"Paris, France\"");
    QTest::newRow("quote doubled") << "the \"best\"" << QByteArray("\"the \"\"best\"\"\"");
    QTest::newRow("line break kept in the field") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("UTF-8") << QString::fromUtf8("Deutschland \u00fc")
                           << QByteArray("Deutschland \xc3\xbc");
}

void TestCsvText::fields()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    // The field goes in as a one-column header with no rows, so the output is that field and one
    // line end; an empty text gives just CRLF.
    QCOMPARE(CsvText::table({text}, {}), written + "\r\n");
}

void TestCsvText::headerFirstThenOneLinePerRow()
{
    // bob's null score still gets its comma, so the line keeps two columns.
    const QByteArray csv = CsvText::table(
        {QStringLiteral("Member"), QStringLiteral("Score")},
        {{QStringLiteral("alice"), QStringLiteral("12")}, {QStringLiteral("bob"), QString()}});
    QCOMPARE(csv, QByteArray("Member,Score\r\nalice,12\r\nbob,\r\n"));
}

QTEST_GUILESS_MAIN(TestCsvText)
#include "tst_csvtext.moc"
