#include "PageOutcome.h"

#include <QTest>

Q_DECLARE_METATYPE(PageOutcome)

// The rules that read a finished lookup load and what its page showed, over both page sets,
// the filter service and the live marketplace's own answers.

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

// What the page on screen showed of the facts the rules read: "name" or "name=value".
PageFacts facts(const QStringList &shown)
{
    PageFacts f;
    for (const QString &fact : shown) {
        const qsizetype equals = fact.indexOf(QLatin1Char('='));
        if (equals < 0)
            f.insert(fact, QStringLiteral("true"));
        else
            f.insert(fact.left(equals), fact.mid(equals + 1));
    }
    return f;
}

const QString todayFeedback = QStringLiteral(
    "https://www.ebay.com/fdbk/feedback_profile/bob?filter=feedback_page:All&sort=TIME");
const QString todaySeller = QStringLiteral("https://www.ebay.de/sch/i.html?_ssn=bob&_sop=10");
const QString endedListings =
    QStringLiteral("https://www.ebay.com/sch/i.html?_ssn=bob&LH_Complete=1&rt=nc");
const QString signInForEnded = QStringLiteral(
    "https://signin.ebay.com/ws/eBayISAPI.dll?SignIn&ru=https%3A%2F%2Fwww.ebay.com%2Fsch%2F");
} // namespace

