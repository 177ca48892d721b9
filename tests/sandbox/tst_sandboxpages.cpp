#include "RequestFixture.h"
#include "Router.h"
#include "SiteTable.h"

#include <QRegularExpression>
#include <QTest>

using namespace sandbox;

namespace {

const QString cgiPath = QStringLiteral("/aw-cgi/eBayISAPI.dll?");

QString sellerUrl(const QString &host, const QString &user,
                  const QString &since = QStringLiteral("-1"),
                  const QString &sort = QStringLiteral("8"),
                  const QString &rows = QStringLiteral("0"))
{
    return QStringLiteral("http://") + host + cgiPath +
           QStringLiteral("MfcISAPICommand=ViewListedItems&userid=") + user +
           QStringLiteral("&include=0&since=") + since + QStringLiteral("&sort=") + sort +
           QStringLiteral("&rows=") + rows;
}

QString bidderUrl(const QString &user, const QString &completed, const QString &all,
                  const QString &rows, const QString &sort)
{
    return QStringLiteral("http://cgi.ebay.com") + cgiPath +
           QStringLiteral("MfcISAPICommand=ViewBidItems&userid=") + user +
           QStringLiteral("&completed=") + completed + QStringLiteral("&all=") + all +
           QStringLiteral("&rows=") + rows + QStringLiteral("&sort=") + sort;
}

QString feedbackUrl(const QString &host, const QString &command, const QString &user,
                    const QString &items)
{
    return QStringLiteral("http://") + host + cgiPath + command + QStringLiteral("&userid=") +
           user + QStringLiteral("&items=") + items;
}

QByteArray contactBody(const QByteArray &recipient, const QByteArray &sender,
                       const QByteArray &password, const QByteArray &subject,
                       const QByteArray &message, const QByteArray &copy = "NO")
{
    return "MfcISAPICommand=HandleContacteBayMember&requested=" + recipient +
           "&requestor=" + sender + "&reqpass=" + password + "&sendcopy=" + copy +
           "&subject=" + subject + "&message=" + message;
}

QString titleOf(const QByteArray &page)
{
    const QRegularExpression re(QStringLiteral("<title>(.*)</title>"));
    return re.match(QString::fromUtf8(page)).captured(1);
}

QList<qint64> firstColumnNumbers(const QByteArray &page)
{
    QList<qint64> out;
    const QRegularExpression re(QStringLiteral("<tr><td>(\\d+)</td>"));
    auto it = re.globalMatch(QString::fromUtf8(page));
    while (it.hasNext())
        out.append(it.next().captured(1).toLongLong());
    return out;
}

} // namespace

class TestSandboxPages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyHostAnswersProxyRequests_data();
    void everyHostAnswersProxyRequests();
    void titlesNameKindUserAndSite_data();
    void titlesNameKindUserAndSite();
    void pagesAreDeterministic();
    void originFormGivesTheSamePage();
    void parametersAreVisible_data();
    void parametersAreVisible();
    void rowsLimitTheTable();
    void sortOrdersTheTable();
    void unknownUsers_data();
    void unknownUsers();
    void userIdsAreDecodedAndEscaped_data();
    void userIdsAreDecodedAndEscaped();
    void filterShowsOnlyCriticalComments();
    void specialMembersShowEveryOutcome_data();
    void specialMembersShowEveryOutcome();
    void filterTakesTheUserAsSent();
    void contactForm_data();
    void contactForm();
    void versionPageAnnouncesOption_data();
    void versionPageAnnouncesOption();
    void newInstallHitsAreCounted();

private:
    RoutedAnswer get(const QString &url);
    SandboxState m_state;
};

RoutedAnswer TestSandboxPages::get(const QString &url)
{
    return route(fixture::proxyGet(url), m_state);
}

