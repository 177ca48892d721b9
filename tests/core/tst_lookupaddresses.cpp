#include "LookupAddresses.h"
#include "LookupOptionLists.h"
#include "Sites.h"

#include <QUrl>
#include <QUrlQuery>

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
    void todayPages_data();
    void todayPages();
    void todayOptionValues_data();
    void todayOptionValues();
    void todayUserIdCannotChangeTheAddress_data();
    void todayUserIdCannotChangeTheAddress();
};

Q_DECLARE_METATYPE(LookupOptions)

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

void TestLookupAddresses::todayPages_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("page");
    QTest::addColumn<LookupOptions>("options");
    QTest::addColumn<QString>("expected"); // after the base

    struct Row
    {
        const char *name;
        MarketPage page;
        LookupOptions options;
        const char *expected;
    };
    auto options = [](int history, int sort, int rows, int items, int leftItems) {
        LookupOptions o;
        o.history = history;
        o.sellerSort = sort;
        o.sellerRows = rows;
        o.feedbackItems = items;
        o.feedbackLeftItems = leftItems;
        return o;
    };
    const Row rows[] = {
        {"seller, current, newest first, all", MarketPage::Seller, options(0, 0, 0, -1, -1),
         "/sch/i.html?_ssn=abc&_sop=10&_ipg=240&rt=nc"},
        {"seller, 30 days, price high to low, 100", MarketPage::Seller, options(5, 7, 5, -1, -1),
         "/sch/i.html?_ssn=abc&LH_Complete=1&_sop=16&_ipg=120&rt=nc"},
        {"seller, 1 day, price low to high, 5", MarketPage::Seller, options(1, 6, 1, -1, -1),
         "/sch/i.html?_ssn=abc&LH_Complete=1&_sop=15&_ipg=60&rt=nc"},
        {"seller, title sort has no match: best match", MarketPage::Seller,
         options(0, 8, 6, -1, -1), "/sch/i.html?_ssn=abc&_sop=12&_ipg=240&rt=nc"},
        {"seller, nothing selected leaves the options out", MarketPage::Seller,
         options(-1, -1, -1, -1, -1), "/sch/i.html?_ssn=abc&rt=nc"},
        {"bidder shows the profile", MarketPage::Bidder, options(3, 3, 3, 3, 3), "/usr/abc"},
        {"feedback received, 100", MarketPage::FeedbackReceived, options(-1, -1, -1, 2, -1),
         "/fdbk/feedback_profile/abc?filter=feedback_page:All&limit=100&sort=TIME"},
        {"feedback received, 500 is the largest offered", MarketPage::FeedbackReceived,
         options(-1, -1, -1, 4, -1),
         "/fdbk/feedback_profile/abc?filter=feedback_page:All&limit=200&sort=TIME"},
        {"feedback left, 25", MarketPage::FeedbackLeft, options(-1, -1, -1, -1, 0),
         "/fdbk/feedback_profile/abc?filter=feedback_page:LEFT_FOR_OTHERS&limit=25&sort=TIME"},
        {"negative and neutral received", MarketPage::NegativeFeedback, options(-1, -1, -1, 2, -1),
         "/fdbk/feedback_profile/abc?filter=feedback_page:All,period:TWELVE_MONTHS,"
         "overall_rating:NEGATIVE,overall_rating:NEUTRAL&sort=TIME"},
        {"negative left", MarketPage::NegativeFeedbackLeft, options(-1, -1, -1, -1, 1),
         "/fdbk/feedback_profile/abc?filter=feedback_page:LEFT_FOR_OTHERS,period:TWELVE_MONTHS,"
         "overall_rating:NEGATIVE&sort=TIME"},
        {"contact page", MarketPage::Contact, options(-1, -1, -1, -1, -1),
         "/cnt/intermediatedFAQ?requested=abc"},
    };
    for (const Site &site : Sites::all()) {
        if (site.todayHost.isEmpty())
            continue;
        for (const Row &row : rows) {
            QTest::addRow("%s: %s", qPrintable(site.key), row.name)
                << site.todayHost << int(row.page) << row.options
                << QString::fromLatin1(row.expected);
        }
    }
}

void TestLookupAddresses::todayPages()
{
    QFETCH(QString, base);
    QFETCH(int, page);
    QFETCH(LookupOptions, options);
    QFETCH(QString, expected);

    QVERIFY(base.startsWith(QLatin1String("https://www.ebay.")));
    QCOMPARE(LookupAddresses::address(PageSet::Today, MarketPage(page), base, QStringLiteral("abc"),
                                      options),
             base + expected);
}

