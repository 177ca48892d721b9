#include "Options.h"
#include "RateWall.h"
#include "RequestFixture.h"
#include "RequestLog.h"
#include "Router.h"
#include "SandboxServer.h"
#include "TlsAuthority.h"
#include "TodayPages.h"
#include "TodaySites.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace sandbox;

namespace {

QString titleOf(const QByteArray &page)
{
    static const QRegularExpression re(QStringLiteral("<title>(.*)</title>"));
    return re.match(QString::fromUtf8(page)).captured(1);
}

HeaderList cookieHeader(const QByteArray &cookies)
{
    return cookies.isEmpty() ? HeaderList() : HeaderList{Header("Cookie", cookies)};
}

// What a route answers for each of urls in turn, as "200 200 403".
QString statusesOf(SandboxState &state, const QStringList &urls)
{
    QStringList statuses;
    for (const QString &url : urls) {
        const HttpRequest request = url.startsWith(QLatin1String("https://"))
                                        ? fixture::tunnelled(url)
                                        : fixture::proxyGet(url);
        statuses << QString::number(route(request, state).response.status);
    }
    return statuses.join(QLatin1Char(' '));
}

const QString englishNotFound = QStringLiteral(
    "The User ID you entered was not found. Please check the User ID and try again.");
const QString germanNotFound =
    QStringLiteral("Der eingegebene Nutzername wurde nicht gefunden. Bitte pr\u00fcfen Sie den "
                   "Nutzernamen und versuchen Sie es erneut.");

} // namespace

// Today's pages through real CONNECT tunnels to the server in this process, with clients
// that trust the run's authority the way the program's tests do: added to the request's
// configuration, never by ignoring errors.
class TestSandboxTls final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void authorityFilesAreFreshAndPrivate();
    void pagesThroughTunnel_data();
    void pagesThroughTunnel();
    void parametersChangeThePage_data();
    void parametersChangeThePage();
    void lookupPagesAnswerAsTheLiveSites_data();
    void lookupPagesAnswerAsTheLiveSites();
    void splashPages_data();
    void splashPages();
    void signInSetsTheCookie_data();
    void signInSetsTheCookie();
    void rateWallOption_data();
    void rateWallOption();
    void rateWallMeetsRequestsPastTheLimit_data();
    void rateWallMeetsRequestsPastTheLimit();
    void rateWallLiftsAsRequestsSlowDown_data();
    void rateWallLiftsAsRequestsSlowDown();
    void signInLeadsBackToContactForm();
    void classicContactFormSendsOverHttps_data();
    void classicContactFormSendsOverHttps();
    void signInShowsEndedListings();
    void signInReturnsOnlyToOurHosts();
    void untrustedCertificateIsRefused_data();
    void untrustedCertificateIsRefused();
    void badTunnelsAreAnsweredAndClosed_data();
    void badTunnelsAreAnsweredAndClosed();
    void faultsMatchHttpsAddresses();
    void asksNoClientCertificate();

private:
    struct Server
    {
        std::unique_ptr<SandboxState> state = std::make_unique<SandboxState>();
        std::unique_ptr<RequestLog> log = std::make_unique<RequestLog>();
        std::unique_ptr<SandboxServer> server;
    };
    void startServer(Server &s, const TlsAuthority &authority, const QString &logName);
    QNetworkReply *get(const QString &url, const QList<QSslCertificate> &trusted, quint16 port = 0);
    QNetworkReply *finished(QNetworkReply *reply);
    QJsonObject lastLogged() const;

    QTemporaryDir m_dir;
    std::optional<TlsAuthority> m_authority;
    std::optional<TlsAuthority> m_foreign;
    Server m_main;
    Server m_impostor; // serves a certificate of another authority
    QNetworkAccessManager m_nam;
};

void TestSandboxTls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    QString error;
    m_authority = TlsAuthority::create(m_dir.filePath(QStringLiteral("tls")), tlsHosts(), &error);
    QVERIFY2(m_authority, qPrintable(error));
    m_foreign = TlsAuthority::create(m_dir.filePath(QStringLiteral("foreign")), tlsHosts(), &error);
    QVERIFY2(m_foreign, qPrintable(error));
    startServer(m_main, *m_authority, QStringLiteral("main.jsonl"));
    startServer(m_impostor, *m_foreign, QStringLiteral("impostor.jsonl"));
    m_nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void TestSandboxTls::startServer(Server &s, const TlsAuthority &authority, const QString &logName)
{
    QVERIFY(s.log->open(m_dir.filePath(logName), nullptr));
    s.server = std::make_unique<SandboxServer>(s.state.get(), s.log.get(), ServerLimits());
    s.server->setTls(authority.serverConfiguration());
    QVERIFY(s.server->listen(0));
}

QNetworkReply *TestSandboxTls::get(const QString &url, const QList<QSslCertificate> &trusted,
                                   quint16 port)
{
    m_nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                 port ? port : m_main.server->port()));
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(trusted);
    request.setSslConfiguration(config);
    return finished(m_nam.get(request));
}

QNetworkReply *TestSandboxTls::finished(QNetworkReply *reply)
{
    reply->setParent(this);
    if (!QTest::qWaitFor([reply]() { return reply->isFinished(); }, 20000))
        qWarning("no answer for %s", qPrintable(reply->url().toString()));
    return reply;
}