void TestSandboxPages::everyHostAnswersProxyRequests_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("postBody");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("titleStart");

    for (const SiteInfo &site : sites()) {
        const QByteArray key = site.key.toLatin1();
        QTest::newRow(key + " lookup")
            << sellerUrl(site.cgiHost, QStringLiteral("alice")) << QByteArray() << 200
            << QStringLiteral("Items for sale by alice - ") + site.name;
        QTest::newRow(key + " lookup on cgi.+domain")
            << feedbackUrl(QStringLiteral("cgi.") + site.domain, QStringLiteral("ViewFeedback"),
                           QStringLiteral("alice"), QStringLiteral("25"))
            << QByteArray() << 200 << QStringLiteral("Feedback for alice - ") + site.name;
        QTest::newRow(key + " home") << QStringLiteral("http://") + site.wwwHost << QByteArray()
                                     << 200 << site.name + QStringLiteral(" - Home");
        QTest::newRow(key + " home link")
            << QStringLiteral("http://") + site.wwwHost + QStringLiteral("/help.html")
            << QByteArray() << 200 << site.name + QStringLiteral(" - Help");
    }
    QTest::newRow("search page") << QStringLiteral("http://pages.ebay.com/search/items/search.html")
                                 << QByteArray() << 200 << QStringLiteral("eBay.com - Search");
    QTest::newRow("contact form") << QStringLiteral("http://contact.ebay.com/aw-cgi/eBayISAPI.dll")
                                  << QByteArray() << 200 << QStringLiteral("Contact a member");
    QTest::newRow("filter /neg") << QStringLiteral("http://feedback.wendoverrobots.example/neg")
                                 << QByteArray("user=alice") << 200
                                 << QStringLiteral("Negative and neutral feedback for alice");
    QTest::newRow("filter /negleft")
        << QStringLiteral("http://feedback.wendoverrobots.example/negleft")
        << QByteArray("user=alice") << 200
        << QStringLiteral("Negative and neutral feedback left by alice");
    QTest::newRow("filter home") << QStringLiteral("http://www.wendoverrobots.example/")
                                 << QByteArray() << 200 << QStringLiteral("Wendover Robots");
    QTest::newRow("maker home") << QStringLiteral("http://www.tessaly.example/") << QByteArray()
                                << 200 << QStringLiteral("Tessaly Software");
    QTest::newRow("maker update details")
        << QStringLiteral("http://www.tessaly.example/LookwellUpdate.html") << QByteArray() << 200
        << QStringLiteral("Lookwell Pro " LOOKWELL_PROJECT_VERSION);
    QTest::newRow("unknown host") << QStringLiteral("http://www.example.org/") << QByteArray()
                                  << 404 << QStringLiteral("404 Not Found");
    QTest::newRow("unknown path on a cgi host")
        << QStringLiteral("http://cgi.ebay.com/other.dll") << QByteArray() << 404
        << QStringLiteral("404 Not Found");
    QTest::newRow("unknown command")
        << QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?Nope&userid=a") << QByteArray()
        << 404 << QStringLiteral("404 Not Found");
    QTest::newRow("unknown path on the maker's host")
        << QStringLiteral("http://www.tessaly.example/x.html") << QByteArray() << 404
        << QStringLiteral("404 Not Found");
}

void TestSandboxPages::everyHostAnswersProxyRequests()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, postBody);
    const HttpRequest request =
        postBody.isEmpty() ? fixture::proxyGet(url) : fixture::proxyPost(url, postBody);
    const RoutedAnswer answer = route(request, m_state);
    QTEST(answer.response.status, "status");
    QFETCH(QString, titleStart);
    QVERIFY2(titleOf(answer.response.body).startsWith(titleStart),
             qPrintable(titleOf(answer.response.body)));
    QCOMPARE(answer.response.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
}

void TestSandboxPages::titlesNameKindUserAndSite_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");

    QTest::newRow("seller") << sellerUrl(QStringLiteral("cgi.ebay.de"), QStringLiteral("alice"))
                            << QStringLiteral("Items for sale by alice - eBay Germany");
    QTest::newRow("bidder") << bidderUrl(QStringLiteral("alice"), QStringLiteral("0"),
                                         QStringLiteral("1"), QStringLiteral("25"),
                                         QStringLiteral("8"))
                            << QStringLiteral("Items bid on by alice - eBay.com");
    QTest::newRow("feedback") << feedbackUrl(QStringLiteral("cgi.fr.ebay.com"),
                                             QStringLiteral("ViewFeedback"),
                                             QStringLiteral("alice"), QStringLiteral("25"))
                              << QStringLiteral("Feedback for alice - eBay France");
    QTest::newRow("feedback left")
        << feedbackUrl(QStringLiteral("cgi.ca.ebay.com"), QStringLiteral("ViewFeedbackleft"),
                       QStringLiteral("alice"), QStringLiteral("25"))
        << QStringLiteral("Feedback left by alice - eBay Canada");
}

