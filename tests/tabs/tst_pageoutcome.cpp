/*
 * Checks how PageOutcomes::classify turns one finished PageLoad into a PageVerdict: an outcome,
 * and for failures a reason and a host. Rows build their loads by hand with load(), so neither a
 * browser nor a network takes part. Many rows come in near pairs that differ in one field, which
 * pins down what decides an outcome and which sign wins when the address, title, status and
 * network error disagree.
 */
#include "PageOutcome.h"

#include <QTest>

// Lets a PageOutcome be stored in a test data column and fetched again by type. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(PageOutcome)

// The rules that read a finished lookup load, over both page sets and the filter service.
class TestPageOutcome final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classify_data();
    void classify();
    void reasonsNameTheFailure_data();
    void reasonsNameTheFailure();
};

namespace {
const QString classicSeller = QStringLiteral(
    "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewListedItems&userid=bob");
const QString todayProfile = QStringLiteral("https://www.ebay.de/usr/bob");
const QString filterPost = QStringLiteral("http://feedback.wendoverrobots.example/neg");

// The defaults describe a page that arrived. Failure rows pass ok as false with either an HTTP
// status or a network error; both are plain ints, status first, so swapping them still compiles.
PageLoad load(const QString &requested, const QString &final, const QString &title, bool ok = true,
              int httpStatus = 0, int netError = 0, const QString &errorText = {})
{
    PageLoad l;
    l.requestedUrl = requested;
    l.finalUrl = final;
    l.title = title;
    l.ok = ok;
    l.httpStatus = httpStatus;
    l.netError = netError;
    l.errorText = errorText;
    return l;
}
} // namespace

void TestPageOutcome::classify_data()
{
    QTest::addColumn<PageLoad>("load");
    QTest::addColumn<PageOutcome>("outcome");

    QTest::newRow("classic page shown")
        << load(classicSeller, classicSeller, QStringLiteral("Items for sale by bob - eBay"))
        << PageOutcome::AsAsked;
    QTest::newRow("today's page shown")
        << load(todayProfile, todayProfile, QStringLiteral("bob on eBay")) << PageOutcome::AsAsked;
    QTest::newRow("filter page shown")
        << load(filterPost, filterPost,
                QStringLiteral("Negative and neutral feedback for bob - Wendover Robots"))
        << PageOutcome::AsAsked;
    // The title starts with "signin", but as part of a member's ID. A loose search for the word
    // would send this profile to SignIn.
    QTest::newRow("an ID that reads like a sign-in page")
        << load(todayProfile, todayProfile, QStringLiteral("signin-bob on eBay"))
        << PageOutcome::AsAsked;
    // A missing title is no sign of trouble while the load succeeded at the address asked for.
    QTest::newRow("empty title") << load(classicSeller, classicSeller, QString())
                                 << PageOutcome::AsAsked;
    // Ending at the site's root counts as moved only if something else was asked for.
    QTest::newRow("home page asked for")
        << load(QStringLiteral("http://www.ebay.com/"), QStringLiteral("http://www.ebay.com/"),
                QStringLiteral("eBay"))
        << PageOutcome::AsAsked;

    // The host changes from cgi to www on the way, so the move has to be seen without the two
    // hosts being equal.
    QTest::newRow("classic page moved home")
        << load(classicSeller, QStringLiteral("http://www.ebay.com/"), QStringLiteral("eBay"))
        << PageOutcome::MovedToHome;
    QTest::newRow("today's page moved home")
        << load(todayProfile, QStringLiteral("https://www.ebay.de/"),
                QStringLiteral("eBay Deutschland"))
        << PageOutcome::MovedToHome;
    // The final address has no slash after the host and still counts as the home page.
    QTest::newRow("filter moved home")
        << load(filterPost, QStringLiteral("http://www.wendoverrobots.example"),
                QStringLiteral("Wendover Robots"))
        << PageOutcome::MovedToHome;
    // The path is "/" here as well, but the query keeps it from counting as home.
    QTest::newRow("root with a query is a page")
        << load(classicSeller, QStringLiteral("http://www.ebay.com/?q=bob"), QStringLiteral("eBay"))
        << PageOutcome::AsAsked;

    QTest::newRow("today's sign-in host")
        << load(todayProfile, QStringLiteral("https://signin.ebay.de/signin/?ru=x"),
                QStringLiteral("Sign in or Register | eBay"))
        << PageOutcome::SignIn;
    // The title says nothing about signing in, so the SignIn command in the query has to be
    // enough.
    QTest::newRow("classic sign-in command")
        << load(classicSeller, QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?SignIn"),
                QStringLiteral("eBay"))
        << PageOutcome::SignIn;
    // The opposite case: the address is the one asked for, and only the title gives the sign-in
    // page away.
    QTest::newRow("sign-in title in place")
        << load(filterPost, filterPost, QStringLiteral("Sign In - Wendover Robots"))
        << PageOutcome::SignIn;

    // With an empty title, the address alone has to show the check.
    QTest::newRow("captcha address")
        << load(todayProfile, QStringLiteral("https://www.ebay.de/splashui/captcha?ap=1"),
                QString())
        << PageOutcome::SecurityCheck;
    // Here the address is unchanged and the title alone decides.
    QTest::newRow("security measure title")
        << load(classicSeller, classicSeller, QStringLiteral("Security Measure | eBay"))
        << PageOutcome::SecurityCheck;
    QTest::newRow("verify you are human")
        << load(todayProfile, todayProfile, QStringLiteral("Please verify you are a human"))
        << PageOutcome::SecurityCheck;

    QTest::newRow("classic unknown member")
        << load(classicSeller, classicSeller, QStringLiteral("User ID not found - eBay"))
        << PageOutcome::MemberNotFound;
    QTest::newRow("today's unknown member")
        << load(todayProfile, todayProfile, QStringLiteral("User ID not found | eBay"))
        << PageOutcome::MemberNotFound;
    // The title outranks the status: a 404 that says the user ID was not found is about the
    // member, not the server.
    QTest::newRow("unknown member answered 404")
        << load(todayProfile, todayProfile, QStringLiteral("User ID not found | eBay"), false, 404)
        << PageOutcome::MemberNotFound;
    QTest::newRow("filter's unknown member")
        << load(filterPost, filterPost,
                QStringLiteral("No feedback found for bob - Wendover Robots"))
        << PageOutcome::MemberNotFound;

    QTest::newRow("500") << load(classicSeller, classicSeller, QStringLiteral("500 Internal"),
                                 false, 500)
                         << PageOutcome::ServerError;
    // Same address and status as the unknown member answered with 404; only the title differs, and
    // a bare "Not Found" stays a server error.
    QTest::newRow("404 of a page gone")
        << load(todayProfile, todayProfile, QStringLiteral("Not Found"), false, 404)
        << PageOutcome::ServerError;
    // The status is enough without any title.
    QTest::newRow("503 of the filter")
        << load(filterPost, filterPost, QString(), false, 503) << PageOutcome::ServerError;

    QTest::newRow("refused") << load(classicSeller, classicSeller, QString(), false, 0, -102,
                                     QStringLiteral("ERR_CONNECTION_REFUSED"))
                             << PageOutcome::NoConnection;
    QTest::newRow("name not resolved") << load(todayProfile, todayProfile, QString(), false, 0,
                                               -105, QStringLiteral("ERR_NAME_NOT_RESOLVED"))
                                       << PageOutcome::NoConnection;
    QTest::newRow("timed out") << load(filterPost, filterPost, QString(), false, 0, -7,
                                       QStringLiteral("ERR_TIMED_OUT"))
                               << PageOutcome::NoConnection;
    // A refused certificate is grouped with the failures to connect, although a server was
    // reached.
    QTest::newRow("certificate refused") << load(todayProfile, todayProfile, QString(), false, 0,
                                                 -202, QStringLiteral("ERR_CERT_AUTHORITY_INVALID"))
                                         << PageOutcome::NoConnection;
    // The load failed but still has a title, so a title that is not empty must not be taken as
    // proof that a page arrived.
    QTest::newRow("connection dropped, error page titled like the address")
        << load(classicSeller, classicSeller, QStringLiteral("cgi.ebay.com"), false, 0, -324,
                QStringLiteral("ERR_EMPTY_RESPONSE"))
        << PageOutcome::NoConnection;
    // Built like the refused row, with ok false, no status and a negative error. The number -3 has
    // to be told apart, so that stopping a load is not reported as a lost connection.
    QTest::newRow("stopped by the user")
        << load(classicSeller, classicSeller, QString(), false, 0, -3) << PageOutcome::AsAsked;
}

