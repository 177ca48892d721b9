#include "RequestFixture.h"
#include "RequestLog.h"
#include "SandboxServer.h"
#include "TlsAuthority.h"
#include "TodayPages.h"
#include "TodaySites.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace sandbox;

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
    void signInLeadsBackToContactForm();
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
        row("feedback") << www + QStringLiteral("/fdbk/feedback_profile/sunnyfinds") << 200
                        << QStringList{QStringLiteral(
                               "<title>Feedback profile for sunnyfinds | eBay</title>")};
        row("feedback left")
            << www + QStringLiteral(
                         "/fdbk/feedback_profile/sunnyfinds?filter=feedback_page%3AGIVEN_BY_ME")
            << 200
            << QStringList{QStringLiteral("<title>Feedback left by sunnyfinds | eBay</title>")};
        row("unknown member") << www + QStringLiteral("/usr/unknown_bob") << 200
                              << QStringList{QStringLiteral("User ID not found")};
        row("nobody selling") << www + QStringLiteral("/sch/i.html?_ssn=Nobody1") << 200
                              << QStringList{QStringLiteral("User ID not found")};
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
        row("sign-in form") << QStringLiteral("https://") + site.signinHost +
                                   QStringLiteral("/signin/?ru=x")
                            << 200
                            << QStringList{QStringLiteral("name=\"userid\""),
                                           QStringLiteral("type=\"password\" name=\"pass\"")};
        row("unknown path") << www + QStringLiteral("/no/such/page") << 404 << QStringList();
    }
}

void TestSandboxTls::pagesThroughTunnel()
{
    QFETCH(QString, url);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    QNetworkReply *reply = get(url, {m_authority->caCertificate()});
    QVERIFY2(reply->error() == QNetworkReply::NoError ||
                 reply->error() == QNetworkReply::ContentNotFoundError,
             qPrintable(reply->errorString()));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    const QString text = status == 302 ? QString::fromUtf8(reply->rawHeader("Location"))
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
    HttpRequest request =
        fixture::fromRaw("GET " + address.toLatin1() + " HTTP/1.1\r\nHost: www.ebay.de\r\n\r\n");
    request.secure = true;
    const HttpResponse response = TodayPages::answer(request);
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
        const HttpResponse response = TodayPages::answer(request);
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