void TestSandboxPages::titlesNameKindUserAndSite()
{
    QFETCH(QString, url);
    QTEST(titleOf(get(url).response.body), "title");
}

void TestSandboxPages::pagesAreDeterministic()
{
    const QString url = sellerUrl(QStringLiteral("cgi.ebay.com"), QStringLiteral("alice"));
    const QByteArray first = get(url).response.body;
    QCOMPARE(get(url).response.body, first);
    SandboxState other;
    QCOMPARE(route(fixture::proxyGet(url), other).response.body, first);
    QVERIFY(get(sellerUrl(QStringLiteral("cgi.ebay.com"), QStringLiteral("bob"))).response.body !=
            first);
    const QByteArray uk =
        get(sellerUrl(QStringLiteral("cgi.ebay.co.uk"), QStringLiteral("alice"))).response.body;
    QVERIFY(firstColumnNumbers(uk) != firstColumnNumbers(first));
}

void TestSandboxPages::originFormGivesTheSamePage()
{
    const QString url = feedbackUrl(QStringLiteral("cgi.ebay.it"), QStringLiteral("ViewFeedback"),
                                    QStringLiteral("alice"), QStringLiteral("50"));
    const HttpRequest origin =
        fixture::fromRaw("GET /aw-cgi/eBayISAPI.dll?ViewFeedback&userid=alice&items=50 "
                         "HTTP/1.1\r\nHost: cgi.ebay.it\r\n\r\n");
    QCOMPARE(route(origin, m_state).response.body, get(url).response.body);
}

void TestSandboxPages::parametersAreVisible_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("shown");

    const QString host = QStringLiteral("cgi.ebay.com");
    const QString user = QStringLiteral("carol");
    QTest::newRow("since") << sellerUrl(host, user) << sellerUrl(host, user, QStringLiteral("30"))
                           << QStringLiteral("ended in the last 30 day");
    QTest::newRow("seller sort") << sellerUrl(host, user)
                                 << sellerUrl(host, user, QStringLiteral("-1"),
                                              QStringLiteral("10"))
                                 << QStringLiteral("Sort: <b>Price - High to Low</b>");
    QTest::newRow("seller rows") << sellerUrl(host, user)
                                 << sellerUrl(host, user, QStringLiteral("-1"), QStringLiteral("8"),
                                              QStringLiteral("5"))
                                 << QStringLiteral("Items per page: <b>5</b>");
    const QString bidBase = bidderUrl(user, QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("0"), QStringLiteral("8"));
    QTest::newRow("completed") << bidBase
                               << bidderUrl(user, QStringLiteral("1"), QStringLiteral("1"),
                                            QStringLiteral("0"), QStringLiteral("8"))
                               << QStringLiteral("current and completed items (last 30 days)");
    QTest::newRow("all") << bidBase
                         << bidderUrl(user, QStringLiteral("0"), QStringLiteral("0"),
                                      QStringLiteral("0"), QStringLiteral("8"))
                         << QStringLiteral("only items where carol is the high bidder");
    QTest::newRow("bidder sort") << bidBase
                                 << bidderUrl(user, QStringLiteral("0"), QStringLiteral("1"),
                                              QStringLiteral("0"), QStringLiteral("16"))
                                 << QStringLiteral("Sort: <b># of Bids - Most 1st</b>");
    QTest::newRow("items") << feedbackUrl(host, QStringLiteral("ViewFeedback"), user,
                                          QStringLiteral("25"))
                           << feedbackUrl(host, QStringLiteral("ViewFeedback"), user,
                                          QStringLiteral("100"))
                           << QStringLiteral("Comments per page: <b>100</b>");
    QTest::newRow("items left") << feedbackUrl(host, QStringLiteral("ViewFeedbackleft"), user,
                                               QStringLiteral("25"))
                                << feedbackUrl(host, QStringLiteral("ViewFeedbackleft"), user,
                                               QStringLiteral("50"))
                                << QStringLiteral("Comments per page: <b>50</b>");
}

