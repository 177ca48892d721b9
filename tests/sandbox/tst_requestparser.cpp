#include "RequestParser.h"

#include <QTest>

using sandbox::parseRequest;
using sandbox::ParseResult;

class TestRequestParser final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesRequest_data();
    void parsesRequest();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void waitsForMissingBytes_data();
    void waitsForMissingBytes();
    void pipelinedRequestsParseOneByOne();
    void keepAlive_data();
    void keepAlive();
};

void TestRequestParser::parsesRequest_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("absolute-form through a proxy")
        << QByteArray(
               "GET http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=a%20b&items=25 "
               "HTTP/1.1\r\nHost: cgi.ebay.com\r\nProxy-Connection: keep-alive\r\n\r\n")
        << QByteArray("GET") << QStringLiteral("cgi.ebay.com")
        << QByteArray("/aw-cgi/eBayISAPI.dll") << QByteArray("ViewFeedback&userid=a%20b&items=25")
        << QStringLiteral(
               "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=a%20b&items=25")
        << true << QByteArray();
    QTest::newRow("absolute-form host wins over Host header, case and port dropped")
        << QByteArray("GET http://CGI.EBAY.DE:80/x HTTP/1.1\r\nHost: elsewhere.example\r\n\r\n")
        << QByteArray("GET") << QStringLiteral("cgi.ebay.de") << QByteArray("/x") << QByteArray()
        << QStringLiteral("http://CGI.EBAY.DE:80/x") << true << QByteArray();
    QTest::newRow("absolute-form without a path")
        << QByteArray("GET http://www.ebay.com HTTP/1.1\r\nHost: www.ebay.com\r\n\r\n")
        << QByteArray("GET") << QStringLiteral("www.ebay.com") << QByteArray("/") << QByteArray()
        << QStringLiteral("http://www.ebay.com") << true << QByteArray();
    QTest::newRow("origin-form with Host and port")
        << QByteArray(
               "GET /search/items/search.html?q=1 HTTP/1.1\r\nHost: Pages.eBay.com:8080\r\n\r\n")
        << QByteArray("GET") << QStringLiteral("pages.ebay.com")
        << QByteArray("/search/items/search.html") << QByteArray("q=1")
        << QStringLiteral("http://Pages.eBay.com:8080/search/items/search.html?q=1") << false
        << QByteArray();
    QTest::newRow("POST with a body")
        << QByteArray("POST http://feedback.wendoverrobots.example/neg HTTP/1.1\r\nHost: "
                      "feedback.wendoverrobots.example\r\nContent-Length: 10\r\n\r\nuser=alice")
        << QByteArray("POST") << QStringLiteral("feedback.wendoverrobots.example")
        << QByteArray("/neg") << QByteArray()
        << QStringLiteral("http://feedback.wendoverrobots.example/neg") << true
        << QByteArray("user=alice");
    QTest::newRow("HTTP/1.0 without Host")
        << QByteArray("GET /__sandbox/state HTTP/1.0\r\n\r\n") << QByteArray("GET") << QString()
        << QByteArray("/__sandbox/state") << QByteArray()
        << QStringLiteral("http:///__sandbox/state") << false << QByteArray();
    QTest::newRow("stray empty lines and bare LF line ends")
        << QByteArray("\r\n\nGET / HTTP/1.1\nHost: www.ebay.it\n\n") << QByteArray("GET")
        << QStringLiteral("www.ebay.it") << QByteArray("/") << QByteArray()
        << QStringLiteral("http://www.ebay.it/") << false << QByteArray();
}

void TestRequestParser::parsesRequest()
{
    QFETCH(QByteArray, raw);
    const ParseResult r = parseRequest(raw);
    QCOMPARE(r.status, ParseResult::Status::Complete);
    QCOMPARE(r.consumed, raw.size());
    QTEST(r.request.method, "method");
    QTEST(r.request.host, "host");
    QTEST(r.request.path, "path");
    QTEST(r.request.query, "query");
    QTEST(r.request.url(), "url");
    QTEST(r.request.absoluteForm, "absolute");
    QTEST(r.request.body, "body");
}

