#include "HeavyPages.h"
#include "Options.h"
#include "RequestFixture.h"
#include "Router.h"

#include <QRegularExpression>
#include <QtEndian>
#include <QTest>

using namespace sandbox;

namespace {

HttpRequest request(const QString &url)
{
    // Today's pages arrive inside a TLS tunnel in origin form.
    if (url.startsWith(QLatin1String("https://"))) {
        const QUrl parsed(url);
        HttpRequest r =
            fixture::fromRaw("GET " + parsed.path(QUrl::FullyEncoded).toLatin1() +
                             (parsed.hasQuery() ? "?" + parsed.query().toLatin1() : QByteArray()) +
                             " HTTP/1.1\r\nHost: " + parsed.host().toLatin1() + "\r\n\r\n");
        r.secure = true;
        return r;
    }
    return fixture::proxyGet(url);
}

HttpResponse answer(const QString &url, PageWeight weight, int scriptMs = 250, int scriptWork = 0)
{
    SandboxState state;
    state.config.pageWeight = weight;
    state.config.scriptMs = scriptMs;
    state.config.scriptWork = scriptWork;
    return route(request(url), state).response;
}

QStringList pictureAddresses(const QByteArray &page)
{
    QStringList out;
    const QRegularExpression re(QStringLiteral("<img src=\"([^\"]+)\""));
    auto it = re.globalMatch(QString::fromUtf8(page));
    while (it.hasNext())
        out.append(it.next().captured(1));
    return out;
}

std::optional<Options> parse(const QStringList &arguments, QString *error = nullptr)
{
    return parseOptions(QStringList{QStringLiteral("sandbox-marketplace")} + arguments, error);
}

} // namespace

class TestPageWeight final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void options_data();
    void options();
    void weighedPages_data();
    void weighedPages();
    void otherAnswersKeepTheirWeight_data();
    void otherAnswersKeepTheirWeight();
    void scriptWorksTheSetTime();
    void pagesKeepTheirPicturesApart();
    void pictures_data();
    void pictures();
};

void TestPageWeight::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("scriptMs");
    QTest::addColumn<int>("scriptWork");

    const int light = int(PageWeight::Light);
    const int heavy = int(PageWeight::Heavy);
    QTest::newRow("default") << QStringList() << true << light << 250 << 0;
    QTest::newRow("light") << QStringList{QStringLiteral("--page-weight"), QStringLiteral("light")}
                           << true << light << 250 << 0;
    QTest::newRow("heavy") << QStringList{QStringLiteral("--page-weight"), QStringLiteral("heavy")}
                           << true << heavy << 250 << 0;
    QTest::newRow("heavy, script time")
        << QStringList{QStringLiteral("--page-weight=heavy"), QStringLiteral("--script-ms=400")}
        << true << heavy << 400 << 0;
    QTest::newRow("no script work")
        << QStringList{QStringLiteral("--script-ms"), QStringLiteral("0")} << true << light << 0
        << 0;
    QTest::newRow("unknown weight")
        << QStringList{QStringLiteral("--page-weight"), QStringLiteral("medium")} << false << light
        << 0 << 0;
    QTest::newRow("weight in another case")
        << QStringList{QStringLiteral("--page-weight"), QStringLiteral("Heavy")} << false << light
        << 0 << 0;
    QTest::newRow("negative script time")
        << QStringList{QStringLiteral("--script-ms"), QStringLiteral("-1")} << false << light << 0
        << 0;
    QTest::newRow("script time not a number")
        << QStringList{QStringLiteral("--script-ms"), QStringLiteral("250ms")} << false << light
        << 0 << 0;
    QTest::newRow("heavy, set work")
        << QStringList{QStringLiteral("--page-weight=heavy"), QStringLiteral("--script-work=3")}
        << true << heavy << 250 << 3;
    QTest::newRow("no work") << QStringList{QStringLiteral("--script-work"), QStringLiteral("0")}
                             << false << light << 0 << 0;
    QTest::newRow("work not a number")
        << QStringList{QStringLiteral("--script-work"), QStringLiteral("3M")} << false << light << 0
        << 0;
    QTest::newRow("work beyond the limit")
        << QStringList{QStringLiteral("--script-work"), QStringLiteral("10001")} << false << light
        << 0 << 0;
    QTest::newRow("script time beyond a minute")
        << QStringList{QStringLiteral("--script-ms"), QStringLiteral("60001")} << false << light
        << 0 << 0;
}