void TestSandboxPages::parametersAreVisible()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, shown);
    const QString a = QString::fromUtf8(get(before).response.body);
    const QString b = QString::fromUtf8(get(after).response.body);
    QVERIFY(a != b);
    QVERIFY2(b.contains(shown), qPrintable(shown));
    QVERIFY(!a.contains(shown));
}

void TestSandboxPages::rowsLimitTheTable()
{
    const QString host = QStringLiteral("cgi.ebay.com");
    const QString user = QStringLiteral("dave");
    const QString since = QStringLiteral("30");
    const QByteArray all =
        get(sellerUrl(host, user, since, QStringLiteral("8"), QStringLiteral("0"))).response.body;
    const QRegularExpression found(QStringLiteral("(\\d+) item\\(s\\) found"));
    const int total = found.match(QString::fromUtf8(all)).captured(1).toInt();
    QVERIFY(total > 5);
    QCOMPARE(firstColumnNumbers(all).size(), total);
    const QByteArray five =
        get(sellerUrl(host, user, since, QStringLiteral("8"), QStringLiteral("5"))).response.body;
    QCOMPARE(firstColumnNumbers(five).size(), 5);
    QVERIFY(five.contains("&amp;page=2\""));
}

void TestSandboxPages::sortOrdersTheTable()
{
    const QString host = QStringLiteral("cgi.ebay.com");
    const QString user = QStringLiteral("erin");
    QList<qint64> low = firstColumnNumbers(
        get(sellerUrl(host, user, QStringLiteral("30"), QStringLiteral("1"))).response.body);
    QVERIFY(low.size() > 1);
    QVERIFY(std::is_sorted(low.begin(), low.end()));
    QList<qint64> high = firstColumnNumbers(
        get(sellerUrl(host, user, QStringLiteral("30"), QStringLiteral("7"))).response.body);
    std::reverse(high.begin(), high.end());
    QCOMPARE(high, low);
}

void TestSandboxPages::unknownUsers_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("known");

    QTest::newRow("plain") << QStringLiteral("alice") << true;
    QTest::newRow("unknown prefix") << QStringLiteral("unknown") << false;
    QTest::newRow("unknown any case") << QStringLiteral("UnknownSeller") << false;
    QTest::newRow("nobody prefix") << QStringLiteral("nobody42") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("nobody inside") << QStringLiteral("somenobody") << true;
}

void TestSandboxPages::unknownUsers()
{
    QFETCH(QString, user);
    QFETCH(bool, known);
    const QStringList urls = {
        sellerUrl(QStringLiteral("cgi.ebay.de"), user),
        bidderUrl(user, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("25"),
                  QStringLiteral("8")),
        feedbackUrl(QStringLiteral("cgi.ebay.de"), QStringLiteral("ViewFeedback"), user,
                    QStringLiteral("25")),
        feedbackUrl(QStringLiteral("cgi.ebay.de"), QStringLiteral("ViewFeedbackleft"), user,
                    QStringLiteral("25"))};
    for (const QString &url : urls) {
        const RoutedAnswer answer = get(url);
        QCOMPARE(answer.response.status, 200);
        QCOMPARE(answer.response.body.contains("User ID not found"), !known);
    }
}

void TestSandboxPages::userIdsAreDecodedAndEscaped_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("absent");

    QTest::newRow("space") << QStringLiteral("alice%20b") << QStringLiteral("<b>alice b</b>")
                           << QStringLiteral("alice%20b</b>");
    QTest::newRow("utf-8") << QStringLiteral("J%C3%BCrgen") << QStringLiteral("<b>J\u00fcrgen</b>")
                           << QString();
    QTest::newRow("latin-1") << QStringLiteral("J%FCrgen") << QStringLiteral("<b>J\u00fcrgen</b>")
                             << QString();
    QTest::newRow("markup") << QStringLiteral("%3Cscript%3Ealert(1)%3C/script%3E")
                            << QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")
                            << QStringLiteral("<script>");
    QTest::newRow("quote") << QStringLiteral("a%22onmouseover=%22x")
                           << QStringLiteral("a&quot;onmouseover=&quot;x")
                           << QStringLiteral("\"onmouseover");
    QTest::newRow("ampersand splits the query")
        << QStringLiteral("tom&jerry") << QStringLiteral("<b>tom</b>")
        << QStringLiteral("<b>tom&amp;jerry");
}