QJsonObject TestSandboxTls::lastLogged() const
{
    QFile file(m_dir.filePath(QStringLiteral("main.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.last()).object();
}

void TestSandboxTls::authorityFilesAreFreshAndPrivate()
{
    const QString dir = m_dir.filePath(QStringLiteral("again"));
    QString error;
    const auto first = TlsAuthority::create(dir, tlsHosts(), &error);
    QVERIFY2(first, qPrintable(error));
    const auto second = TlsAuthority::create(dir, tlsHosts(), &error);
    QVERIFY2(second, qPrintable(error));
    QVERIFY(first->caCertificate() != second->caCertificate());
    QCOMPARE(second->caPath(), dir + QStringLiteral("/ca.pem"));

    // The authority's key is gone once it has signed; the server's key is the owner's only.
    QVERIFY(!QFile::exists(dir + QStringLiteral("/ca.key")));
    const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
    QCOMPARE(QFile::permissions(dir + QStringLiteral("/server.key")) & ownerGroupOther,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(QFile::permissions(dir) & ownerGroupOther,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QSslCertificate leaf = second->serverConfiguration().localCertificate();
    const auto names = leaf.subjectAlternativeNames().values(QSsl::DnsEntry);
    for (const QString &host : tlsHosts())
        QVERIFY2(names.contains(host), qPrintable(host));
    QCOMPARE(leaf.issuerInfo(QSslCertificate::CommonName),
             second->caCertificate().subjectInfo(QSslCertificate::CommonName));
}

void TestSandboxTls::pagesThroughTunnel_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected"); // in the body, or the Location for redirects

    for (const TodaySite &site : todaySites()) {
        const QString www = QStringLiteral("https://") + site.wwwHost;
        const auto row = [&site](const char *what) -> QTestData & {
            return QTest::addRow("%s %s", qPrintable(site.domain), what);
        };
        row("home") << www + QStringLiteral("/") << 200
                    << QStringList{QStringLiteral("Welcome to ") + site.wwwHost};
        row("items, id decoded") << www + QStringLiteral("/sch/i.html?_ssn=a%26b%20c") << 200
                                 << QStringList{QStringLiteral(
                                        "<title>a&amp;b c items for sale | eBay</title>")};
        row("profile, id decoded")
            << www + QStringLiteral("/usr/a%26b%20c") << 200
            << QStringList{QStringLiteral("<title>a&amp;b c on eBay</title>"),
                           QStringLiteral("% positive feedback")};
        // Every feedback page is titled alike, received or left.
        row("feedback") << www + QStringLiteral("/fdbk/feedback_profile/sunnyfinds") << 200
                        << QStringList{QStringLiteral("<title>Feedback Profile</title>"),
                                       QStringLiteral("Feedback for <span id=\"user\">")};
        row("feedback left")
            << www + QStringLiteral(
                         "/fdbk/feedback_profile/sunnyfinds?filter=feedback_page%3AGIVEN_BY_ME")
            << 200
            << QStringList{QStringLiteral("<title>Feedback Profile</title>"),
                           QStringLiteral("Left for others")};
        row("unknown member") << www + QStringLiteral("/usr/unknown_bob") << 200
                              << QStringList{
                                     QStringLiteral("<title>eBay</title>"),
                                     QStringLiteral("class=\"icon icon--attention-filled-small\"")};
        row("nobody selling, no results")
            << www + QStringLiteral("/sch/i.html?_ssn=Nobody1") << 200
            << QStringList{QStringLiteral("<title>Nobody1 items for sale | eBay</title>"),
                           QStringLiteral("<span id=\"count\">0</span> results")};
        row("contact asks to sign in")
            << www + QStringLiteral("/cnt/intermediatedFAQ?requested=a%26b") << 302
            << QStringList{QStringLiteral("https://") + site.signinHost +
                           QStringLiteral("/signin/?ru=https%3A%2F%2F") + site.wwwHost +
                           QStringLiteral("%2Fcnt%2FintermediatedFAQ%3Frequested%3Da%2526b")};
        row("contact host asks to sign in")
            << QStringLiteral("https://") + site.contactHost +
                   QStringLiteral("/ws/eBayISAPI.dll?FindAnswers&requested=bob")
            << 302
            << QStringList{QStringLiteral("https://") + site.signinHost +
                           QStringLiteral("/signin/?ru=https%3A%2F%2F") + site.contactHost};
        // The German site was seen serving its sign-in form with 403; the form still works.
        const int signInStatus = site.domain == QLatin1String("ebay.de") ? 403 : 200;
        row("sign-in form") << QStringLiteral("https://") + site.signinHost +
                                   QStringLiteral("/signin/?ru=x")
                            << signInStatus
                            << QStringList{QStringLiteral("name=\"userid\""),
                                           QStringLiteral("type=\"password\" name=\"pass\"")};
        row("sign-in form, the marketplace's address")
            << QStringLiteral("https://") + site.signinHost +
                   QStringLiteral("/ws/eBayISAPI.dll?SignIn&ru=https%3A%2F%2Fwww.ebay.com%2F")
            << signInStatus
            << QStringList{QStringLiteral("<title>Sign in or Register | eBay</title>"),
                           QStringLiteral("name=\"kmsi\" id=\"kmsi-checkbox\" "
                                          "value=\"1\" checked"),
                           QStringLiteral("value=\"https://www.ebay.com/\"")};
        row("browser check") << www + QStringLiteral("/usr/check-ann") << 307
                             << QStringList{www +
                                            QStringLiteral(
                                                "/splashui/challenge?ap=1&appName=orch&ru=https%3A"
                                                "%2F%2F") +
                                            site.wwwHost + QStringLiteral("%2Fusr%2Fcheck-ann")};
        row("ended listings ask to sign in")
            << www + QStringLiteral("/sch/i.html?_ssn=sunnyfinds&LH_Sold=1") << 302
            << QStringList{QStringLiteral("https://") + site.signinHost +
                           QStringLiteral("/ws/eBayISAPI.dll?SignIn&ru=https%3A%2F%2F") +
                           site.wwwHost +
                           QStringLiteral("%2Fsch%2Fi.html%3F_ssn%3Dsunnyfinds%26LH_Sold%3D1")};
        row("rate wall") << www + QStringLiteral("/fdbk/feedback_profile/ratewall-ann") << 403
                         << QStringList{QStringLiteral("<title>Error Page | eBay</title>")};
        row("unknown path") << www + QStringLiteral("/no/such/page") << 404 << QStringList();
    }
    // The classic contact form, on its own host only: the program posts the password there.
    QTest::newRow("classic contact form")
        << QStringLiteral("https://contact.ebay.com/aw-cgi/eBayISAPI.dll") << 200
        << QStringList{QStringLiteral("type=\"password\" name=\"reqpass\"")};
    QTest::newRow("classic contact form, not on another site's contact host")
        << QStringLiteral("https://contact.ebay.de/aw-cgi/eBayISAPI.dll") << 404 << QStringList();
}

void TestSandboxTls::pagesThroughTunnel()
{
    QFETCH(QString, url);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    QNetworkReply *reply = get(url, {m_authority->caCertificate()});
    const QVariant answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QVERIFY2(answered.isValid(), qPrintable(reply->errorString()));
    QCOMPARE(answered.toInt(), status);
    const bool redirect = status == 302 || status == 307;
    const QString text = redirect ? QString::fromUtf8(reply->rawHeader("Location"))
                                  : QString::fromUtf8(reply->readAll());
    for (const QString &part : expected)
        QVERIFY2(text.contains(part),
                 qPrintable(part + QStringLiteral("\n---\n") + text.left(600)));
    // Logged with the address exactly as the client asked for it.
    const QJsonObject logged = lastLogged();
    QCOMPARE(logged.value(QStringLiteral("url")).toString(), url);
    QCOMPARE(logged.value(QStringLiteral("status")).toInt(), status);
    QCOMPARE(logged.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
}

void TestSandboxTls::parametersChangeThePage_data()
{
    QTest::addColumn<QString>("address"); // path and query on www.ebay.de
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("rows"); // items or comments listed; -1: not checked

    const QString activeRow = QStringLiteral("<tr class=\"active\">");
    const QString soldRow = QStringLiteral("<tr class=\"sold\">");
    const QString endedRow = QStringLiteral("<tr class=\"ended\">");
    QTest::newRow("current items by default")
        << QStringLiteral("/sch/i.html?_ssn=sunnyfinds") << QStringList{activeRow}
        << QStringList{soldRow, endedRow} << -1;
    QTest::newRow("completed items")
        << QStringLiteral("/sch/i.html?_ssn=sunnyfinds&LH_Complete=1")
        << QStringList{soldRow, QStringLiteral("Completed items")} << QStringList{activeRow} << -1;
    QTest::newRow("sold items") << QStringLiteral(
                                       "/sch/i.html?_ssn=sunnyfinds&LH_Complete=1&LH_Sold=1")
                                << QStringList{soldRow, QStringLiteral("Sold items")}
                                << QStringList{activeRow, endedRow} << -1;
    QTest::newRow("sort and page size")
        << QStringLiteral("/sch/i.html?_ssn=sunnyfinds&LH_Complete=1&_sop=10&_ipg=3")
        << QStringList{QStringLiteral("Time: newly listed"),
                       QStringLiteral("<td>3 items per page</td>")}
        << QStringList() << 3;
    QTest::newRow("unknown sort and bad page size fall back")
        << QStringLiteral("/sch/i.html?_ssn=sunnyfinds&_sop=999&_ipg=-4")
        << QStringList{QStringLiteral("unknown sort, Best Match"),
                       QStringLiteral("not 1 to 240, so 60 items per page")}
        << QStringList() << -1;
    QTest::newRow("unknown parameters shown and ignored")
        << QStringLiteral("/sch/i.html?_ssn=sunnyfinds&_fsrp=1&x%3Cy=%3Cb%3E")
        << QStringList{QStringLiteral("<tr class=\"ignored\"><td>_fsrp</td><td>1</td>"),
                       QStringLiteral("<td>x&lt;y</td><td>&lt;b&gt;</td>")}
        << QStringList{QStringLiteral("<b>\"")} << -1;
    QTest::newRow("negative ratings only")
        << QStringLiteral("/fdbk/feedback_profile/sunnyfinds?filter=feedback_page:RECEIVED_AS_"
                          "SELLER,overall_rating:NEGATIVE&limit=200")
        << QStringList{QStringLiteral("<tr class=\"negative\">"),
                       QStringLiteral("Received as seller")}
        << QStringList{QStringLiteral("<tr class=\"positive\">"),
                       QStringLiteral("<tr class=\"neutral\">"), QStringLiteral("ignored:")}
        << -1;
    QTest::newRow("neutral and negative, encoded filter")
        << QStringLiteral("/fdbk/feedback_profile/sunnyfinds?filter=overall_rating%3ANEUTRAL%2C"
                          "overall_rating%3ANEGATIVE&limit=200")
        << QStringList{QStringLiteral("<tr class=\"negative\">"),
                       QStringLiteral("<tr class=\"neutral\">")}
        << QStringList{QStringLiteral("<tr class=\"positive\">")} << -1;
    QTest::newRow("left for others")
        << QStringLiteral("/fdbk/feedback_profile/sunnyfinds?filter=feedback_page:GIVEN_BY_ME")
        << QStringList{QStringLiteral("Left for others"), QStringLiteral("<th>Left for</th>")}
        << QStringList() << -1;
    QTest::newRow("unknown filter parts ignored")
        << QStringLiteral("/fdbk/feedback_profile/sunnyfinds?filter=period:TWELVE_MONTHS,"
                          "colour:BLUE,overall_rating:GREAT&limit=abc")
        << QStringList{QStringLiteral("period:TWELVE_MONTHS; ignored: colour:BLUE, "
                                      "overall_rating:GREAT"),
                       QStringLiteral("Period: <b>12 months"),
                       QStringLiteral("not 1 to 200, so 25 per page")}
        << QStringList() << -1;
    QTest::newRow("limit honoured")
        << QStringLiteral("/fdbk/feedback_profile/sunnyfinds?limit=2")
        << QStringList{QStringLiteral("Per page: <b>2")} << QStringList() << 2;
}

void TestSandboxTls::parametersChangeThePage()
{
    QFETCH(QString, address);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // Signed in: ended listings are shown to signed-in visitors only.
    HttpRequest request = fixture::fromRaw("GET " + address.toLatin1() +
                                           " HTTP/1.1\r\nHost: www.ebay.de\r\n"
                                           "Cookie: sandbox_signin=tester\r\n\r\n");
    request.secure = true;
    SandboxState state;
    const HttpResponse response = TodayPages::answer(request, state);
    QCOMPARE(response.status, 200);
    const QString text = QString::fromUtf8(response.body);
    for (const QString &part : present)
        QVERIFY2(text.contains(part), qPrintable(part));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part));
    QFETCH(int, rows);
    if (rows >= 0) {
        static const QRegularExpression row(
            QStringLiteral("<tr class=\"(active|sold|ended|positive|neutral|negative)\">"));
        QCOMPARE(text.count(row), rows);
    }
}

void TestSandboxTls::lookupPagesAnswerAsTheLiveSites_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("cookies");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString com = QStringLiteral("https://www.ebay.com");
    const QString de = QStringLiteral("https://www.ebay.de");
    const QString icon = QStringLiteral("<svg class=\"icon icon--attention-filled-small\"");
    const QString canonical = QStringLiteral("rel=\"canonical\"");
    const QString oldNotFound = QStringLiteral("User ID not found");
    const QString feedbackError =
        QStringLiteral("<div class=\"feedback-detail-error\">Oops. There seems to be a problem "
                       "loading the page.</div>");
    const QString comments = QStringLiteral("id=\"comments\"");
    const QString none;

    // Unknown members: 200, the message in the page, not in the title.
    QTest::newRow("com unknown profile")
        << com + QStringLiteral("/usr/unknown_bob") << QByteArray() << 200 << none
        << QStringLiteral("eBay") << QStringList{englishNotFound, icon}
        << QStringList{canonical, oldNotFound, QStringLiteral("unknown_bob")};
    QTest::newRow("de unknown profile")
        << de + QStringLiteral("/usr/Nobody") << QByteArray() << 200 << none
        << QStringLiteral("eBay") << QStringList{germanNotFound, icon}
        << QStringList{canonical, englishNotFound};
    QTest::newRow("fr unknown profile, in English")
        << QStringLiteral("https://www.ebay.fr/usr/unknown1") << QByteArray() << 200 << none
        << QStringLiteral("eBay") << QStringList{englishNotFound, icon} << QStringList{canonical};
    QTest::newRow("com profile")
        << com + QStringLiteral("/usr/sunnyfinds") << QByteArray() << 200 << none
        << QStringLiteral("sunnyfinds on eBay")
        << QStringList{QStringLiteral(
               "<link rel=\"canonical\" href=\"https://www.ebay.com/usr/sunnyfinds\">")}
        << QStringList{icon, englishNotFound};
    QTest::newRow("de profile, canonical id encoded")
        << de + QStringLiteral("/usr/a%26b%20c") << QByteArray() << 200 << none
        << QStringLiteral("a&amp;b c on eBay")
        << QStringList{QStringLiteral(
               "<link rel=\"canonical\" href=\"https://www.ebay.de/usr/a%26b%20c\">")}
        << QStringList{germanNotFound};
    QTest::newRow("com unknown feedback")
        << com + QStringLiteral("/fdbk/feedback_profile/nobody") << QByteArray() << 200 << none
        << QStringLiteral("Feedback Profile") << QStringList{feedbackError}
        << QStringList{comments, oldNotFound};
    QTest::newRow("de unknown feedback left, parameters listed")
        << de + QStringLiteral("/fdbk/feedback_profile/unknown2?filter=feedback_page:LEFT_FOR_"
                               "OTHERS&limit=10")
        << QByteArray() << 200 << none << QStringLiteral("Feedback Profile")
        << QStringList{feedbackError, QStringLiteral("<td>10 per page</td>")}
        << QStringList{comments};
    QTest::newRow("com unknown seller, no results")
        << com + QStringLiteral("/sch/i.html?_ssn=unknown1") << QByteArray() << 200 << none
        << QStringLiteral("unknown1 items for sale | eBay")
        << QStringList{QStringLiteral("<span id=\"count\">0</span> results")}
        << QStringList{oldNotFound, englishNotFound, QStringLiteral("<tr class=\"active\">")};

    // The browser check, until the cookie its script sets comes along.
    QTest::newRow("com browser check")
        << com + QStringLiteral("/usr/check-ann") << QByteArray() << 307
        << com + QStringLiteral("/splashui/challenge?ap=1&appName=orch&ru=https%3A%2F%2F"
                                "www.ebay.com%2Fusr%2Fcheck-ann")
        << QStringLiteral("Moved") << QStringList() << QStringList();
    QTest::newRow("de browser check, any case, query kept")
        << de + QStringLiteral("/fdbk/feedback_profile/CHECK-ann?filter=feedback_page:"
                               "RECEIVED_AS_BUYER")
        << QByteArray() << 307
        << de + QStringLiteral("/splashui/challenge?ap=1&appName=orch&ru=https%3A%2F%2F"
                               "www.ebay.de%2Ffdbk%2Ffeedback_profile%2FCHECK-ann%3Ffilter%3D"
                               "feedback_page%3ARECEIVED_AS_BUYER")
        << QStringLiteral("Moved") << QStringList() << QStringList();
    QTest::newRow("browser check passed")
        << com + QStringLiteral("/usr/check-ann") << QByteArray("sandbox_checked=1") << 200 << none
        << QStringLiteral("check-ann on eBay") << QStringList() << QStringList();
    QTest::newRow("browser check passed, among other cookies")
        << de + QStringLiteral("/sch/i.html?_ssn=check-ann")
        << QByteArray("a=b; sandbox_checked=1; sandbox_signin=x") << 200 << none
        << QStringLiteral("check-ann items for sale | eBay") << QStringList() << QStringList();
    QTest::newRow("browser check, cookie of another value")
        << com + QStringLiteral("/usr/check-ann") << QByteArray("sandbox_checked=0") << 307
        << com + QStringLiteral("/splashui/challenge?ap=1&appName=orch&ru=https%3A%2F%2F"
                                "www.ebay.com%2Fusr%2Fcheck-ann")
        << QStringLiteral("Moved") << QStringList() << QStringList();
    QTest::newRow("stuck browser check, the cookie does not help")
        << de + QStringLiteral("/usr/StuckCheck-ann") << QByteArray("sandbox_checked=1") << 307
        << de + QStringLiteral("/splashui/challenge?ap=1&appName=orch&ru=https%3A%2F%2F"
                               "www.ebay.de%2Fusr%2FStuckCheck-ann")
        << QStringLiteral("Moved") << QStringList() << QStringList();

    // The security check is a page of its own now; passing it sets nothing.
    QTest::newRow("com captcha")
        << com + QStringLiteral("/sch/i.html?_ssn=captcha-ann&_ipg=10") << QByteArray() << 302
        << com + QStringLiteral("/splashui/captcha?ap=1&appName=orch&ru=https%3A%2F%2F"
                                "www.ebay.com%2Fsch%2Fi.html%3F_ssn%3Dcaptcha-ann%26_ipg%3D10")
        << QStringLiteral("Moved") << QStringList() << QStringList();
    QTest::newRow("de captcha, every cookie sent")
        << de + QStringLiteral("/usr/captcha-ann")
        << QByteArray("sandbox_checked=1; sandbox_signin=ann") << 302
        << de + QStringLiteral("/splashui/captcha?ap=1&appName=orch&ru=https%3A%2F%2F"
                               "www.ebay.de%2Fusr%2Fcaptcha-ann")
        << QStringLiteral("Moved") << QStringList() << QStringList();

    // The rate wall stands at the address asked for.
    const QStringList wallTexts = {QStringLiteral("SORRY"),
                                   QStringLiteral("Something went wrong on our end"),
                                   QStringLiteral("Reference ID: <span id=\"reference\">"),
                                   QStringLiteral("Please go back and try again.")};
    QTest::newRow("com rate wall")
        << com + QStringLiteral("/usr/ratewall-ann") << QByteArray() << 403 << none
        << QStringLiteral("Error Page | eBay") << wallTexts << QStringList{QStringLiteral("<form")};
    QTest::newRow("de rate wall") << de + QStringLiteral("/fdbk/feedback_profile/RateWall-ann")
                                  << QByteArray() << 403 << none
                                  << QStringLiteral("Error Page | eBay") << wallTexts
                                  << QStringList();

    // Ended and sold listings are for signed-in visitors.
    QTest::newRow("com ended listings, signed out")
        << com + QStringLiteral("/sch/i.html?_ssn=sunnyfinds&LH_Complete=1") << QByteArray() << 302
        << QStringLiteral("https://signin.ebay.com/ws/eBayISAPI.dll?SignIn&ru=https%3A%2F%2F"
                          "www.ebay.com%2Fsch%2Fi.html%3F_ssn%3Dsunnyfinds%26LH_Complete%3D1")
        << QStringLiteral("Moved") << QStringList() << QStringList();
    QTest::newRow("de sold listings, signed out")
        << de + QStringLiteral("/sch/i.html?_ssn=sunnyfinds&LH_Sold=1")
        << QByteArray("sandbox_checked=1") << 302
        << QStringLiteral("https://signin.ebay.de/ws/eBayISAPI.dll?SignIn&ru=https%3A%2F%2F"
                          "www.ebay.de%2Fsch%2Fi.html%3F_ssn%3Dsunnyfinds%26LH_Sold%3D1")
        << QStringLiteral("Moved") << QStringList() << QStringList();
    QTest::newRow("unknown seller's ended listings, signed out")
        << com + QStringLiteral("/sch/i.html?_ssn=nobody&LH_Complete=1") << QByteArray() << 302
        << QStringLiteral("https://signin.ebay.com/ws/eBayISAPI.dll?SignIn&ru=https%3A%2F%2F"
                          "www.ebay.com%2Fsch%2Fi.html%3F_ssn%3Dnobody%26LH_Complete%3D1")
        << QStringLiteral("Moved") << QStringList() << QStringList();
    QTest::newRow("com ended listings, signed in")
        << com + QStringLiteral("/sch/i.html?_ssn=sunnyfinds&LH_Complete=1")
        << QByteArray("sandbox_signin=alice") << 200 << none
        << QStringLiteral("sunnyfinds items for sale | eBay")
        << QStringList{QStringLiteral("Completed items")} << QStringList();
    QTest::newRow("current listings, signed out")
        << de + QStringLiteral("/sch/i.html?_ssn=sunnyfinds&LH_Complete=0") << QByteArray() << 200
        << none << QStringLiteral("sunnyfinds items for sale | eBay")
        << QStringList{QStringLiteral("<tr class=\"active\">")} << QStringList();
}

void TestSandboxTls::lookupPagesAnswerAsTheLiveSites()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, cookies);
    QFETCH(int, status);
    QFETCH(QString, location);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    SandboxState state;
    const HttpResponse response =
        route(fixture::tunnelled(url, cookieHeader(cookies)), state).response;
    QCOMPARE(response.status, status);
    QCOMPARE(QString::fromUtf8(response.header("Location")), location);
    QTEST(titleOf(response.body), "title");
    const QString text = QString::fromUtf8(response.body);
    for (const QString &part : present)
        QVERIFY2(text.contains(part), qPrintable(part));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part));
    if (status == 403) // the live wall weighs about 2 KB
        QVERIFY2(response.body.size() > 1500 && response.body.size() < 2600,
                 qPrintable(QString::number(response.body.size())));
}

