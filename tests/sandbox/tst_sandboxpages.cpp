#include "BotWall.h"
#include "Options.h"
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

// A page of today's sites through the router, as it arrives inside a tunnel; empty for
// anything but 200, so the checks on it fail.
QString todayPage(SandboxState &state, const QString &url, const QByteArray &cookies = {})
{
    const HeaderList headers =
        cookies.isEmpty() ? HeaderList() : HeaderList{Header("Cookie", cookies)};
    const HttpResponse response = route(fixture::tunnelled(url, headers), state).response;
    if (response.status != 200) {
        qWarning("%s answered %d", qPrintable(url), response.status);
        return {};
    }
    return QString::fromUtf8(response.body);
}

QString firstMatch(const QString &page, const QString &pattern)
{
    return QRegularExpression(pattern).match(page).captured(1);
}

// What the feedback page's head says: the score, the share and the ratings table's cells,
// row by row (Positive, Neutral, Negative), each 1, 6 and 12 months.
struct FeedbackHead
{
    QString score;
    QString share;
    QStringList cells;
};

FeedbackHead feedbackHead(const QString &page)
{
    FeedbackHead head;
    head.score =
        firstMatch(page, QStringLiteral("class=\"userTopLine\">.*?&nbsp;\\(<p>([^<]*)</p>"));
    head.share = firstMatch(
        page, QStringLiteral("<span>Positive Feedback \\(last 12 months\\): ([^<]*)</span>"));
    const QRegularExpression cell(
        QStringLiteral("<td><button type=\"button\">([^<]*)</button></td>"));
    auto it = cell.globalMatch(page);
    while (it.hasNext())
        head.cells << it.next().captured(1);
    return head;
}

// The feedback page's own count of one rating ("pos", "neu", "neg") in its period.
int summaryCount(const QString &page, const char *rating)
{
    return firstMatch(page, QStringLiteral("<td class=\"") + QLatin1String(rating) +
                                QStringLiteral("\">[A-Za-z]+</td><td>(\\d+)</td>"))
        .toInt();
}

// A count as the head writes it, with separator between groups of three; "-" is none, -1 a
// count written otherwise.
qint64 countOf(const QString &text, const QString &separator)
{
    if (text == QLatin1String("-"))
        return 0;
    const QRegularExpression grouped(QStringLiteral("^[1-9]\\d{0,2}(") +
                                     QRegularExpression::escape(separator) +
                                     QStringLiteral("\\d{3})*$"));
    if (!grouped.match(text).hasMatch())
        return -1;
    return QString(text).remove(separator).toLongLong();
}

} // namespace

class TestSandboxPages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickReloadsMakeTheCheckLast_data();
    void quickReloadsMakeTheCheckLast();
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
    void todayPagesShowMemberFacts_data();
    void todayPagesShowMemberFacts();
    void feedbackHeadAgreesWithThePeriodPages_data();
    void feedbackHeadAgreesWithThePeriodPages();
    void feedbackHeadTellsOfFeedbackReceived();
    void sellerCardAgreesWithTheOtherPages_data();
    void sellerCardAgreesWithTheOtherPages();
    void countHeadingCountsTheResults_data();
    void countHeadingCountsTheResults();
    void changingFactsOption_data();
    void changingFactsOption();
    void factsChangeBetweenLookupsOnlyWhenAsked_data();
    void factsChangeBetweenLookupsOnlyWhenAsked();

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