void TestSandboxPages::userIdsAreDecodedAndEscaped()
{
    QFETCH(QString, encoded);
    QFETCH(QString, shown);
    QFETCH(QString, absent);
    for (const QString &command :
         {QStringLiteral("ViewFeedback"), QStringLiteral("ViewFeedbackleft")}) {
        const QString page = QString::fromUtf8(
            get(feedbackUrl(QStringLiteral("cgi.ebay.com"), command, encoded, QStringLiteral("25")))
                .response.body);
        QVERIFY2(page.contains(shown), qPrintable(shown));
        if (!absent.isEmpty())
            QVERIFY(!page.contains(absent));
    }
    const QString seller =
        QString::fromUtf8(get(sellerUrl(QStringLiteral("cgi.ebay.com"), encoded)).response.body);
    QVERIFY(seller.contains(shown));
    if (!absent.isEmpty())
        QVERIFY(!seller.contains(absent));
}

void TestSandboxPages::filterShowsOnlyCriticalComments()
{
    const QString user = QStringLiteral("frank");
    const QByteArray filtered =
        route(fixture::proxyPost(QStringLiteral("http://feedback.wendoverrobots.example/neg"),
                                 "user=frank"),
              m_state)
            .response.body;
    QVERIFY(!filtered.contains("class=\"pos\""));
    const int critical = static_cast<int>(filtered.count("<td class=\"neg\">") +
                                          filtered.count("<td class=\"neu\">"));
    QVERIFY(critical > 0);

    // The same member's marketplace profile on the main site counts the same comments.
    const QString profile = QString::fromUtf8(
        get(feedbackUrl(QStringLiteral("cgi.ebay.com"), QStringLiteral("ViewFeedback"), user,
                        QStringLiteral("25")))
            .response.body);
    const QRegularExpression neutral(QStringLiteral("Neutral</td><td>(\\d+)"));
    const QRegularExpression negative(QStringLiteral("Negative</td><td>(\\d+)"));
    QCOMPARE(critical, neutral.match(profile).captured(1).toInt() +
                           negative.match(profile).captured(1).toInt());

    const QByteArray unknown =
        route(fixture::proxyPost(QStringLiteral("http://feedback.wendoverrobots.example/negleft"),
                                 "user=nobody"),
              m_state)
            .response.body;
    QVERIFY(unknown.contains("No feedback found"));
}