void TestSandboxTls::splashPages_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("postBody"); // a POST when not empty
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString check = QStringLiteral("/splashui/challenge?ap=1&appName=orch&ru=");
    const QString checking = QStringLiteral("Checking your browser before you access eBay.");
    const QString setsCookie = QStringLiteral("document.cookie = \"sandbox_checked=1; path=/\"");
    const auto goesTo = [](const QString &address) {
        return QStringLiteral("location.replace(\"") + address + QStringLiteral("\")");
    };
    const QString english = QStringLiteral("Pardon Our Interruption...");
    const QString german = QStringLiteral("Bitte entschuldigen Sie die St\u00f6rung...");
    const QString none;

    // The check page is never checked itself, whoever it is for.
    QTest::newRow("com browser check page")
        << QStringLiteral("https://www.ebay.com") + check +
               QStringLiteral("https%3A%2F%2Fwww.ebay.com%2Fusr%2Fcheck-ann")
        << QByteArray() << 200 << none << english
        << QStringList{checking, QStringLiteral("Reference ID: <span id=\"reference\">"),
                       setsCookie, goesTo(QStringLiteral("https://www.ebay.com/usr/check-ann")),
                       QStringLiteral("id=\"params\"")}
        << QStringList();
    QTest::newRow("de browser check page")
        << QStringLiteral("https://www.ebay.de") + check +
               QStringLiteral("https%3A%2F%2Fwww.ebay.de%2Fusr%2Fcheck-ann")
        << QByteArray() << 200 << none << german
        << QStringList{checking, setsCookie,
                       goesTo(QStringLiteral("https://www.ebay.de/usr/check-ann"))}
        << QStringList{english};
    QTest::newRow("it browser check page, in English")
        << QStringLiteral("https://www.ebay.it") + check +
               QStringLiteral("https%3A%2F%2Fwww.ebay.it%2F")
        << QByteArray() << 200 << none << english << QStringList{checking} << QStringList();
    QTest::newRow("check goes on to another of our hosts")
        << QStringLiteral("https://www.ebay.com") + check +
               QStringLiteral("https%3A%2F%2Fsignin.ebay.com%2Fsignin%2F")
        << QByteArray() << 200 << none << english
        << QStringList{goesTo(QStringLiteral("https://signin.ebay.com/signin/"))} << QStringList();
    QTest::newRow("check goes home rather than elsewhere")
        << QStringLiteral("https://www.ebay.com") + check +
               QStringLiteral("https%3A%2F%2Fevil.example%2Fusr%2Fcheck-ann")
        << QByteArray() << 200 << none << english
        << QStringList{goesTo(QStringLiteral("https://www.ebay.com/"))}
        << QStringList{QStringLiteral("location.replace(\"https://evil")};
    QTest::newRow("check goes home rather than to plain http")
        << QStringLiteral("https://www.ebay.de") + check +
               QStringLiteral("http%3A%2F%2Fwww.ebay.de%2Fusr%2Fcheck-ann")
        << QByteArray() << 200 << none << german
        << QStringList{goesTo(QStringLiteral("https://www.ebay.de/"))} << QStringList();
    QTest::newRow("check without a return address goes home")
        << QStringLiteral("https://www.ebay.co.uk/splashui/challenge") << QByteArray() << 200
        << none << english << QStringList{goesTo(QStringLiteral("https://www.ebay.co.uk/"))}
        << QStringList();
    QTest::newRow("check cannot be broken out of")
        << QStringLiteral("https://www.ebay.com") + check +
               QStringLiteral("https%3A%2F%2Fwww.ebay.com%2Fusr%2Fa%2522%253C%2Fscript%253E")
        << QByteArray() << 200 << none << english
        << QStringList{goesTo(QStringLiteral("https://www.ebay.com/usr/a%22%3C/script%3E"))}
        << QStringList{QStringLiteral("a\"</script>"), QStringLiteral("a\"<")};
    QTest::newRow("a stuck member's check never ends")
        << QStringLiteral("https://www.ebay.de") + check +
               QStringLiteral("https%3A%2F%2Fwww.ebay.de%2Fsch%2Fi.html%3F_ssn%3Dstuckcheck-ann")
        << QByteArray() << 200 << none << german << QStringList{checking}
        << QStringList{QStringLiteral("<script"), QStringLiteral("document.cookie")};

    const QString captcha = QStringLiteral("/splashui/captcha?ap=1&appName=orch&ru=");
    const QStringList captchaParts = {
        QStringLiteral("Please verify yourself to continue"),
        QStringLiteral("<form method=\"post\" action=\"/splashui/captcha/submit\""),
        QStringLiteral("<button type=\"submit\"")};
    QTest::newRow("com captcha page")
        << QStringLiteral("https://www.ebay.com") + captcha +
               QStringLiteral("https%3A%2F%2Fwww.ebay.com%2Fusr%2Fcaptcha-ann")
        << QByteArray() << 200 << none << QStringLiteral("Security Measure | eBay")
        << captchaParts + QStringList{QStringLiteral(
                              "name=\"ru\" value=\"https://www.ebay.com/usr/captcha-ann\"")}
        << QStringList{QStringLiteral("<script")};
    QTest::newRow("de captcha page")
        << QStringLiteral("https://www.ebay.de") + captcha +
               QStringLiteral("https%3A%2F%2Fwww.ebay.de%2Fusr%2Fcaptcha-ann")
        << QByteArray() << 200 << none << QStringLiteral("Sicherheitsma\u00dfnahme | eBay")
        << captchaParts << QStringList();
    QTest::newRow("captcha passed, back to the page")
        << QStringLiteral("https://www.ebay.de/splashui/captcha/submit")
        << QByteArray("ru=https%3A%2F%2Fwww.ebay.de%2Fusr%2Fcaptcha-ann") << 302
        << QStringLiteral("https://www.ebay.de/usr/captcha-ann") << QStringLiteral("Moved")
        << QStringList() << QStringList();
    QTest::newRow("captcha passed, not elsewhere")
        << QStringLiteral("https://www.ebay.com/splashui/captcha/submit")
        << QByteArray("ru=https%3A%2F%2Fevil.example%2F") << 302
        << QStringLiteral("https://www.ebay.com/") << QStringLiteral("Moved") << QStringList()
        << QStringList();
    QTest::newRow("captcha submit is a post")
        << QStringLiteral("https://www.ebay.com/splashui/captcha/submit?ru=x") << QByteArray()
        << 405 << none << QStringLiteral("405 Method Not Allowed") << QStringList()
        << QStringList();
    QTest::newRow("check page is not posted to")
        << QStringLiteral("https://www.ebay.com/splashui/challenge") << QByteArray("ru=x") << 405
        << none << QStringLiteral("405 Method Not Allowed") << QStringList() << QStringList();
    QTest::newRow("other splash page")
        << QStringLiteral("https://www.ebay.com/splashui/other") << QByteArray() << 404 << none
        << QStringLiteral("404 Not Found") << QStringList() << QStringList();
}