void TestSandboxPages::todayPagesShowMemberFacts_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString topRated =
        QStringLiteral("<li><span>Top-rated seller:</span>One of eBay's most reputable "
                       "sellers.</li>");
    QTest::newRow("com feedback head")
        << QStringLiteral("https://www.ebay.com/fdbk/feedback_profile/sunnyfinds")
        << QStringList{QStringLiteral("<section class=\"userDetails\"><ul>\n<li><div "
                                      "class=\"userTopLine\"><a href=\"/usr/sunnyfinds\">"
                                      "sunnyfinds</a>&nbsp;(<p>190</p><span class=\"starIcon\">"
                                      "</span><p>)&nbsp;</p></div></li>"),
                       QStringLiteral("<li><div class=\"positiveFeedbackText\"><span>Positive "
                                      "Feedback (last 12 months): 87.5%</span><span "
                                      "class=\"bubble-help\">"),
                       QStringLiteral("<li><span>Member since: Jan-01-21 in United "
                                      "States</span></li>"),
                       QStringLiteral("<table><thead><tr><th scope=\"col\"></th><th "
                                      "scope=\"col\"><span>1 month</span></th><th "
                                      "scope=\"col\"><span>6 months</span></th><th "
                                      "scope=\"col\"><span>12 months</span></th></tr></thead>"),
                       // Nothing neutral in the last month: "-", as the live page writes it.
                       QStringLiteral("<tr><th scope=\"row\">Neutral</th><td><button "
                                      "type=\"button\">-</button></td><td><button "
                                      "type=\"button\">4</button></td><td><button "
                                      "type=\"button\">9</button></td></tr>")}
        << QStringList{topRated};
    QTest::newRow("co.uk member since, day first")
        << QStringLiteral("https://www.ebay.co.uk/fdbk/feedback_profile/sunnyfinds")
        << QStringList{QStringLiteral("<li><span>Member since: 24-Oct-18 in United "
                                      "Kingdom</span></li>"),
                       QStringLiteral("<tr><th scope=\"row\">Negative</th><td><button "
                                      "type=\"button\">-</button></td>")}
        << QStringList{topRated};
    QTest::newRow("com thousands, comma")
        << QStringLiteral("https://www.ebay.com/fdbk/feedback_profile/power-anna")
        << QStringList{QStringLiteral("&nbsp;(<p>3,247</p>"),
                       QStringLiteral("<td><button type=\"button\">3,276</button></td></tr>"),
                       QStringLiteral("in United States</span>"), topRated}
        << QStringList();
    QTest::newRow("de thousands, full stop")
        << QStringLiteral("https://www.ebay.de/fdbk/feedback_profile/power-anna")
        << QStringList{QStringLiteral("&nbsp;(<p>5.476</p>"),
                       QStringLiteral("<td><button type=\"button\">4.131</button></td></tr>"),
                       QStringLiteral("Member since: 12-Feb-21 in Germany"), topRated}
        << QStringList{QStringLiteral("5,476")};
    QTest::newRow("com profile card and about pairs")
        << QStringLiteral("https://www.ebay.com/usr/sunnyfinds")
        << QStringList{QStringLiteral("<div class=\"str-seller-card__store-stats-content\"><div><a "
                                      "class=\"str-seller-card__feedback-link\" href=\"#\"><span "
                                      "class=\"str-text-span BOLD\">87.5%</span> positive "
                                      "feedback</a></div><div><span class=\"str-text-span "
                                      "BOLD\">27</span> items sold</div></div>"),
                       QStringLiteral("<section class=\"str-about-description__seller-info\">"
                                      "<span><span class=\"SECONDARY\">Location:</span><span "
                                      "class=\"BOLD\">United States</span></span><span><span "
                                      "class=\"SECONDARY\">Member since:</span><span "
                                      "class=\"BOLD\">Jan 1, 2021</span></span></section>"),
                       // What was there before stays.
                       QStringLiteral("(<span id=\"score\">190</span>)"),
                       QStringLiteral("<span id=\"percent\">91.3</span>% positive feedback")}
        << QStringList();
    QTest::newRow("de profile")
        << QStringLiteral("https://www.ebay.de/usr/power-anna")
        << QStringList{QStringLiteral("class=\"str-text-span BOLD\">98.9%</span> positive"),
                       QStringLiteral("<span class=\"BOLD\">Germany</span>"),
                       QStringLiteral("<span class=\"BOLD\">Feb 12, 2021</span>")}
        << QStringList();
    QTest::newRow("com count heading")
        << QStringLiteral("https://www.ebay.com/sch/i.html?_ssn=sunnyfinds")
        << QStringList{QStringLiteral("<h1 class=\"srp-controls__count-heading\"><span "
                                      "class=\"BOLD\">2</span> results for sunnyfinds</h1>"),
                       QStringLiteral("<span id=\"count\">2</span> results")}
        << QStringList();
    QTest::newRow("count heading escapes the member")
        << QStringLiteral("https://www.ebay.it/sch/i.html?_ssn=a%3Cb%3E")
        << QStringList{QStringLiteral("</span> results for a&lt;b&gt;</h1>")}
        << QStringList{QStringLiteral("results for a<b>")};
}

void TestSandboxPages::todayPagesShowMemberFacts()
{
    QFETCH(QString, url);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    SandboxState state;
    const QString page = todayPage(state, url);
    for (const QString &part : present)
        QVERIFY2(page.contains(part), qPrintable(part));
    for (const QString &part : absent)
        QVERIFY2(!page.contains(part), qPrintable(part));
}