void TestSandboxPages::specialMembersShowEveryOutcome_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("postBody"); // a POST when not empty
    QTest::addColumn<int>("status");          // 0: dropped unanswered
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("title");

    const QString filter = QStringLiteral("http://feedback.wendoverrobots.example/negleft");
    const QString de = QStringLiteral("https://www.ebay.de");
    QTest::newRow("classic moved")
        << sellerUrl(QStringLiteral("cgi.ebay.de"), QStringLiteral("moved-ann")) << QByteArray()
        << 302 << QStringLiteral("http://www.ebay.de/") << QStringLiteral("Moved");
    QTest::newRow("classic sign-in")
        << bidderUrl(QStringLiteral("SignIn-ann"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("0"), QStringLiteral("8"))
        << QByteArray() << 302 << QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?SignIn")
        << QStringLiteral("Moved");
    QTest::newRow("classic sign-in page")
        << QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?SignIn") << QByteArray() << 200
        << QString() << QStringLiteral("Sign In - eBay.com");
    QTest::newRow("classic captcha")
        << feedbackUrl(QStringLiteral("cgi.ebay.com"), QStringLiteral("ViewFeedback"),
                       QStringLiteral("captcha-ann"), QStringLiteral("25"))
        << QByteArray() << 200 << QString() << QStringLiteral("Security Measure - eBay.com");
    QTest::newRow("classic 500") << feedbackUrl(QStringLiteral("cgi.ebay.com"),
                                                QStringLiteral("ViewFeedbackleft"),
                                                QStringLiteral("error500-ann"),
                                                QStringLiteral("25"))
                                 << QByteArray() << 500 << QString()
                                 << QStringLiteral("500 Internal Server Error");
    QTest::newRow("classic drop") << sellerUrl(QStringLiteral("cgi.ebay.com"),
                                               QStringLiteral("drop-ann"))
                                  << QByteArray() << 0 << QString() << QString();

    QTest::newRow("today moved") << de + QStringLiteral("/sch/i.html?_ssn=moved-ann")
                                 << QByteArray() << 302 << de + QStringLiteral("/")
                                 << QStringLiteral("Moved");
    QTest::newRow("today sign-in")
        << de + QStringLiteral("/usr/signin-ann") << QByteArray() << 302
        << QStringLiteral("https://signin.ebay.de/ws/eBayISAPI.dll?SignIn&ru=https%3A%2F%2F"
                          "www.ebay.de%2Fusr%2Fsignin-ann")
        << QStringLiteral("Moved");
    QTest::newRow("today captcha")
        << de + QStringLiteral("/fdbk/feedback_profile/captcha-ann?filter=feedback_page:All")
        << QByteArray() << 302
        << QStringLiteral("https://www.ebay.de/splashui/captcha?ap=1&appName=orch&ru=https%3A%2F"
                          "%2Fwww.ebay.de%2Ffdbk%2Ffeedback_profile%2Fcaptcha-ann%3Ffilter%3D"
                          "feedback_page%3AAll")
        << QStringLiteral("Moved");
    QTest::newRow("today browser check")
        << de + QStringLiteral("/sch/i.html?_ssn=check-ann") << QByteArray() << 307
        << QStringLiteral("https://www.ebay.de/splashui/challenge?ap=1&appName=orch&ru=https%3A%2F"
                          "%2Fwww.ebay.de%2Fsch%2Fi.html%3F_ssn%3Dcheck-ann")
        << QStringLiteral("Moved");
    QTest::newRow("today stuck browser check")
        << de + QStringLiteral("/usr/stuckcheck-ann") << QByteArray() << 307
        << QStringLiteral("https://www.ebay.de/splashui/challenge?ap=1&appName=orch&ru=https%3A%2F"
                          "%2Fwww.ebay.de%2Fusr%2Fstuckcheck-ann")
        << QStringLiteral("Moved");
    QTest::newRow("today rate wall")
        << de + QStringLiteral("/fdbk/feedback_profile/ratewall-ann") << QByteArray() << 403
        << QString() << QStringLiteral("Error Page | eBay");
    QTest::newRow("today 500") << de + QStringLiteral("/usr/Error500-ann") << QByteArray() << 500
                               << QString() << QStringLiteral("500 Internal Server Error");
    QTest::newRow("today drop") << de + QStringLiteral("/fdbk/feedback_profile/drop-ann")
                                << QByteArray() << 0 << QString() << QString();

    QTest::newRow("filter moved") << filter << QByteArray("user=moved-ann") << 302
                                  << QStringLiteral("http://www.wendoverrobots.example/")
                                  << QStringLiteral("Moved");
    QTest::newRow("filter sign-in") << filter << QByteArray("user=signin-ann") << 200 << QString()
                                    << QStringLiteral("Sign In - Wendover Robots");
    QTest::newRow("filter captcha") << filter << QByteArray("user=captcha-ann") << 200 << QString()
                                    << QStringLiteral("Security Measure - Wendover Robots");
    QTest::newRow("filter 500") << filter << QByteArray("user=error500-ann") << 500 << QString()
                                << QStringLiteral("500 Internal Server Error");
    QTest::newRow("filter drop") << filter << QByteArray("user=drop-ann") << 0 << QString()
                                 << QString();
    // One member whose lookup pages end four ways at once.
    const QString mixed = QStringLiteral("mixed-ann");
    QTest::newRow("classic mixed, seller as asked")
        << sellerUrl(QStringLiteral("cgi.ebay.com"), mixed) << QByteArray() << 200 << QString()
        << QStringLiteral("Items for sale by mixed-ann - eBay.com");
    QTest::newRow("classic mixed, bidder sign-in")
        << bidderUrl(mixed, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                     QStringLiteral("8"))
        << QByteArray() << 302 << QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?SignIn")
        << QStringLiteral("Moved");
    QTest::newRow("classic mixed, feedback captcha")
        << feedbackUrl(QStringLiteral("cgi.ebay.com"), QStringLiteral("ViewFeedback"), mixed,
                       QStringLiteral("25"))
        << QByteArray() << 200 << QString() << QStringLiteral("Security Measure - eBay.com");
    QTest::newRow("classic mixed, feedback left not found")
        << feedbackUrl(QStringLiteral("cgi.ebay.com"), QStringLiteral("ViewFeedbackleft"), mixed,
                       QStringLiteral("25"))
        << QByteArray() << 200 << QString() << QStringLiteral("User ID not found - eBay.com");
    QTest::newRow("today mixed, seller as asked")
        << de + QStringLiteral("/sch/i.html?_ssn=mixed-ann") << QByteArray() << 200 << QString()
        << QStringLiteral("mixed-ann items for sale | eBay");
    QTest::newRow("today mixed, profile sign-in")
        << de + QStringLiteral("/usr/mixed-ann") << QByteArray() << 302
        << QStringLiteral("https://signin.ebay.de/ws/eBayISAPI.dll?SignIn&ru=https%3A%2F%2F"
                          "www.ebay.de%2Fusr%2Fmixed-ann")
        << QStringLiteral("Moved");
    QTest::newRow("today mixed, feedback captcha")
        << de + QStringLiteral("/fdbk/feedback_profile/mixed-ann") << QByteArray() << 302
        << QStringLiteral("https://www.ebay.de/splashui/captcha?ap=1&appName=orch&ru=https%3A%2F"
                          "%2Fwww.ebay.de%2Ffdbk%2Ffeedback_profile%2Fmixed-ann")
        << QStringLiteral("Moved");
    QTest::newRow("today mixed, feedback left not found")
        << de + QStringLiteral("/fdbk/feedback_profile/mixed-ann?filter=feedback_page:"
                               "LEFT_FOR_OTHERS")
        << QByteArray() << 200 << QString() << QStringLiteral("Feedback Profile");
    QTest::newRow("filter mixed, received captcha")
        << QStringLiteral("http://feedback.wendoverrobots.example/neg")
        << QByteArray("user=mixed-ann") << 200 << QString()
        << QStringLiteral("Security Measure - Wendover Robots");
    QTest::newRow("filter mixed, left not found")
        << filter << QByteArray("user=mixed-ann") << 200 << QString()
        << QStringLiteral("No feedback found for mixed-ann - Wendover Robots");
    QTest::newRow("filter unknown") << filter << QByteArray("user=nobody") << 200 << QString()
                                    << QStringLiteral("No feedback found for nobody - "
                                                      "Wendover Robots");
}