void TestRequestParser::rejectsBadInput_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");

    const QByteArray host = "Host: www.ebay.com\r\n";
    QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << 400;
    QTest::newRow("unknown version") << QByteArray("GET / HTTP/2.0\r\n" + host + "\r\n") << 400;
    QTest::newRow("two spaces") << QByteArray("GET  / HTTP/1.1\r\n" + host + "\r\n") << 400;
    QTest::newRow("bad method") << QByteArray("G(T / HTTP/1.1\r\n" + host + "\r\n") << 400;
    QTest::newRow("relative target")
        << QByteArray("GET index.html HTTP/1.1\r\n" + host + "\r\n") << 400;
    QTest::newRow("control byte in target")
        << QByteArray("GET /a\x01 HTTP/1.1\r\n" + host + "\r\n") << 400;
    QTest::newRow("empty host in absolute-form")
        << QByteArray("GET http:///x HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("header without colon")
        << QByteArray("GET / HTTP/1.1\r\n" + host + "Oops\r\n\r\n") << 400;
    QTest::newRow("space before colon")
        << QByteArray("GET / HTTP/1.1\r\n" + host + "X-A : 1\r\n\r\n") << 400;
    QTest::newRow("folded header")
        << QByteArray("GET / HTTP/1.1\r\n" + host + "X-A: 1\r\n  2\r\n\r\n") << 400;
    QTest::newRow("HTTP/1.1 without Host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("two Host headers")
        << QByteArray("GET / HTTP/1.1\r\n" + host + host + "\r\n") << 400;
    QTest::newRow("bad Host") << QByteArray("GET / HTTP/1.1\r\nHost: a b:x\r\n\r\n") << 400;
    QTest::newRow("length not a number")
        << QByteArray("POST / HTTP/1.1\r\n" + host + "Content-Length: 1x\r\n\r\n") << 400;
    QTest::newRow("negative length")
        << QByteArray("POST / HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n") << 400;
    QTest::newRow("conflicting lengths")
        << QByteArray("POST / HTTP/1.1\r\n" + host +
                      "Content-Length: 1\r\nContent-Length: 2\r\n\r\n")
        << 400;
    QTest::newRow("chunked body") << QByteArray("POST / HTTP/1.1\r\n" + host +
                                                "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                                  << 501;
    QTest::newRow("body above the cap")
        << QByteArray("POST / HTTP/1.1\r\n" + host + "Content-Length: 1048577\r\n\r\n") << 413;
    QTest::newRow("absurd length")
        << QByteArray("POST / HTTP/1.1\r\n" + host + "Content-Length: 99999999999999999999\r\n\r\n")
        << 413;
    QTest::newRow("header section too large, complete")
        << QByteArray("GET / HTTP/1.1\r\n" + host + "X-Big: " + QByteArray(70 * 1024, 'a') +
                      "\r\n\r\n")
        << 431;
    QTest::newRow("header section too large, still coming")
        << QByteArray("GET / HTTP/1.1\r\n" + host + "X-Big: " + QByteArray(70 * 1024, 'a')) << 431;
    QTest::newRow("endless request line") << QByteArray(70 * 1024, 'G') << 431;
}

void TestRequestParser::rejectsBadInput()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    const ParseResult r = parseRequest(raw);
    QCOMPARE(r.status, ParseResult::Status::Error);
    QCOMPARE(r.errorStatus, status);
}

void TestRequestParser::waitsForMissingBytes_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("headerComplete");

    QTest::newRow("half a request line") << QByteArray("GET http://www.eb") << false;
    QTest::newRow("headers not ended") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << false;
    QTest::newRow("body short")
        << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 9\r\n\r\nuser=") << true;
}

void TestRequestParser::waitsForMissingBytes()
{
    QFETCH(QByteArray, raw);
    const ParseResult r = parseRequest(raw);
    QCOMPARE(r.status, ParseResult::Status::Incomplete);
    QTEST(r.headerComplete, "headerComplete");
    QCOMPARE(r.consumed, 0);
}

void TestRequestParser::pipelinedRequestsParseOneByOne()
{
    const QByteArray first = "POST /neg HTTP/1.1\r\nHost: feedback.wendoverrobots.example\r\n"
                             "Content-Length: 8\r\n\r\nuser=bob";
    const QByteArray second = "GET / HTTP/1.1\r\nHost: www.wendoverrobots.example\r\n\r\n";
    const QByteArray both = first + second;

    const ParseResult a = parseRequest(both);
    QCOMPARE(a.status, ParseResult::Status::Complete);
    QCOMPARE(a.consumed, first.size());
    QCOMPARE(a.request.body, QByteArray("user=bob"));

    const ParseResult b = parseRequest(both.mid(a.consumed));
    QCOMPARE(b.status, ParseResult::Status::Complete);
    QCOMPARE(b.request.host, QStringLiteral("www.wendoverrobots.example"));
}

void TestRequestParser::keepAlive_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("keepAlive");

    QTest::newRow("1.1 default") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << true;
    QTest::newRow("1.1 close") << QByteArray(
                                      "GET / HTTP/1.1\r\nHost: x\r\nConnection: Close\r\n\r\n")
                               << false;
    QTest::newRow("proxy close") << QByteArray(
                                        "GET http://x/ HTTP/1.1\r\nProxy-Connection: close\r\n\r\n")
                                 << false;
    QTest::newRow("1.0 default") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false;
    QTest::newRow("1.0 keep-alive")
        << QByteArray("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << true;
}

void TestRequestParser::keepAlive()
{
    QFETCH(QByteArray, raw);
    const ParseResult r = parseRequest(raw);
    QCOMPARE(r.status, ParseResult::Status::Complete);
    QTEST(r.request.keepAlive(), "keepAlive");
}

QTEST_GUILESS_MAIN(TestRequestParser)
#include "tst_requestparser.moc"