void TestPageWeight::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(int, weight);
    QFETCH(int, scriptMs);
    QFETCH(int, scriptWork);

    QString error;
    const auto parsed = parse(arguments, &error);
    QCOMPARE(parsed.has_value(), accepted);
    if (!accepted) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(int(parsed->config.pageWeight), weight);
    QCOMPARE(parsed->config.scriptMs, scriptMs);
    QCOMPARE(parsed->config.scriptWork, scriptWork);
}

void TestPageWeight::weighedPages_data()
{
    QTest::addColumn<QString>("url");

    const QString cgi = QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?");
    QTest::newRow("classic seller")
        << cgi + QStringLiteral("MfcISAPICommand=ViewListedItems&userid=alice&include=0&since=-1"
                                "&sort=3&rows=25");
    QTest::newRow("classic bidder")
        << cgi + QStringLiteral("MfcISAPICommand=ViewBidItems&userid=alice&completed=0&all=1"
                                "&rows=25&sort=3");
    QTest::newRow("classic feedback") << cgi + QStringLiteral("ViewFeedback&userid=alice&items=25");
    QTest::newRow("classic feedback left")
        << QStringLiteral("http://cgi.ebay.de/aw-cgi/eBayISAPI.dll?ViewFeedbackleft&userid=alice"
                          "&items=25");
    QTest::newRow("classic unknown member")
        << cgi + QStringLiteral("ViewFeedback&userid=unknown1&items=25");
    QTest::newRow("classic home") << QStringLiteral("http://www.ebay.co.uk/");
    QTest::newRow("today items") << QStringLiteral("https://www.ebay.com/sch/i.html?_ssn=alice");
    QTest::newRow("today profile") << QStringLiteral("https://www.ebay.de/usr/alice");
    QTest::newRow("today feedback")
        << QStringLiteral("https://www.ebay.com/fdbk/feedback_profile/alice");
    QTest::newRow("today home") << QStringLiteral("https://www.ebay.fr/");
}

void TestPageWeight::weighedPages()
{
    QFETCH(QString, url);

    const HttpResponse light = answer(url, PageWeight::Light);
    const HttpResponse heavy = answer(url, PageWeight::Heavy);
    QCOMPARE(light.status, 200);
    QCOMPARE(heavy.status, 200);
    QCOMPARE(heavy.headers, light.headers);
    QVERIFY(!light.body.contains("/heavy/"));
    QVERIFY(!light.body.contains("<script"));

    // The weight goes in before the end of the body; everything else stays as it was.
    const qsizetype end = light.body.lastIndexOf("</body>");
    QVERIFY(end > 0);
    QVERIFY(heavy.body.startsWith(light.body.left(end)));
    QVERIFY(heavy.body.endsWith(light.body.mid(end)));

    QVERIFY2(heavy.body.size() >= HeavyPages::markupBytes &&
                 heavy.body.size() < HeavyPages::markupBytes * 11 / 10,
             qPrintable(QString::number(heavy.body.size())));
    const QStringList pictures = pictureAddresses(heavy.body);
    QCOMPARE(pictures.size(), HeavyPages::pictureCount);
    for (int n = 1; n <= HeavyPages::pictureCount; ++n)
        QVERIFY(pictures.at(n - 1).startsWith(QStringLiteral("/heavy/pictures/%1.bmp?").arg(n)));
    QCOMPARE(heavy.body.count("<script>"), 1);
    QVERIFY(heavy.body.contains("performance.now()+250;"));
}

void TestPageWeight::otherAnswersKeepTheirWeight_data()
{
    QTest::addColumn<QString>("url");

    QTest::newRow("moved member") << QStringLiteral(
        "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=moved-a");
    QTest::newRow("failing member") << QStringLiteral("https://www.ebay.com/usr/error500-a");
    QTest::newRow("home host, other page") << QStringLiteral("http://www.ebay.com/help.html");
    QTest::newRow("search host") << QStringLiteral(
        "http://pages.ebay.com/search/items/search.html");
    QTest::newRow("filter service home") << QStringLiteral("http://www.wendoverrobots.example/");
    QTest::newRow("maker") << QStringLiteral("http://www.tessaly.example/");
    QTest::newRow("today sign-in") << QStringLiteral("https://signin.ebay.com/signin/");
    QTest::newRow("not found") << QStringLiteral("http://www.ebay.com/nothing.html");
}