void TestSandboxPages::feedbackHeadAgreesWithThePeriodPages_data()
{
    QTest::addColumn<QString>("address"); // the feedback page, without a filter
    QTest::addColumn<QString>("separator");

    QTest::newRow("com") << QStringLiteral("https://www.ebay.com/fdbk/feedback_profile/sunnyfinds")
                         << QStringLiteral(",");
    QTest::newRow("co.uk") << QStringLiteral(
                                  "https://www.ebay.co.uk/fdbk/feedback_profile/sunnyfinds")
                           << QStringLiteral(",");
    QTest::newRow("fr") << QStringLiteral("https://www.ebay.fr/fdbk/feedback_profile/alice")
                        << QStringLiteral(",");
    QTest::newRow("com, thousands")
        << QStringLiteral("https://www.ebay.com/fdbk/feedback_profile/power-anna")
        << QStringLiteral(",");
    QTest::newRow("de, thousands")
        << QStringLiteral("https://www.ebay.de/fdbk/feedback_profile/power-anna")
        << QStringLiteral(".");
}

void TestSandboxPages::feedbackHeadAgreesWithThePeriodPages()
{
    QFETCH(QString, address);
    QFETCH(QString, separator);
    SandboxState state;
    const FeedbackHead head = feedbackHead(todayPage(state, address));
    QCOMPARE(head.cells.size(), 9);
    QVERIFY2(countOf(head.score, separator) > 0, qPrintable(head.score));

    // Each column counts what the page filtered to its period counts.
    const QStringList periods = {QStringLiteral("ONE_MONTH"), QStringLiteral("SIX_MONTHS"),
                                 QStringLiteral("TWELVE_MONTHS")};
    for (int column = 0; column < periods.size(); ++column) {
        const QString page =
            todayPage(state, address + QStringLiteral("?filter=period:") + periods.at(column));
        const int counted[3] = {summaryCount(page, "pos"), summaryCount(page, "neu"),
                                summaryCount(page, "neg")};
        for (int row = 0; row < 3; ++row) {
            const QString cell = head.cells.at(row * 3 + column);
            QVERIFY2(countOf(cell, separator) == counted[row],
                     qPrintable(periods.at(column) + QLatin1Char(' ') + cell));
        }
    }

    // The share: positive of positive and negative of the last 12 months, one decimal,
    // never rounded up to 100.
    const qint64 positive = countOf(head.cells.at(2), separator);
    const qint64 negative = countOf(head.cells.at(8), separator);
    if (negative == 0) {
        QCOMPARE(head.share, QStringLiteral("100%"));
    } else {
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d{1,2}\\.\\d%$")).match(head.share).hasMatch(),
            qPrintable(head.share));
        const double shown = head.share.chopped(1).toDouble();
        const double exact = 100.0 * double(positive) / double(positive + negative);
        QVERIFY2(shown <= exact && exact < shown + 0.1, qPrintable(head.share));
    }
}