void TestPageOutcome::classify()
{
    QFETCH(PageLoad, load);
    QFETCH(PageOutcome, outcome);
    // Only the outcome is compared here; the reason and host of the verdict have their own test
    // below.
    QCOMPARE(PageOutcomes::classify(load).outcome, outcome);
}

void TestPageOutcome::reasonsNameTheFailure_data()
{
    QTest::addColumn<PageLoad>("load");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("host");

    // The final address is empty because nothing was reached, so the host has to come from the
    // requested one.
    QTest::newRow("engine's words")
        << load(todayProfile, QString(), QString(), false, 0, -105,
                QStringLiteral("ERR_NAME_NOT_RESOLVED"))
        << QStringLiteral("ERR_NAME_NOT_RESOLVED") << QStringLiteral("www.ebay.de");
    // Without an error text the network error itself becomes the reason, written in decimal.
    QTest::newRow("no words: the number")
        << load(classicSeller, classicSeller, QString(), false, 0, -999) << QStringLiteral("-999")
        << QStringLiteral("cgi.ebay.com");
    // Requested from cgi.ebay.com but answered by cgi.ebay.de: the final address wins when there
    // is one, and the status 502 is the reason.
    QTest::newRow("status of the host that answered")
        << load(classicSeller, QStringLiteral("http://cgi.ebay.de/x"), QString(), false, 502)
        << QStringLiteral("502") << QStringLiteral("cgi.ebay.de");
}

void TestPageOutcome::reasonsNameTheFailure()
{
    QFETCH(PageLoad, load);
    QFETCH(QString, reason);
    QFETCH(QString, host);
    const PageVerdict verdict = PageOutcomes::classify(load);
    QCOMPARE(verdict.reason, reason);
    QCOMPARE(verdict.host, host);
}

// No application object is created, so classify() has to work without one.
QTEST_APPLESS_MAIN(TestPageOutcome)
#include "tst_pageoutcome.moc"