void TestSandboxPages::specialMembersShowEveryOutcome()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, postBody);
    QFETCH(int, status);
    QFETCH(QString, location);
    QFETCH(QString, title);

    const bool secure = url.startsWith(QLatin1String("https://"));
    HttpRequest request =
        postBody.isEmpty() ? fixture::proxyGet(url) : fixture::proxyPost(url, postBody);
    request.secure = secure;
    const HttpResponse response = route(request, m_state).response;
    QCOMPARE(response.status, status);
    QCOMPARE(response.dropUnanswered, status == 0);
    QCOMPARE(QString::fromUtf8(response.header("Location")), location);
    if (status != 0)
        QCOMPARE(titleOf(response.body), title);
}

void TestSandboxPages::filterTakesTheUserAsSent()
{
    const QByteArray page =
        route(fixture::proxyPost(QStringLiteral("http://feedback.wendoverrobots.example/neg"),
                                 "user=J\xfcrgen & 100%"),
              m_state)
            .response.body;
    QVERIFY(page.contains("for <b>J\xc3\xbcrgen &amp; 100%</b>"));
    const RoutedAnswer form = get(QStringLiteral("http://feedback.wendoverrobots.example/neg"));
    QCOMPARE(form.response.status, 200);
    QVERIFY(form.response.body.contains("<form method=\"post\" action=\"/neg\">"));
}