void TestSandboxTls::splashPages()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, postBody);
    QFETCH(int, status);
    QFETCH(QString, location);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    SandboxState state;
    // A browser that passed the check sends its cookie to every page, these too.
    const HttpResponse response =
        route(fixture::tunnelled(url, cookieHeader("sandbox_checked=1"), postBody), state).response;
    QCOMPARE(response.status, status);
    QCOMPARE(QString::fromUtf8(response.header("Location")), location);
    QTEST(titleOf(response.body), "title");
    const QString text = QString::fromUtf8(response.body);
    for (const QString &part : present)
        QVERIFY2(text.contains(part), qPrintable(part));
    for (const QString &part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part));
    // Only the check's own script sets a cookie; the captcha lets nobody through for good.
    QVERIFY(response.header("Set-Cookie").isEmpty());
}

void TestSandboxTls::signInSetsTheCookie_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("cookie");
    QTest::addColumn<bool>("session");

    const QByteArray back =
        "&ru=https%3A%2F%2Fwww.ebay.com%2Fsch%2Fi.html%3F_ssn%3Da%26LH_Sold%3D1";
    const QString backTo = QStringLiteral("https://www.ebay.com/sch/i.html?_ssn=a&LH_Sold=1");
    QTest::newRow("stay signed in")
        << QStringLiteral("signin.ebay.com") << "userid=alice&pass=x&kmsi=1" + back << 302 << backTo
        << true << false;
    QTest::newRow("for this session only")
        << QStringLiteral("signin.ebay.com") << "userid=alice&pass=x" + back << 302 << backTo
        << true << true;
    QTest::newRow("de, whose form comes with 403")
        << QStringLiteral("signin.ebay.de")
        << QByteArray("userid=alice&pass=x&kmsi=1&ru=https%3A%2F%2Fwww.ebay.de%2Fusr%2Fa") << 302
        << QStringLiteral("https://www.ebay.de/usr/a") << true << false;
    QTest::newRow("no password") << QStringLiteral("signin.ebay.com")
                                 << "userid=alice&pass=&kmsi=1" + back << 200 << QString() << false
                                 << false;
    QTest::newRow("de, no password")
        << QStringLiteral("signin.ebay.de") << QByteArray("userid=&pass=x") << 403 << QString()
        << false << false;
}

