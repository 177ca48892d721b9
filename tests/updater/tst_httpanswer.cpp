#include "HttpAnswer.h"

#include <QTest>

// Reading the answer code, the status line and the announced length of a server's answer.
class TestHttpAnswer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void code_data();
    void code();
    void firstLine_data();
    void firstLine();
    void length_data();
    void length();
};

void TestHttpAnswer::code_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("206") << QStringLiteral("HTTP/1.1 206 Partial Content\r\nContent-Length: 5\r\n")
                         << QStringLiteral("206");
    QTest::newRow("short status line") << QStringLiteral("HTTP/1.0 40") << QStringLiteral("40");
    QTest::newRow("no connection") << QStringLiteral("\r\n") << QString();
    QTest::newRow("nothing") << QString() << QString();
}

void TestHttpAnswer::code()
{
    QFETCH(QString, headers);
    QFETCH(QString, expected);
    QCOMPARE(HttpAnswer::statusCode(headers), expected);
}

void TestHttpAnswer::firstLine_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("keeps its CR")
        << QStringLiteral("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 3\r\n")
        << QStringLiteral("HTTP/1.1 500 Internal Server Error\r");
    QTest::newRow("no CR") << QStringLiteral("garbage") << QStringLiteral("<nothing>");
    QTest::newRow("empty") << QString() << QStringLiteral("<nothing>");
}

void TestHttpAnswer::firstLine()
{
    QFETCH(QString, headers);
    QFETCH(QString, expected);
    QCOMPARE(HttpAnswer::firstLine(headers), expected);
}

void TestHttpAnswer::length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bytes");

    const int usable = HttpAnswer::Length::Usable;
    const int unusable = HttpAnswer::Length::Unusable;
    const int tooLarge = HttpAnswer::Length::TooLarge;
    QTest::newRow("plain") << QStringLiteral("51200") << usable << 51200;
    QTest::newRow("leading spaces") << QStringLiteral("  77") << usable << 77;
    QTest::newRow("leading number only") << QStringLiteral("12abc") << usable << 12;
    QTest::newRow("fraction halves to even") << QStringLiteral("2.5") << usable << 2;
    QTest::newRow("largest") << QStringLiteral("2147483647") << usable << 2147483647;
    QTest::newRow("missing") << QString() << unusable << 0;
    QTest::newRow("zero") << QStringLiteral("0") << unusable << 0;
    QTest::newRow("negative") << QStringLiteral("-5") << unusable << 0;
    QTest::newRow("not a number") << QStringLiteral("many") << unusable << 0;
    QTest::newRow("2^31") << QStringLiteral("2147483648") << tooLarge << 0;
    QTest::newRow("huge") << QStringLiteral("99999999999999999999999") << tooLarge << 0;
}

void TestHttpAnswer::length()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, bytes);
    const HttpAnswer::Length length = HttpAnswer::parseLength(text);
    QCOMPARE(int(length.kind), kind);
    QCOMPARE(length.bytes, bytes);
}

QTEST_APPLESS_MAIN(TestHttpAnswer)
#include "tst_httpanswer.moc"