void TestSandboxPages::feedbackHeadTellsOfFeedbackReceived()
{
    SandboxState state;
    const QString base = QStringLiteral("https://www.ebay.co.uk/fdbk/feedback_profile/sunnyfinds");
    const QString received = todayPage(state, base);
    const QString left =
        todayPage(state, base + QStringLiteral("?filter=feedback_page:GIVEN_BY_ME"));
    const QRegularExpression head(
        QStringLiteral("<section class=\"userDetails\">.*</tbody></table>"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString shown = head.match(received).captured();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(head.match(left).captured(), shown);
    // The left page's own summary counts other comments.
    QVERIFY(summaryCount(left, "pos") != summaryCount(received, "pos"));
    // The head comes first: the program reads the page's first table.
    QVERIFY(received.indexOf(QLatin1String("<table")) <
            received.indexOf(QLatin1String("id=\"summary\"")));
    QVERIFY(received.indexOf(QLatin1String("<section class=\"userDetails\">")) <
            received.indexOf(QLatin1String("<table")));
}

void TestSandboxPages::sellerCardAgreesWithTheOtherPages_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("country");

    QTest::newRow("com") << QStringLiteral("https://www.ebay.com") << QStringLiteral("sunnyfinds")
                         << QStringLiteral("United States");
    QTest::newRow("co.uk") << QStringLiteral("https://www.ebay.co.uk")
                           << QStringLiteral("oldtownattic") << QStringLiteral("United Kingdom");
    QTest::newRow("com.au") << QStringLiteral("https://www.ebay.com.au")
                            << QStringLiteral("sunnyfinds") << QStringLiteral("Australia");
    QTest::newRow("de") << QStringLiteral("https://www.ebay.de") << QStringLiteral("power-anna")
                        << QStringLiteral("Germany");
    QTest::newRow("it") << QStringLiteral("https://www.ebay.it") << QStringLiteral("alice")
                        << QStringLiteral("Italy");
}

void TestSandboxPages::sellerCardAgreesWithTheOtherPages()
{
    QFETCH(QString, site);
    QFETCH(QString, member);
    QFETCH(QString, country);
    SandboxState state;
    const QString profile = todayPage(state, site + QStringLiteral("/usr/") + member);
    const QString feedback =
        todayPage(state, site + QStringLiteral("/fdbk/feedback_profile/") + member);
    const QString sold = todayPage(
        state, site + QStringLiteral("/sch/i.html?_ssn=") + member + QStringLiteral("&LH_Sold=1"),
        "sandbox_signin=tester");

    QCOMPARE(firstMatch(profile, QStringLiteral("BOLD\">([^<]*)</span> positive feedback</a>")),
             feedbackHead(feedback).share);
    QCOMPARE(firstMatch(profile, QStringLiteral("BOLD\">([^<]*)</span> items sold")),
             firstMatch(sold, QStringLiteral("<span id=\"count\">(\\d+)</span>")));
    QCOMPARE(firstMatch(profile, QStringLiteral("Location:</span><span class=\"BOLD\">([^<]*)<")),
             country);

    // The same day in both forms: "Jan 1, 2021" here, the site's short form on the feedback page.
    const QDate since = QDate::fromString(
        firstMatch(profile, QStringLiteral("Member since:</span><span class=\"BOLD\">([^<]*)<")),
        QStringLiteral("MMM d, yyyy"));
    QVERIFY(since.isValid());
    const QString shortForm =
        firstMatch(feedback, QStringLiteral("<li><span>Member since: ([^ ]*) in ") + country +
                                 QLatin1Char('<'));
    const bool monthFirst = site.endsWith(QLatin1String(".com"));
    QCOMPARE(shortForm, QLocale::c().toString(since, monthFirst ? QStringLiteral("MMM-dd-yy")
                                                                : QStringLiteral("dd-MMM-yy")));
}

void TestSandboxPages::countHeadingCountsTheResults_data()
{
    QTest::addColumn<QString>("url");

    QTest::newRow("current items")
        << QStringLiteral("https://www.ebay.com/sch/i.html?_ssn=oldtownattic");
    QTest::newRow("more than a page")
        << QStringLiteral("https://www.ebay.ca/sch/i.html?_ssn=sunnyfinds&LH_Complete=1&_ipg=5");
    QTest::newRow("sold items") << QStringLiteral(
        "https://www.ebay.de/sch/i.html?_ssn=alice&LH_Sold=1");
    QTest::newRow("unknown seller")
        << QStringLiteral("https://www.ebay.com/sch/i.html?_ssn=nobody2");
}

void TestSandboxPages::countHeadingCountsTheResults()
{
    QFETCH(QString, url);
    SandboxState state;
    const QString page = todayPage(state, url, "sandbox_signin=tester");
    const QString heading = firstMatch(
        page,
        QStringLiteral("<h1 class=\"srp-controls__count-heading\"><span class=\"BOLD\">([^<]*)"
                       "</span> results for "));
    QVERIFY(!heading.isEmpty());
    QCOMPARE(heading, firstMatch(page, QStringLiteral("<span id=\"count\">(\\d+)</span>")));
}

void TestSandboxPages::changingFactsOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("changing");

    QTest::newRow("off by default") << QStringList() << true << false;
    QTest::newRow("on") << QStringList{QStringLiteral("--changing-facts")} << true << true;
    QTest::newRow("takes no value")
        << QStringList{QStringLiteral("--changing-facts=yes")} << false << false;
}

void TestSandboxPages::changingFactsOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QString error;
    const auto options =
        parseOptions(QStringList{QStringLiteral("sandbox-marketplace")} + arguments, &error);
    QCOMPARE(options.has_value(), accepted);
    if (!accepted) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QTEST(options->config.changingFacts, "changing");
    QVERIFY(options->helpText.contains(QLatin1String("--changing-facts")));
}

