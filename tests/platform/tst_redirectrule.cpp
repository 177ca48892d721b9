/*
 * Checks, by tables of rows, how a redirect answer is judged: which status codes count as one, and
 * whether the address in its Location header may be followed. Each test slot reads one row, calls
 * a static function of RedirectRule and compares the result, so no request is sent and no state
 * passes between rows. The rows keep a redirect on the same host, let http move to https on the
 * default ports but not back, and stop after five hops. A refused redirect still reports the
 * address it pointed to, if that could be worked out.
 */
#include "RedirectRule.h"

#include <QTest>
#include <QUrl>

class TestRedirectRule final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name plus _data, so both must be renamed
    // together. The data slot runs once, then the test once for each row.
    void decide_data();
    void decide();
    void redirectStatuses_data();
    void redirectStatuses();
};

void TestRedirectRule::decide_data()
{
    // Every row below streams its values in this column order and with these exact types; a
    // mismatch stops the run rather than the build.
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QByteArray>("location");
    // Counts redirects already followed, without the one being judged: 4 lets the fifth through, 5
    // refuses the sixth.
    QTest::addColumn<int>("hopsFollowed");
    QTest::addColumn<bool>("follow");
    // Empty: no usable target.
    QTest::addColumn<QString>("target");

    const QString page = QStringLiteral("http://www.tessaly.example/LookwellProVersion.html");
    const QString file = QStringLiteral("http://www.tessaly.example/downloads/updates/Renewel");
    const QString secure = QStringLiteral("https://www.tessaly.example/downloads/updates/Renewel");

    // Followed.
    QTest::newRow("same host, other path")
        << page << page << QByteArray("http://www.tessaly.example/v2/Version.html") << 0 << true
        << QStringLiteral("http://www.tessaly.example/v2/Version.html");
    // QUrl lowercases the host when parsing, hence the lower-case target.
    QTest::newRow("host in other letter case")
        << page << page << QByteArray("http://WWW.Tessaly.EXAMPLE/v.html") << 0 << true
        << QStringLiteral("http://www.tessaly.example/v.html");
    // The last path segment, Renewel, gives way to mirror/Renewel, and the query must survive.
    QTest::newRow("relative path")
        << file << file << QByteArray("mirror/Renewel?x=1") << 0 << true
        << QStringLiteral("http://www.tessaly.example/downloads/updates/mirror/"
                          "Renewel?x=1");
    QTest::newRow("absolute path, Location padded")
        << file << file << QByteArray("  /files/Renewel \t") << 0 << true
        << QStringLiteral("http://www.tessaly.example/files/Renewel");
    QTest::newRow("relative to the address that answered")
        << page << QStringLiteral("https://www.tessaly.example/a/b.html") << QByteArray("c.html")
        << 1 << true << QStringLiteral("https://www.tessaly.example/a/c.html");
    QTest::newRow("http to https, same host")
        << file << file << secure.toLatin1() << 0 << true << secure;
    // Ports 80 and 443 written out must count like absent ones, yet :443 stays in the target,
    // which is compared as text.
    QTest::newRow("http to https, default ports written out")
        << QStringLiteral("http://www.tessaly.example:80/x")
        << QStringLiteral("http://www.tessaly.example:80/x")
        << QByteArray("https://www.tessaly.example:443/y") << 0 << true
        << QStringLiteral("https://www.tessaly.example:443/y");
    QTest::newRow("same non-default port")
        << QStringLiteral("http://127.0.0.1:8080/a") << QStringLiteral("http://127.0.0.1:8080/a")
        << QByteArray("/b") << 0 << true << QStringLiteral("http://127.0.0.1:8080/b");
    QTest::newRow("https stays https") << secure << secure << QByteArray("/other") << 2 << true
                                       << QStringLiteral("https://www.tessaly.example/other");
    QTest::newRow("fifth hop") << file << file << QByteArray("/five") << 4 << true
                               << QStringLiteral("http://www.tessaly.example/five");

    // Refused, with the address it pointed to.
    QTest::newRow("sixth hop") << file << file << QByteArray("/six") << 5 << false
                               << QStringLiteral("http://www.tessaly.example/six");
    // The hop limit holds even for an address that passes every other check, as the start itself
    // does.
    QTest::newRow("back to the start after five hops")
        << file << QStringLiteral("http://www.tessaly.example/b") << file.toLatin1() << 5 << false
        << file;
    QTest::newRow("https to http") << secure << secure << file.toLatin1() << 0 << false << file;
    // Scheme and host match original, so only a comparison with current, already https, can refuse
    // this.
    QTest::newRow("back to http after moving to https")
        << file << secure << file.toLatin1() << 1 << false << file;
    QTest::newRow("other host") << file << file << QByteArray("http://mirror.example/Renewel") << 0
                                << false << QStringLiteral("http://mirror.example/Renewel");
    QTest::newRow("subdomain of the host")
        << file << file << QByteArray("http://dl.www.tessaly.example/Renewel") << 0 << false
        << QStringLiteral("http://dl.www.tessaly.example/Renewel");
    // A Location starting with // takes only the scheme from the current address, so the host
    // changes although none of it looks absolute.
    QTest::newRow("other host without a scheme")
        << file << file << QByteArray("//mirror.example/Renewel") << 0 << false
        << QStringLiteral("http://mirror.example/Renewel");
    QTest::newRow("other port") << file << file
                                << QByteArray("http://www.tessaly.example:8080/Renewel") << 0
                                << false
                                << QStringLiteral("http://www.tessaly.example:8080/Renewel");
    // No port means 80 for http, which differs from 8080.
    QTest::newRow("default port left for another")
        << QStringLiteral("http://127.0.0.1:8080/a") << QStringLiteral("http://127.0.0.1:8080/a")
        << QByteArray("http://127.0.0.1/a") << 0 << false << QStringLiteral("http://127.0.0.1/a");
    QTest::newRow("http to https on another port")
        << file << file << QByteArray("https://www.tessaly.example:8443/Renewel") << 0 << false
        << QStringLiteral("https://www.tessaly.example:8443/Renewel");
    QTest::newRow("ftp") << file << file << QByteArray("ftp://www.tessaly.example/Renewel") << 0
                         << false << QStringLiteral("ftp://www.tessaly.example/Renewel");
    QTest::newRow("local file") << file << file << QByteArray("file:///etc/passwd") << 0 << false
                                << QStringLiteral("file:///etc/passwd");
    QTest::newRow("script") << page << page << QByteArray("javascript:alert(1)") << 0 << false
                            << QStringLiteral("javascript:alert(1)");
    // Having a scheme, this is not resolved as a relative path; it stays a valid QUrl with an
    // empty host, so validity alone is not enough to follow it.
    QTest::newRow("scheme without a host") << page << page << QByteArray("http:Version.html") << 0
                                           << false << QStringLiteral("http:Version.html");
    // Resolved as a relative reference, an empty Location would name the current page again; the
    // row demands an invalid target instead.
    QTest::newRow("empty Location") << page << page << QByteArray() << 0 << false << QString();
    QTest::newRow("blank Location")
        << page << page << QByteArray(" \t ") << 0 << false << QString();
    QTest::newRow("garbled host") << page << page << QByteArray("http://www.tessaly .example/") << 0
                                  << false << QString();
    QTest::newRow("unclosed address bracket")
        << page << page << QByteArray("http://[::1/Version.html") << 0 << false << QString();
}