void TestSandboxTls::signInSetsTheCookie()
{
    QFETCH(QString, host);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, location);
    QFETCH(bool, cookie);
    QFETCH(bool, session);

    SandboxState state;
    const HttpResponse response =
        route(fixture::tunnelled(QStringLiteral("https://") + host + QStringLiteral("/signin/s"),
                                 {}, body),
              state)
            .response;
    QCOMPARE(response.status, status);
    QCOMPARE(QString::fromUtf8(response.header("Location")), location);
    const QList<QNetworkCookie> cookies =
        QNetworkCookie::parseCookies(response.header("Set-Cookie"));
    QCOMPARE(cookies.size(), cookie ? 1 : 0);
    if (!cookie) {
        QVERIFY(response.body.contains("id=\"problem\""));
        return;
    }
    QCOMPARE(cookies.first().name(), QByteArray("sandbox_signin"));
    QCOMPARE(cookies.first().value(), QByteArray("alice"));
    QCOMPARE(cookies.first().domain(), host.mid(host.indexOf(QLatin1Char('.')) + 1));
    QCOMPARE(cookies.first().isSessionCookie(), session);
    QCOMPARE(response.header("Set-Cookie").contains("Max-Age=2592000"), !session);
}

void TestSandboxTls::rateWallOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("limit");

    const QString option = QStringLiteral("--rate-wall");
    QTest::newRow("off by default") << QStringList() << true << 0;
    QTest::newRow("a limit") << QStringList{option, QStringLiteral("5")} << true << 5;
    QTest::newRow("the highest limit")
        << QStringList{QStringLiteral("--rate-wall=10000")} << true << 10000;
    QTest::newRow("one") << QStringList{option, QStringLiteral("1")} << true << 1;
    QTest::newRow("zero") << QStringList{option, QStringLiteral("0")} << false << 0;
    QTest::newRow("too high") << QStringList{option, QStringLiteral("10001")} << false << 0;
    QTest::newRow("negative") << QStringList{option, QStringLiteral("-3")} << false << 0;
    QTest::newRow("not a number") << QStringList{option, QStringLiteral("ten")} << false << 0;
    QTest::newRow("empty") << QStringList{QStringLiteral("--rate-wall=")} << false << 0;
    QTest::newRow("no value") << QStringList{option} << false << 0;
}