void TestPageOutcome::classify_data()
{
    QTest::addColumn<PageLoad>("load");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<PageOutcome>("outcome");

    QTest::newRow("classic page shown")
        << load(classicSeller, classicSeller, QStringLiteral("Items for sale by bob - eBay"))
        << QStringList() << PageOutcome::AsAsked;
    QTest::newRow("today's page shown")
        << load(todayProfile, todayProfile, QStringLiteral("bob on eBay")) << QStringList()
        << PageOutcome::AsAsked;
    QTest::newRow("filter page shown")
        << load(filterPost, filterPost,
                QStringLiteral("Negative and neutral feedback for bob - Wendover Robots"))
        << QStringList() << PageOutcome::AsAsked;
    QTest::newRow("an ID that reads like a sign-in page")
        << load(todayProfile, todayProfile, QStringLiteral("signin-bob on eBay")) << QStringList()
        << PageOutcome::AsAsked;
    QTest::newRow("empty title") << load(classicSeller, classicSeller, QString()) << QStringList()
                                 << PageOutcome::AsAsked;
    QTest::newRow("home page asked for")
        << load(QStringLiteral("http://www.ebay.com/"), QStringLiteral("http://www.ebay.com/"),
                QStringLiteral("eBay"))
        << QStringList() << PageOutcome::AsAsked;

    QTest::newRow("classic page moved home")
        << load(classicSeller, QStringLiteral("http://www.ebay.com/"), QStringLiteral("eBay"))
        << QStringList() << PageOutcome::MovedToHome;
    QTest::newRow("today's page moved home")
        << load(todayProfile, QStringLiteral("https://www.ebay.de/"),
                QStringLiteral("eBay Deutschland"))
        << QStringList() << PageOutcome::MovedToHome;
    QTest::newRow("filter moved home")
        << load(filterPost, QStringLiteral("http://www.wendoverrobots.example"),
                QStringLiteral("Wendover Robots"))
        << QStringList() << PageOutcome::MovedToHome;
    QTest::newRow("root with a query is a page")
        << load(classicSeller, QStringLiteral("http://www.ebay.com/?q=bob"), QStringLiteral("eBay"))
        << QStringList() << PageOutcome::AsAsked;

    QTest::newRow("today's sign-in host")
        << load(todayProfile, QStringLiteral("https://signin.ebay.de/signin/?ru=x"),
                QStringLiteral("Sign in or Register | eBay"))
        << QStringList() << PageOutcome::SignIn;
    QTest::newRow("classic sign-in command")
        << load(classicSeller, QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?SignIn"),
                QStringLiteral("eBay"))
        << QStringList() << PageOutcome::SignIn;
    QTest::newRow("sign-in title in place")
        << load(filterPost, filterPost, QStringLiteral("Sign In - Wendover Robots"))
        << QStringList() << PageOutcome::SignIn;

    QTest::newRow("captcha address")
        << load(todayProfile, QStringLiteral("https://www.ebay.de/splashui/captcha?ap=1"),
                QString())
        << QStringList() << PageOutcome::Captcha;
    QTest::newRow("security measure title")
        << load(classicSeller, classicSeller, QStringLiteral("Security Measure | eBay"))
        << QStringList() << PageOutcome::Captcha;
    QTest::newRow("verify you are human")
        << load(todayProfile, todayProfile, QStringLiteral("Please verify you are a human"))
        << QStringList() << PageOutcome::Captcha;

    QTest::newRow("classic unknown member")
        << load(classicSeller, classicSeller, QStringLiteral("User ID not found - eBay"))
        << QStringList() << PageOutcome::MemberNotFound;
    QTest::newRow("filter's unknown member")
        << load(filterPost, filterPost,
                QStringLiteral("No feedback found for bob - Wendover Robots"))
        << QStringList() << PageOutcome::MemberNotFound;

    QTest::newRow("500") << load(classicSeller, classicSeller, QStringLiteral("500 Internal"),
                                 false, 500)
                         << QStringList() << PageOutcome::ServerError;
    QTest::newRow("404 of a page gone")
        << load(todayProfile, todayProfile, QStringLiteral("Not Found"), false, 404)
        << QStringList() << PageOutcome::ServerError;
    QTest::newRow("503 of the filter") << load(filterPost, filterPost, QString(), false, 503)
                                       << QStringList() << PageOutcome::ServerError;

    QTest::newRow("refused") << load(classicSeller, classicSeller, QString(), false, 0, -102,
                                     QStringLiteral("ERR_CONNECTION_REFUSED"))
                             << QStringList() << PageOutcome::NoConnection;
    QTest::newRow("name not resolved") << load(todayProfile, todayProfile, QString(), false, 0,
                                               -105, QStringLiteral("ERR_NAME_NOT_RESOLVED"))
                                       << QStringList() << PageOutcome::NoConnection;
    QTest::newRow("timed out") << load(filterPost, filterPost, QString(), false, 0, -7,
                                       QStringLiteral("ERR_TIMED_OUT"))
                               << QStringList() << PageOutcome::NoConnection;
    QTest::newRow("certificate refused") << load(todayProfile, todayProfile, QString(), false, 0,
                                                 -202, QStringLiteral("ERR_CERT_AUTHORITY_INVALID"))
                                         << QStringList() << PageOutcome::NoConnection;
    QTest::newRow("connection dropped, error page titled like the address")
        << load(classicSeller, classicSeller, QStringLiteral("cgi.ebay.com"), false, 0, -324,
                QStringLiteral("ERR_EMPTY_RESPONSE"))
        << QStringList() << PageOutcome::NoConnection;
    QTest::newRow("stopped by the user")
        << load(classicSeller, classicSeller, QString(), false, 0, PageLoad::abortedError)
        << QStringList() << PageOutcome::AsAsked;
    // The engine reports a load whose process crashed as a failure with no reason (-2).
    PageLoad crashed = load(classicSeller, classicSeller, QString(), false, 0, -2);
    crashed.processEnd = PageLoad::ProcessEnd::Crashed;
    QTest::newRow("process crashed while loading")
        << crashed << QStringList() << PageOutcome::PageStopped;
    PageLoad killed = load(todayProfile, todayProfile, QStringLiteral("bob | eBay"));
    killed.ok = false;
    killed.processEnd = PageLoad::ProcessEnd::Killed;
    QTest::newRow("process ended after the page came")
        << killed << QStringList{QStringLiteral("notFoundText")} << PageOutcome::PageStopped;

    // The live marketplace's answers, with the facts their pages show.
    const QString notFound = QStringLiteral("notFoundText");
    QTest::newRow("today's unknown member: 200 and the words")
        << load(todayProfile, todayProfile, QStringLiteral("eBay")) << QStringList{notFound}
        << PageOutcome::MemberNotFound;
    QTest::newRow("unknown member on the feedback tab: its error block")
        << load(todayFeedback, todayFeedback, QStringLiteral("Feedback Profile"))
        << QStringList{QStringLiteral("feedbackError")} << PageOutcome::MemberNotFound;
    QTest::newRow("older feedback page: not a registered user")
        << load(todayFeedback, todayFeedback, QStringLiteral("Feedback Profile"))
        << QStringList{QStringLiteral("notRegistered")} << PageOutcome::MemberNotFound;
    QTest::newRow("a member's feedback page")
        << load(todayFeedback, todayFeedback, QStringLiteral("Feedback Profile")) << QStringList()
        << PageOutcome::AsAsked;
    QTest::newRow("an error block outside the feedback pages is not the member's")
        << load(todaySeller, todaySeller, QStringLiteral("bob | eBay"))
        << QStringList{QStringLiteral("feedbackError")} << PageOutcome::AsAsked;
    QTest::newRow("profile in words not known counts as asked")
        << load(QStringLiteral("https://www.ebay.it/usr/bob"),
                QStringLiteral("https://www.ebay.it/usr/bob"), QStringLiteral("eBay"))
        << QStringList() << PageOutcome::AsAsked;

    const QString challenge =
        QStringLiteral("https://www.ebay.de/splashui/"
                       "challenge?ap=1&appName=orch&ru=https%3A%2F%2Fwww.ebay.de%2Fusr%2Fbob");
    QTest::newRow("browser check in German")
        << load(todayProfile, challenge,
                QStringLiteral("Bitte entschuldigen Sie die St\u00f6rung..."))
        << QStringList() << PageOutcome::BrowserCheck;
    QTest::newRow("browser check under any title and status")
        << load(todayProfile, challenge, QStringLiteral("eBay"), false, 403) << QStringList()
        << PageOutcome::BrowserCheck;
    QTest::newRow("captcha in front of sign-in")
        << load(endedListings,
                QStringLiteral("https://www.ebay.com/splashui/captcha?ap=1&appName=orch&ru="
                               "https://signin.ebay.com/ws/eBayISAPI.dll?SignIn&x=1"),
                QStringLiteral("Security Measure | eBay"))
        << QStringList() << PageOutcome::Captcha;
    QTest::newRow("captcha in German")
        << load(todayProfile,
                QStringLiteral("https://www.ebay.de/splashui/captcha?ap=1&appName=orch"),
                QStringLiteral("Sicherheitsma\u00dfnahme | eBay"))
        << QStringList() << PageOutcome::Captcha;
    QTest::newRow("security check title in place, German")
        << load(todayProfile, todayProfile, QStringLiteral("Sicherheitsma\u00dfnahme"))
        << QStringList() << PageOutcome::Captcha;

    QTest::newRow("German check sentence in place")
        << load(todayProfile, todayProfile, QStringLiteral("eBay"))
        << QStringList{QStringLiteral("browserCheckText")} << PageOutcome::BrowserCheck;
    QTest::newRow("daily limit: its page")
        << load(todayProfile, QStringLiteral("https://pages.ebay.com/limitexceeded.html"),
                QStringLiteral("Daily limit exceeded"))
        << QStringList() << PageOutcome::DailyLimit;
    QTest::newRow("daily limit: its title in place")
        << load(todayProfile, todayProfile, QStringLiteral("Daily limit exceeded")) << QStringList()
        << PageOutcome::DailyLimit;
    QTest::newRow("daily limit: its words, German")
        << load(todayProfile, QStringLiteral("https://pages.ebay.de/limitexceeded.html"),
                QStringLiteral("eBay"))
        << QStringList{QStringLiteral("dailyLimitText")} << PageOutcome::DailyLimit;
    QTest::newRow("daily limit: its words on another address")
        << load(todaySeller, todaySeller, QStringLiteral("eBay"))
        << QStringList{QStringLiteral("dailyLimitText")} << PageOutcome::DailyLimit;

    const QString rateWall = QStringLiteral("rateWallText");
    QTest::newRow("rate wall: 403 in place with its words")
        << load(todaySeller, todaySeller, QStringLiteral("eBay"), false, 403)
        << QStringList{rateWall} << PageOutcome::TurnedAway;
    QTest::newRow("rate wall: 403 with its title")
        << load(todayProfile, todayProfile, QStringLiteral("Error Page | eBay"), false, 403)
        << QStringList() << PageOutcome::TurnedAway;
    QTest::newRow("rate wall under the check's address")
        << load(todayProfile, challenge, QStringLiteral("Error Page | eBay"))
        << QStringList{rateWall} << PageOutcome::TurnedAway;
    QTest::newRow("a 403 without the wall's marks")
        << load(todayProfile, todayProfile, QStringLiteral("Forbidden"), false, 403)
        << QStringList() << PageOutcome::ServerError;
    QTest::newRow("the wall's words with 500 are a server's fault")
        << load(todayProfile, todayProfile, QStringLiteral("Error Page | eBay"), false, 500)
        << QStringList{rateWall} << PageOutcome::ServerError;
    QTest::newRow("no connection whatever the error page shows")
        << load(todayProfile, todayProfile, QString(), false, 0, -105)
        << QStringList{notFound, rateWall} << PageOutcome::NoConnection;

    QTest::newRow("sign-in page served with 403")
        << load(todayProfile, QStringLiteral("https://signin.ebay.de/ws/eBayISAPI.dll?SignIn&ru=x"),
                QStringLiteral("Sign in or Register | eBay"), false, 403)
        << QStringList() << PageOutcome::SignIn;
    QTest::newRow("sign-in command on the site's own host")
        << load(todayProfile, QStringLiteral("https://www.ebay.de/ws/eBayISAPI.dll?SignIn&ru=x"),
                QStringLiteral("eBay"), false, 403)
        << QStringList() << PageOutcome::SignIn;
    QTest::newRow("sign-in path on the site's own host")
        << load(todayProfile, QStringLiteral("https://www.ebay.de/signin/?ru=x"),
                QStringLiteral("eBay"))
        << QStringList() << PageOutcome::SignIn;
    QTest::newRow("ended listings sent to sign-in")
        << load(endedListings, signInForEnded, QStringLiteral("Sign in or Register | eBay"))
        << QStringList() << PageOutcome::EndedListingsNeedSignIn;
    QTest::newRow("sold listings sent to sign-in")
        << load(QStringLiteral("https://www.ebay.de/sch/i.html?_ssn=bob&LH_Sold=1"),
                QStringLiteral("https://signin.ebay.de/signin/?ru=x"), QString(), false, 403)
        << QStringList() << PageOutcome::EndedListingsNeedSignIn;
    QTest::newRow("current listings sent to sign-in")
        << load(todaySeller, QStringLiteral("https://signin.ebay.de/signin/?ru=x"),
                QStringLiteral("Sign in or Register | eBay"))
        << QStringList() << PageOutcome::SignIn;
    QTest::newRow("ended listings shown to a member signed in")
        << load(endedListings, endedListings, QStringLiteral("bob | eBay")) << QStringList()
        << PageOutcome::AsAsked;
    QTest::newRow("a classic ID that names the ended-listings switch")
        << load(QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?MfcISAPICommand="
                               "ViewListedItems&userid=a&LH_Complete=1"),
                QStringLiteral("https://signin.ebay.com/signin/"), QString())
        << QStringList() << PageOutcome::SignIn;
}

void TestPageOutcome::classify()
{
    QFETCH(PageLoad, load);
    QFETCH(QStringList, shown);
    QFETCH(PageOutcome, outcome);
    QCOMPARE(PageOutcomes::classify(load, facts(shown)).outcome, outcome);
}

void TestPageOutcome::reasonsNameTheFailure_data()
{
    QTest::addColumn<PageLoad>("load");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("host");

    QTest::newRow("engine's words")
        << load(todayProfile, QString(), QString(), false, 0, -105,
                QStringLiteral("ERR_NAME_NOT_RESOLVED"))
        << QStringLiteral("ERR_NAME_NOT_RESOLVED") << QStringLiteral("www.ebay.de");
    QTest::newRow("no words: the number")
        << load(classicSeller, classicSeller, QString(), false, 0, -999) << QStringLiteral("-999")
        << QStringLiteral("cgi.ebay.com");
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

QTEST_APPLESS_MAIN(TestPageOutcome)
#include "tst_pageoutcome.moc"