void TestLookupAddresses::todayOptionValues_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("page");
    QTest::addColumn<LookupOptions>("options");
    QTest::addColumn<QString>("parameter"); // the part of the address that choice makes

    // Every choice of each list that maps onto today's pages, in the lists' order, and what
    // the address holds around it.
    struct OptionList
    {
        const char *name;
        MarketPage page;
        int LookupOptions::*choice;
        qsizetype listSize;
        QString before;
        QStringList values;
        QString after;
    };
    const QString ended = QStringLiteral("&LH_Complete=1");
    const OptionList lists[] = {
        {"history",
         MarketPage::Seller,
         &LookupOptions::history,
         LookupOptionLists::history().size(),
         QStringLiteral("?_ssn=abc"),
         {{}, ended, ended, ended, ended, ended},
         QStringLiteral("&rt=nc")},
        {"sort",
         MarketPage::Seller,
         &LookupOptions::sellerSort,
         LookupOptionLists::sellerSort().size(),
         QString(),
         {"&_sop=10", "&_sop=1", "&_sop=1", "&_sop=1", "&_sop=1", "&_sop=10", "&_sop=15",
          "&_sop=16", "&_sop=12", "&_sop=12", "&_sop=12", "&_sop=12"},
         QStringLiteral("&rt=nc")},
        {"per page",
         MarketPage::Seller,
         &LookupOptions::sellerRows,
         LookupOptionLists::auctionsPerPage().size(),
         QString(),
         {"&_ipg=240", "&_ipg=60", "&_ipg=60", "&_ipg=60", "&_ipg=60", "&_ipg=120", "&_ipg=240"},
         QStringLiteral("&rt=nc")},
        {"feedback per page",
         MarketPage::FeedbackReceived,
         &LookupOptions::feedbackItems,
         LookupOptionLists::feedbackPerPage().size(),
         QStringLiteral("feedback_page:All"),
         {"&limit=25", "&limit=50", "&limit=100", "&limit=200", "&limit=200"},
         QStringLiteral("&sort=TIME")},
        {"feedback left per page",
         MarketPage::FeedbackLeft,
         &LookupOptions::feedbackLeftItems,
         LookupOptionLists::feedbackLeftPerPage().size(),
         QStringLiteral("feedback_page:LEFT_FOR_OTHERS"),
         {"&limit=25", "&limit=50", "&limit=100", "&limit=200"},
         QStringLiteral("&sort=TIME")},
    };

    for (const OptionList &list : lists)
        QCOMPARE(list.values.size(), list.listSize);
    for (const Site &site : Sites::all()) {
        if (site.todayHost.isEmpty())
            continue;
        for (const OptionList &list : lists) {
            for (int i = 0; i < list.values.size(); ++i) {
                LookupOptions options;
                options.*list.choice = i;
                QTest::addRow("%s: %s %d", qPrintable(site.key), list.name, i)
                    << site.todayHost << int(list.page) << options
                    << list.before + list.values.at(i) + list.after;
            }
        }
    }
}

void TestLookupAddresses::todayOptionValues()
{
    QFETCH(QString, base);
    QFETCH(int, page);
    QFETCH(LookupOptions, options);
    QFETCH(QString, parameter);

    const QString address = LookupAddresses::address(PageSet::Today, MarketPage(page), base,
                                                     QStringLiteral("abc"), options);
    QVERIFY2(address.startsWith(base + QLatin1Char('/')), qPrintable(address));
    QVERIFY2(address.contains(parameter), qPrintable(address));
}

void TestLookupAddresses::todayUserIdCannotChangeTheAddress_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("userId");

    for (const char *userId : {"a&b=c", "x#y", "two words", "p?q/r", "50%", "J\u00fcrgen"}) {
        QTest::addRow("seller: %s", userId) << int(MarketPage::Seller) << QString::fromUtf8(userId);
        QTest::addRow("profile: %s", userId)
            << int(MarketPage::Bidder) << QString::fromUtf8(userId);
        QTest::addRow("contact: %s", userId)
            << int(MarketPage::Contact) << QString::fromUtf8(userId);
    }
}

void TestLookupAddresses::todayUserIdCannotChangeTheAddress()
{
    QFETCH(int, page);
    QFETCH(QString, userId);

    LookupOptions options;
    options.sellerSort = 0;
    const QString address = LookupAddresses::address(
        PageSet::Today, MarketPage(page), QStringLiteral("https://www.ebay.de"), userId, options);
    const QUrl url(address, QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(address));
    QCOMPARE(url.host(), QStringLiteral("www.ebay.de"));
    QVERIFY(!url.hasFragment());
    // The member is read back whole, and no parameter came with it.
    if (MarketPage(page) == MarketPage::Bidder) {
        QCOMPARE(url.path(QUrl::FullyDecoded), QStringLiteral("/usr/") + userId);
    } else {
        const QUrlQuery query(url);
        const QString key = MarketPage(page) == MarketPage::Seller ? QStringLiteral("_ssn")
                                                                   : QStringLiteral("requested");
        QCOMPARE(query.queryItemValue(key, QUrl::FullyDecoded), userId);
        QCOMPARE(query.queryItems().size(), MarketPage(page) == MarketPage::Seller ? 3 : 1);
    }
}

QTEST_APPLESS_MAIN(TestLookupAddresses)
#include "tst_lookupaddresses.moc"