void TestSandboxTls::rateWallOption()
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
    QTEST(options->config.rateWallLimit, "limit");
}

void TestSandboxTls::rateWallMeetsRequestsPastTheLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("statuses");

    const int light = int(PageWeight::Light);
    const QString profile = QStringLiteral("https://www.ebay.com/usr/alice");
    const QString picture = QStringLiteral("https://www.ebay.com/heavy/pictures/1.bmp?p=1");
    QTest::newRow("past the limit")
        << 3 << light << QStringList{profile, profile, profile, profile, profile}
        << QStringLiteral("200 200 200 403 403");
    QTest::newRow("every page of the www hosts, of every site")
        << 2 << light
        << QStringList{QStringLiteral("https://www.ebay.de/sch/i.html?_ssn=a"),
                       QStringLiteral("https://www.ebay.com/"),
                       QStringLiteral("https://www.ebay.it/fdbk/feedback_profile/a"),
                       QStringLiteral("https://www.ebay.com/cnt/intermediatedFAQ?requested=a"),
                       QStringLiteral("https://www.ebay.com/no/such/page")}
        << QStringLiteral("200 200 403 403 403");
    QTest::newRow("not the other hosts")
        << 1 << light
        << QStringList{profile,
                       QStringLiteral("https://signin.ebay.com/signin/"),
                       QStringLiteral("https://contact.ebay.com/ws/eBayISAPI.dll?FindAnswers"),
                       QStringLiteral("http://www.ebay.com/"),
                       QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewFeedback&"
                                      "userid=a"),
                       profile}
        << QStringLiteral("200 200 302 200 200 403");
    QTest::newRow("pictures are not counted but walled")
        << 2 << int(PageWeight::Heavy)
        << QStringList{picture, picture, picture, profile, picture, profile, profile, picture}
        << QStringLiteral("200 200 200 200 200 200 403 403");
    QTest::newRow("off") << 0 << light
                         << QStringList{profile, profile, profile, profile, profile, profile}
                         << QStringLiteral("200 200 200 200 200 200");
}

