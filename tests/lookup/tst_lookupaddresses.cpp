#include "LookupAddresses.h"

#include <QTest>

class TestLookupAddresses final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seller_data();
    void seller();
    void bidder_data();
    void bidder();
    void feedback_data();
    void feedback();
    void valueTables_data();
    void valueTables();
    void filterPost_data();
    void filterPost();
};

namespace {
const QString cgi = QStringLiteral("http://cgi.ebay.com");
}

void TestLookupAddresses::seller_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<int>("history");
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("expected");

    const QString prefix =
        cgi + QStringLiteral("/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewListedItems&userid=");
    QTest::newRow("one week, price high to low, 25 rows")
        << QStringLiteral("abc") << 3 << 7 << 3
        << prefix + QStringLiteral("abc&include=0&since=7&sort=10&rows=25");
    QTest::newRow("current, all rows")
        << QStringLiteral("abc") << 0 << 1 << 0
        << prefix + QStringLiteral("abc&include=0&since=-1&sort=2&rows=0");
    QTest::newRow("nothing selected keeps the keys")
        << QStringLiteral("abc") << -1 << -1 << -1
        << prefix + QStringLiteral("abc&include=0&since=0&sort=&rows=");
    // Characters that would end the value or add a parameter are encoded, nothing else.
    QTest::newRow("user ID with spaces and ampersand adds no parameter")
        << QStringLiteral(" a b&c=d#e ") << 5 << 11 << 6
        << prefix + QStringLiteral("%20a%20b%26c=d%23e%20&include=0&since=30&sort=24&rows=200");
    QTest::newRow("ordinary characters stay as typed")
        << QStringLiteral("J\u00fcrgen_x.y-z*") << 0 << 1 << 0
        << prefix + QStringLiteral("J\u00fcrgen_x.y-z*&include=0&since=-1&sort=2&rows=0");
}

void TestLookupAddresses::seller()
{
    QFETCH(QString, userId);
    QFETCH(int, history);
    QFETCH(int, sort);
    QFETCH(int, rows);
    QFETCH(QString, expected);
    LookupOptions options;
    options.history = history;
    options.sellerSort = sort;
    options.sellerRows = rows;
    QCOMPARE(LookupAddresses::seller(cgi, userId, options), expected);
}

void TestLookupAddresses::bidder_data()
{
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("onlyIfHighBidder");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("tail");

    QTest::newRow("both unchecked")
        << false << false << 3 << 1 << QStringLiteral("&completed=0&all=1&rows=25&sort=2");
    QTest::newRow("both checked") << true << true << 0 << 13
                                  << QStringLiteral("&completed=1&all=0&rows=0&sort=19");
    QTest::newRow("nothing selected")
        << false << true << -1 << -1 << QStringLiteral("&completed=0&all=0&rows=&sort=");
}

void TestLookupAddresses::bidder()
{
    QFETCH(bool, completed);
    QFETCH(bool, onlyIfHighBidder);
    QFETCH(int, rows);
    QFETCH(int, sort);
    QFETCH(QString, tail);
    LookupOptions options;
    options.bidderCompleted = completed;
    options.onlyIfHighBidder = onlyIfHighBidder;
    options.bidderRows = rows;
    options.bidderSort = sort;
    QCOMPARE(LookupAddresses::bidder(cgi, QStringLiteral("bob"), options),
             cgi + QStringLiteral("/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewBidItems&userid=bob") +
                 tail);
}

void TestLookupAddresses::feedback_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("expected");

    const QString base = cgi + QStringLiteral("/aw-cgi/eBayISAPI.dll?");
    QTest::newRow("received, 25") << false << 0
                                  << base + QStringLiteral("ViewFeedback&userid=zed&items=25");
    QTest::newRow("received, 500")
        << false << 4 << base + QStringLiteral("ViewFeedback&userid=zed&items=500");
    QTest::newRow("left, 200") << true << 3
                               << base + QStringLiteral("ViewFeedbackleft&userid=zed&items=200");
    QTest::newRow("left has no 500")
        << true << 4 << base + QStringLiteral("ViewFeedbackleft&userid=zed&items=");
}

void TestLookupAddresses::feedback()
{
    QFETCH(bool, left);
    QFETCH(int, items);
    QFETCH(QString, expected);
    LookupOptions options;
    options.feedbackItems = items;
    options.feedbackLeftItems = items;
    const QString address =
        left ? LookupAddresses::feedbackLeft(cgi, QStringLiteral("zed"), options)
             : LookupAddresses::feedbackReceived(cgi, QStringLiteral("zed"), options);
    QCOMPARE(address, expected);
}

void TestLookupAddresses::valueTables_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");

    auto collect = [](QString (*value)(int), int count) {
        QStringList values;
        for (int i = -1; i < count; ++i)
            values.append(value(i));
        return values;
    };
    // The first entry is the value for no selection.
    QTest::newRow("history") << collect(LookupAddresses::sellerHistoryValue, 6)
                             << QStringList{"0", "-1", "1", "2", "7", "14", "30"};
    QTest::newRow("auctions per page") << collect(LookupAddresses::auctionsPerPageValue, 7)
                                       << QStringList{"", "0", "5", "10", "25", "50", "100", "200"};
    QTest::newRow("seller sort") << collect(LookupAddresses::sellerSortCode, 12)
                                 << QStringList{"",  "8",  "2", "9",  "3", "1", "7",
                                                "4", "10", "5", "19", "6", "24"};
    QTest::newRow("bidder sort") << collect(LookupAddresses::bidderSortCode, 14)
                                 << QStringList{"",   "8",  "2",  "9",  "3",  "1",  "7", "4",
                                                "10", "24", "16", "15", "21", "25", "19"};
    QTest::newRow("feedback per page") << collect(LookupAddresses::feedbackPerPageValue, 5)
                                       << QStringList{"", "25", "50", "100", "200", "500"};
    QTest::newRow("feedback left per page") << collect(LookupAddresses::feedbackLeftPerPageValue, 4)
                                            << QStringList{"", "25", "50", "100", "200"};
}

void TestLookupAddresses::valueTables()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    QCOMPARE(values, expected);
}

void TestLookupAddresses::filterPost_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("plain") << QStringLiteral("alice") << QByteArray("user=alice");
    QTest::newRow("not form-encoded") << QStringLiteral("a b&c=d") << QByteArray("user=a b&c=d");
    QTest::newRow("empty") << QString() << QByteArray("user=");
}

void TestLookupAddresses::filterPost()
{
    QFETCH(QString, userId);
    QFETCH(QByteArray, body);
    QCOMPARE(LookupAddresses::filterPostBody(userId), body);
    QCOMPARE(LookupAddresses::negFeedbackAddress(),
             QStringLiteral("http://feedback.wendoverrobots.example/neg"));
    QCOMPARE(LookupAddresses::negFeedbackLeftAddress(),
             QStringLiteral("http://feedback.wendoverrobots.example/negleft"));
}

QTEST_APPLESS_MAIN(TestLookupAddresses)
#include "tst_lookupaddresses.moc"