void TestSandboxPages::contactForm_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    const QByteArray ok = "sandbox-pass";
    const QString sent = QStringLiteral("Your email has been sent to");
    const QString length = QStringLiteral("2000 characters");
    const QString refused = QStringLiteral("was not sent");
    QTest::newRow("valid") << contactBody("bob", "alice", ok, "Hello", "Hello%20world%21") << sent;
    QTest::newRow("valid with copy")
        << contactBody("bob", "alice", ok, "No%20Subject", "a%0D%0Ab", "YES")
        << QStringLiteral("A copy has been sent");
    QTest::newRow("message of 2000")
        << contactBody("bob", "alice", ok, "Hi", QByteArray(2000, 'm')) << sent;
    QTest::newRow("message of 2001")
        << contactBody("bob", "alice", ok, "Hi", QByteArray(2001, 'm')) << length;
    QTest::newRow("subject of 2001")
        << contactBody("bob", "alice", ok, QByteArray(2001, 's'), "Hi") << length;
    QTest::newRow("empty message") << contactBody("bob", "alice", ok, "Hi", "") << length;
    QTest::newRow("empty subject") << contactBody("bob", "alice", ok, "", "Hi") << length;
    QTest::newRow("wrong password") << contactBody("bob", "alice", "guess", "Hi", "Hi") << refused;
    QTest::newRow("no password") << contactBody("bob", "alice", "", "Hi", "Hi") << refused;
    QTest::newRow("unknown recipient")
        << contactBody("unknownbob", "alice", ok, "Hi", "Hi") << refused;
    QTest::newRow("unknown sender") << contactBody("bob", "nobody", ok, "Hi", "Hi") << refused;
    QTest::newRow("wrong command") << QByteArray("MfcISAPICommand=Other&requested=bob") << refused;
    QTest::newRow("recipient echoed escaped")
        << contactBody("%3Cb%3Ex", "alice", ok, "Hi", "Hi")
        << QStringLiteral("Your email has been sent to <b>&lt;b&gt;x</b>");
}

void TestSandboxPages::contactForm()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const RoutedAnswer answer = route(
        fixture::proxyPost(QStringLiteral("http://contact.ebay.com/aw-cgi/eBayISAPI.dll"), body),
        m_state);
    QCOMPARE(answer.response.status, 200);
    const QString page = QString::fromUtf8(answer.response.body);
    QVERIFY2(page.contains(expected), qPrintable(page));
    // The three outcomes never share the texts the mail window looks for.
    const bool success = page.contains(QLatin1String("Your email has been sent to"));
    const bool length = page.contains(QLatin1String("2000 characters"));
    QVERIFY(!(success && length));
}

void TestSandboxPages::versionPageAnnouncesOption_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("built-in") << QStringLiteral(LOOKWELL_PROJECT_VERSION);
    QTest::newRow("newer") << QStringLiteral("99.0.0");
    QTest::newRow("leading space") << QStringLiteral(" " LOOKWELL_PROJECT_VERSION);
}

void TestSandboxPages::versionPageAnnouncesOption()
{
    QFETCH(QString, version);
    m_state.config.announceVersion = version;
    const RoutedAnswer answer =
        get(QStringLiteral("http://www.tessaly.example/LookwellProVersion.html"));
    QCOMPARE(answer.response.status, 200);
    const QByteArray marker = "Version =" + version.toUtf8() + '+';
    QCOMPARE(answer.response.body.count("Version ="), 1);
    QVERIFY(answer.response.body.contains(marker));
    m_state.config.announceVersion = QStringLiteral(LOOKWELL_PROJECT_VERSION);
}

void TestSandboxPages::newInstallHitsAreCounted()
{
    SandboxState state;
    const HttpRequest hit =
        fixture::proxyGet(QStringLiteral("http://www.tessaly.example/LookwellProNewInstall.html"));
    QCOMPARE(route(hit, state).response.status, 200);
    const RoutedAnswer second = route(hit, state);
    QCOMPARE(state.newInstallHits, 2);
    QVERIFY(second.response.body.contains("Installation number 2"));
}

QTEST_GUILESS_MAIN(TestSandboxPages)
#include "tst_sandboxpages.moc"