void TestSandboxPages::factsChangeBetweenLookupsOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("changing");
    QTest::addColumn<QString>("address"); // the page looked up three times
    // From one lookup to the next: how the score and the negatives of the last month and
    // of the last 12 months move.
    QTest::addColumn<QList<int>>("scoreSteps");
    QTest::addColumn<QList<int>>("negativeSteps");

    const QString received =
        QStringLiteral("https://www.ebay.com/fdbk/feedback_profile/sunnyfinds");
    QTest::newRow("without the option")
        << false << received << QList<int>{0, 0} << QList<int>{0, 0};
    QTest::newRow("with it") << true << received << QList<int>{3, 3} << QList<int>{1, 0};
    QTest::newRow("with it, thousands on the German site")
        << true << QStringLiteral("https://www.ebay.de/fdbk/feedback_profile/power-anna")
        << QList<int>{3, 3} << QList<int>{1, 0};
    QTest::newRow("with it, feedback left counts as a lookup")
        << true
        << QStringLiteral("https://www.ebay.co.uk/fdbk/feedback_profile/oldtownattic?filter="
                          "feedback_page:GIVEN_BY_ME")
        << QList<int>{3, 3} << QList<int>{1, 0};
}

void TestSandboxPages::factsChangeBetweenLookupsOnlyWhenAsked()
{
    QFETCH(bool, changing);
    QFETCH(QString, address);
    QFETCH(QList<int>, scoreSteps);
    QFETCH(QList<int>, negativeSteps);
    SandboxState state;
    state.config.changingFacts = changing;
    const QString separator =
        address.contains(QLatin1String(".de/")) ? QStringLiteral(".") : QStringLiteral(",");
    QStringList pages;
    for (int lookup = 0; lookup < 3; ++lookup)
        pages << todayPage(state, address);
    for (int step = 0; step < 2; ++step) {
        const FeedbackHead before = feedbackHead(pages.at(step));
        const FeedbackHead after = feedbackHead(pages.at(step + 1));
        QCOMPARE(countOf(after.score, separator) - countOf(before.score, separator),
                 scoreSteps.at(step));
        for (const int cell : {6, 8}) // negatives, 1 and 12 months
            QCOMPARE(countOf(after.cells.at(cell), separator) -
                         countOf(before.cells.at(cell), separator),
                     negativeSteps.at(step));
    }
    if (!changing)
        QCOMPARE(pages.at(1), pages.at(0));

    // The profile tells the member's facts as they now stand; another member keeps theirs.
    const QString site = address.left(address.indexOf(QLatin1String("/fdbk/")));
    const QString member = firstMatch(address, QStringLiteral("feedback_profile/([^?]*)"));
    const QString profile = todayPage(state, site + QStringLiteral("/usr/") + member);
    SandboxState fresh;
    const QString firstProfile = todayPage(fresh, site + QStringLiteral("/usr/") + member);
    const QRegularExpression score(QStringLiteral("<span id=\"score\">(\\d+)</span>"));
    QCOMPARE(score.match(profile).captured(1).toInt() -
                 score.match(firstProfile).captured(1).toInt(),
             changing ? 9 : 0);
    const QString other = site + QStringLiteral("/fdbk/feedback_profile/bob");
    QCOMPARE(todayPage(state, other), todayPage(fresh, other));
}

void TestSandboxPages::quickReloadsMakeTheCheckLast_data()
{
    QTest::addColumn<QList<qint64>>("servedAtMs");
    QTest::addColumn<QList<int>>("lastsMs");
    QTest::newRow("once") << QList<qint64>{0} << QList<int>{1000};
    QTest::newRow("reloaded at once, again and again")
        << QList<qint64>{0, 1000, 2000, 3000, 4000, 5000}
        << QList<int>{1000, 2000, 4000, 8000, 16000, 16000};
    QTest::newRow("a calm reload starts short again")
        << QList<qint64>{0, 1000, 10000} << QList<int>{1000, 2000, 1000};
}

void TestSandboxPages::quickReloadsMakeTheCheckLast()
{
    QFETCH(QList<qint64>, servedAtMs);
    QFETCH(QList<int>, lastsMs);
    sandbox::SandboxState state;
    const QString ru = QStringLiteral("https://www.ebay.com/usr/check-ann");
    for (int i = 0; i < servedAtMs.size(); ++i)
        QCOMPARE(sandbox::BotWall::browserCheckLastsMs(state, ru, servedAtMs.at(i)), lastsMs.at(i));
    // Another page's check is its own.
    QCOMPARE(sandbox::BotWall::browserCheckLastsMs(state, ru + QStringLiteral("2"), 0), 1000);
}

QTEST_GUILESS_MAIN(TestSandboxPages)
#include "tst_sandboxpages.moc"