void TestPageWeight::otherAnswersKeepTheirWeight()
{
    QFETCH(QString, url);

    const HttpResponse light = answer(url, PageWeight::Light);
    const HttpResponse heavy = answer(url, PageWeight::Heavy);
    QCOMPARE(heavy.status, light.status);
    QCOMPARE(heavy.headers, light.headers);
    QCOMPARE(heavy.body, light.body);
}

void TestPageWeight::scriptWorksTheSetTime()
{
    const QString url = QStringLiteral("http://www.ebay.com/");
    QVERIFY(answer(url, PageWeight::Heavy, 40).body.contains("performance.now()+40;"));
    QVERIFY(answer(url, PageWeight::Heavy, 0).body.contains("performance.now()+0;"));
    // A set amount of work replaces the set time.
    const QByteArray working = answer(url, PageWeight::Heavy, 40, 7).body;
    QVERIFY(working.contains("n=7*1000000;"));
    QVERIFY(working.contains("r<3000;"));
    QVERIFY(!working.contains("performance.now()"));
}

void TestPageWeight::pagesKeepTheirPicturesApart()
{
    // Each page has pictures of its own, as each member's items do, and the same page the
    // same ones every time.
    const QString cgi = QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?");
    const QStringList alice = pictureAddresses(
        answer(cgi + QStringLiteral("ViewFeedback&userid=alice&items=25"), PageWeight::Heavy).body);
    const QStringList bob = pictureAddresses(
        answer(cgi + QStringLiteral("ViewFeedback&userid=bob&items=25"), PageWeight::Heavy).body);
    QCOMPARE(pictureAddresses(answer(cgi + QStringLiteral("ViewFeedback&userid=alice&items=25"),
                                     PageWeight::Heavy)
                                  .body),
             alice);
    QCOMPARE(alice.size(), HeavyPages::pictureCount);
    for (const QString &picture : alice)
        QVERIFY(!bob.contains(picture));
}

void TestPageWeight::pictures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("status");

    const int light = int(PageWeight::Light);
    const int heavy = int(PageWeight::Heavy);
    QTest::newRow("first, lookup host")
        << QStringLiteral("http://cgi.ebay.com/heavy/pictures/1.bmp?p=abc") << heavy << 200;
    QTest::newRow("last, home host")
        << QStringLiteral("http://www.ebay.it/heavy/pictures/30.bmp") << heavy << 200;
    QTest::newRow("today's pages")
        << QStringLiteral("https://www.ebay.co.uk/heavy/pictures/7.bmp?p=1") << heavy << 200;
    QTest::newRow("light pages have none")
        << QStringLiteral("http://cgi.ebay.com/heavy/pictures/1.bmp") << light << 404;
    QTest::newRow("beyond the last")
        << QStringLiteral("http://www.ebay.com/heavy/pictures/31.bmp") << heavy << 404;
    QTest::newRow("zero") << QStringLiteral("http://www.ebay.com/heavy/pictures/0.bmp") << heavy
                          << 404;
    QTest::newRow("leading zero") << QStringLiteral("http://www.ebay.com/heavy/pictures/01.bmp")
                                  << heavy << 404;
    QTest::newRow("other name") << QStringLiteral("http://www.ebay.com/heavy/pictures/1.png")
                                << heavy << 404;
    QTest::newRow("not a marketplace host")
        << QStringLiteral("http://www.tessaly.example/heavy/pictures/1.bmp") << heavy << 404;
}

void TestPageWeight::pictures()
{
    QFETCH(QString, url);
    QFETCH(int, weight);
    QFETCH(int, status);

    const HttpResponse response = answer(url, PageWeight(weight));
    QCOMPARE(response.status, status);
    if (status != 200)
        return;
    QCOMPARE(response.header("Content-Type"), QByteArray("image/bmp"));
    QVERIFY(response.body.startsWith("BM"));
    QCOMPARE(qFromLittleEndian<quint32>(response.body.constData() + 2),
             quint32(response.body.size()));
}

QTEST_GUILESS_MAIN(TestPageWeight)
#include "tst_pageweight.moc"