void TestRedirectRule::decide()
{
    QFETCH(QString, original);
    QFETCH(QString, current);
    QFETCH(QByteArray, location);
    QFETCH(int, hopsFollowed);
    QFETCH(bool, follow);
    QFETCH(QString, target);

    const RedirectRule::Decision decision =
        RedirectRule::decide(QUrl(original), QUrl(current), location, hopsFollowed);
    // QCOMPARE leaves the function on failure, so the target is checked only once the verdict is
    // right.
    QCOMPARE(decision.follow, follow);
    // An invalid QUrl also turns into an empty string, so isValid() is asked directly, and the
    // message shows what came back instead.
    if (target.isEmpty())
        QVERIFY2(!decision.target.isValid(), qPrintable(decision.target.toString()));
    else
        QCOMPARE(decision.target.toString(), target);
}

void TestRedirectRule::redirectStatuses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("redirect");

    // The status doubles as the row's name, so a failure report tells which code broke.
    for (const int status : {301, 302, 303, 307, 308})
        QTest::addRow("%d", status) << status << true;
    // Not a move to another address: the caller gets these as they are.
    for (const int status : {200, 300, 304, 305, 306, 404})
        QTest::addRow("%d", status) << status << false;
}

void TestRedirectRule::redirectStatuses()
{
    QFETCH(int, status);
    QFETCH(bool, redirect);
    // The refused rows 300, 304, 305 and 306 mean that a plain range test from 300 to 399 would
    // fail here.
    QCOMPARE(RedirectRule::isRedirect(status), redirect);
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestRedirectRule)

#include "tst_redirectrule.moc"