void TestSandboxTls::rateWallMeetsRequestsPastTheLimit()
{
    QFETCH(int, limit);
    QFETCH(int, weight);
    QFETCH(QStringList, urls);
    SandboxState state;
    state.config.rateWallLimit = limit;
    state.config.pageWeight = PageWeight(weight);
    QTEST(statusesOf(state, urls), "statuses");
    // The wall stands at the address asked for.
    const HttpResponse wall = route(fixture::tunnelled(urls.constLast()), state).response;
    if (wall.status == 403) {
        QVERIFY(wall.header("Location").isEmpty());
        QCOMPARE(titleOf(wall.body), QStringLiteral("Error Page | eBay"));
    }
}

void TestSandboxTls::rateWallLiftsAsRequestsSlowDown_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("arrivals"); // ms
    QTest::addColumn<QString>("walled");      // one per arrival: x walled, . through

    QTest::newRow("past the limit") << 2 << QList<int>{0, 1, 2} << QStringLiteral("..x");
    QTest::newRow("spread over more than the window")
        << 2 << QList<int>{0, 6000, 12000, 18000, 24000} << QStringLiteral(".....");
    // Walled while the last 10 seconds hold the limit, through once they hold fewer.
    QTest::newRow("lifts below the limit")
        << 2 << QList<int>{0, 1, 2, 9000, 10001, 20002} << QStringLiteral("..xxx.");
    QTest::newRow("walled requests count too")
        << 1 << QList<int>{0, 5000, 9000, 14000, 18000, 27999, 38000} << QStringLiteral(".xxxxx.");
}

void TestSandboxTls::rateWallLiftsAsRequestsSlowDown()
{
    QFETCH(int, limit);
    QFETCH(QList<int>, arrivals);
    RateWall wall;
    QString walled;
    for (const int at : arrivals)
        walled += wall.blocks(limit, at, true) ? QLatin1Char('x') : QLatin1Char('.');
    QTEST(walled, "walled");
}

void TestSandboxTls::signInLeadsBackToContactForm()
{
    const QList<QSslCertificate> ca = {m_authority->caCertificate()};
    const QString contact =
        QStringLiteral("https://www.ebay.co.uk/cnt/intermediatedFAQ?requested=bob");
    QNetworkReply *first = get(contact, ca);
    const QUrl signIn(QString::fromUtf8(first->rawHeader("Location")));
    QCOMPARE(signIn.host(), QStringLiteral("signin.ebay.co.uk"));

    QNetworkRequest post(QUrl(QStringLiteral("https://signin.ebay.co.uk/signin/s")));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(ca);
    post.setSslConfiguration(config);
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *signedIn = finished(
        m_nam.post(post, "userid=alice&pass=my%26secret&ru=" + QUrl::toPercentEncoding(contact)));
    QCOMPARE(signedIn->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    QCOMPARE(QString::fromUtf8(signedIn->rawHeader("Location")), contact);
    // Someone trying the demo may type a real password.
    QVERIFY(lastLogged()
                .value(QStringLiteral("body"))
                .toString()
                .contains(QStringLiteral("pass=REDACTED")));

    QNetworkReply *form = get(contact, ca); // the cookie jar sends the sign-in cookie
    QCOMPARE(form->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const QString text = QString::fromUtf8(form->readAll());
    QVERIFY(text.contains(QStringLiteral("<title>Contact bob | eBay</title>")));
    QVERIFY(text.contains(QStringLiteral("Signed in as <b id=\"me\">alice</b>")));
}

void TestSandboxTls::classicContactFormSendsOverHttps_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("logged");

    QTest::newRow("test password")
        << QByteArray("sandbox-pass") << QStringLiteral("Your email has been sent to <b>bob</b>")
        << QStringLiteral("reqpass=sandbox-pass");
    QTest::newRow("any other password, hidden in the log")
        << QByteArray("my%26secret") << QStringLiteral("Your message was not sent")
        << QStringLiteral("reqpass=REDACTED");
}

void TestSandboxTls::classicContactFormSendsOverHttps()
{
    QFETCH(QByteArray, password);
    QFETCH(QString, answer);
    QFETCH(QString, logged);

    const QString form = QStringLiteral("https://contact.ebay.com/aw-cgi/eBayISAPI.dll");
    QNetworkRequest post{QUrl(form)};
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates({m_authority->caCertificate()});
    post.setSslConfiguration(config);
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QStringLiteral("application/x-www-form-urlencoded"));
    m_nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                 m_main.server->port()));
    QNetworkReply *reply =
        finished(m_nam.post(post, "MfcISAPICommand=HandleContacteBayMember&requested=bob"
                                  "&requestor=alice&reqpass=" +
                                      password + "&sendcopy=NO&subject=Hi&message=Hello"));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(QString::fromUtf8(reply->readAll()).contains(answer));
    // The log tells the scheme the password travelled over.
    const QJsonObject entry = lastLogged();
    QCOMPARE(entry.value(QStringLiteral("url")).toString(), form);
    QVERIFY(entry.value(QStringLiteral("body")).toString().contains(logged));
}

void TestSandboxTls::signInShowsEndedListings()
{
    const QList<QSslCertificate> ca = {m_authority->caCertificate()};
    const QString ended =
        QStringLiteral("https://www.ebay.com.au/sch/i.html?_ssn=sunnyfinds&LH_Complete=1");
    QNetworkReply *first = get(ended, ca);
    QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    const QUrl signIn(QString::fromUtf8(first->rawHeader("Location")));
    QCOMPARE(signIn.host(), QStringLiteral("signin.ebay.com.au"));
    QCOMPARE(QUrlQuery(signIn).queryItemValue(QStringLiteral("ru"), QUrl::FullyDecoded), ended);

    QNetworkRequest post(QUrl(QStringLiteral("https://signin.ebay.com.au/signin/s")));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(ca);
    post.setSslConfiguration(config);
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *signedIn =
        finished(m_nam.post(post, "userid=bob&pass=x&kmsi=1&ru=" + QUrl::toPercentEncoding(ended)));
    QCOMPARE(signedIn->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    QCOMPARE(QString::fromUtf8(signedIn->rawHeader("Location")), ended);

    QNetworkReply *page = get(ended, ca); // the cookie jar sends the sign-in cookie
    QCOMPARE(page->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    QVERIFY(page->readAll().contains("Completed items"));
}

void TestSandboxTls::signInReturnsOnlyToOurHosts()
{
    for (const QByteArray &ru :
         {QByteArray("https://evil.example/"), QByteArray("http://www.ebay.it/usr/bob"),
          QByteArray("https://www.ebay.it:8443/usr/bob"), QByteArray("javascript:alert(1)"),
          QByteArray("")}) {
        HttpRequest request = fixture::fromRaw(
            "POST /signin/s HTTP/1.1\r\nHost: signin.ebay.it\r\nContent-Length: " +
            QByteArray::number(19 + ru.size()) + "\r\n\r\nuserid=a&pass=b&ru=" + ru);
        request.secure = true;
        SandboxState state;
        const HttpResponse response = TodayPages::answer(request, state);
        QCOMPARE(response.status, 302);
        QCOMPARE(response.header("Location"), QByteArray("https://www.ebay.it/"));
    }
}

void TestSandboxTls::untrustedCertificateIsRefused_data()
{
    QTest::addColumn<bool>("impostorServer");
    QTest::addColumn<bool>("trustForeign");

    QTest::newRow("client trusts only the system store") << false << false;
    QTest::newRow("client trusts another authority") << false << true;
    QTest::newRow("server shows another authority's certificate") << true << false;
}

void TestSandboxTls::untrustedCertificateIsRefused()
{
    QFETCH(bool, impostorServer);
    QFETCH(bool, trustForeign);
    // A kept-alive tunnel from an earlier row would skip the handshake.
    m_nam.clearConnectionCache();
    QList<QSslCertificate> trusted;
    if (trustForeign)
        trusted = {m_foreign->caCertificate()};
    else if (impostorServer)
        trusted = {m_authority->caCertificate()};
    QNetworkReply *reply = get(QStringLiteral("https://www.ebay.com/usr/alice"), trusted,
                               impostorServer ? m_impostor.server->port() : 0);
    QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
    QVERIFY(reply->readAll().isEmpty());
}

void TestSandboxTls::badTunnelsAreAnsweredAndClosed_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("statusLine");

    QTest::newRow("not port 443") << QByteArray("CONNECT www.ebay.com:80 HTTP/1.1\r\n\r\n")
                                  << QByteArray("HTTP/1.1 403 ");
    QTest::newRow("host we do not serve")
        << QByteArray("CONNECT www.example.org:443 HTTP/1.1\r\n\r\n")
        << QByteArray("HTTP/1.1 404 ");
    QTest::newRow("bytes before our answer")
        << QByteArray("CONNECT www.ebay.com:443 HTTP/1.1\r\n\r\n\x16\x03\x01")
        << QByteArray("HTTP/1.1 400 ");
    QTest::newRow("plain text instead of a handshake")
        << QByteArray("CONNECT www.ebay.com:443 HTTP/1.1\r\n\r\n")
        << QByteArray("HTTP/1.1 200 Connection established\r\n\r\n");
}

void TestSandboxTls::badTunnelsAreAnsweredAndClosed()
{
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, statusLine);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_main.server->port());
    QVERIFY(socket.waitForConnected(5000));
    socket.write(raw);
    QByteArray got;
    QVERIFY(QTest::qWaitFor(
        [&]() {
            got += socket.readAll();
            return got.contains("\r\n\r\n");
        },
        10000));
    QVERIFY2(got.startsWith(statusLine), got.constData());
    if (got.startsWith("HTTP/1.1 200"))
        socket.write("GET / HTTP/1.1\r\nHost: www.ebay.com\r\n\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 10000);
    // The server lives on.
    QNetworkReply *reply =
        get(QStringLiteral("https://www.ebay.com/"), {m_authority->caCertificate()});
    QCOMPARE(reply->error(), QNetworkReply::NoError);
}

void TestSandboxTls::faultsMatchHttpsAddresses()
{
    QString error;
    const auto rule = makeFault(FaultKind::Status, QStringLiteral("https://WWW.ebay.fr:443/usr/"),
                                500, -1, &error);
    QVERIFY2(rule, qPrintable(error));
    m_main.state->faults.add(*rule);
    const QList<QSslCertificate> ca = {m_authority->caCertificate()};
    QCOMPARE(get(QStringLiteral("https://www.ebay.fr/usr/bob"), ca)
                 ->attribute(QNetworkRequest::HttpStatusCodeAttribute)
                 .toInt(),
             500);
    QCOMPARE(get(QStringLiteral("https://www.ebay.fr/sch/i.html?_ssn=bob"), ca)
                 ->attribute(QNetworkRequest::HttpStatusCodeAttribute)
                 .toInt(),
             200);
    // The same path over plain HTTP is another address.
    HttpRequest plain = fixture::proxyGet(QStringLiteral("http://www.ebay.fr/usr/bob"));
    QVERIFY(!m_main.state->faults.take(FaultKind::Status, plain));
    m_main.state->faults.clear();
}

void TestSandboxTls::asksNoClientCertificate()
{
    // Asked for one, the web engine searches its store and the program for seconds per host.
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("openssl"),
                 {QStringLiteral("s_client"), QStringLiteral("-msg"), QStringLiteral("-proxy"),
                  QStringLiteral("127.0.0.1:%1").arg(m_main.server->port()),
                  QStringLiteral("-connect"), QStringLiteral("www.ebay.com:443"),
                  QStringLiteral("-servername"), QStringLiteral("www.ebay.com")});
    QVERIFY2(client.waitForStarted(), "openssl is needed (scripts/install-deps.sh)");
    client.closeWriteChannel();
    QVERIFY(QTest::qWaitFor([&client] { return client.state() == QProcess::NotRunning; }, 20000));
    const QByteArray output = client.readAll();
    QVERIFY2(output.contains("ServerHello"), output.constData());
    QVERIFY2(!output.contains("CertificateRequest"), output.constData());
}

QTEST_GUILESS_MAIN(TestSandboxTls)
#include "tst_sandboxtls.moc"
