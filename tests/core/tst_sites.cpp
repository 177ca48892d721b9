#include "Sites.h"

#include <QTest>

class TestSites final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rewriteKeys();
    void rewrite_data();
    void rewrite();
    void siteOfTodaysAddress_data();
    void siteOfTodaysAddress();
};

void TestSites::rewriteKeys()
{
    QStringList keys;
    for (const Site &site : Sites::all())
        keys.append(Sites::rewriteKey(site.flagCaption));
    QCOMPARE(keys, (QStringList{".com", "UK", "Canada", "Australia", "Germany", "France", "Italy",
                                "Japan"}));
    for (const Site &site : Sites::all()) {
        QVERIFY(site.cgiAddress.contains(QLatin1String("ebay")));
        QVERIFY(!site.cgiAddress.endsWith(QLatin1Char('/')));
        QCOMPARE(Sites::byRewriteKey(Sites::rewriteKey(site.flagCaption)), &site);
    }
}

void TestSites::rewrite_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("expected");

    QTest::newRow("main site to Germany keeps server label, path and query")
        << "http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=a&items=25"
        << "ebay.de"
        << "http://cgi.ebay.de/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=a&items=25";
    QTest::newRow("home page") << "http://www.ebay.com/"
                               << "ebay.co.uk"
                               << "http://www.ebay.co.uk/";
    QTest::newRow("France drops its regional label") << "http://cgi.fr.ebay.com/aw-cgi/x?y"
                                                     << "ebay.co.uk"
                                                     << "http://cgi.ebay.co.uk/aw-cgi/x?y";
    QTest::newRow("Canada CGI drops its regional label") << "http://cgi.ca.ebay.com/aw-cgi/x"
                                                         << "ebay.it"
                                                         << "http://cgi.ebay.it/aw-cgi/x";
    QTest::newRow("welcome page is never rewritten") << "file:///opt/lookwell/OpeningScreen.htm"
                                                     << "ebay.de"
                                                     << "";
    QTest::newRow("no host part") << "about:blank"
                                  << "ebay.de"
                                  << "";
    QTest::newRow("other hosts stay") << "http://www.example.org/page"
                                      << "ebay.de"
                                      << "";
    QTest::newRow("ebay only in the query is rewritten by the same rule")
        << "http://www.example.org/search?q=ebay"
        << "ebay.de"
        << "http://www.example.org/search?q=ebay.de/search?q=ebay";
    QTest::newRow("empty address") << ""
                                   << "ebay.de"
                                   << "";
}

void TestSites::rewrite()
{
    QFETCH(QString, url);
    QFETCH(QString, domain);
    QFETCH(QString, expected);
    QCOMPARE(Sites::rewriteToDomain(url, domain), expected);
}

void TestSites::siteOfTodaysAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key"); // empty: none

    QTest::newRow(".com") << "https://www.ebay.com/usr/bob"
                          << "Ebay";
    QTest::newRow("UK, host in capitals") << "https://WWW.EBAY.CO.UK/usr/bob"
                                          << "UK";
    QTest::newRow("Germany") << "https://www.ebay.de/fdbk/feedback_profile/bob"
                             << "Germany";
    QTest::newRow("classic page") << "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewFeedback"
                                  << "";
    QTest::newRow("plain http") << "http://www.ebay.com/usr/bob"
                                << "";
    QTest::newRow("a look-alike host") << "https://www.ebay.com.example/usr/bob"
                                       << "";
    QTest::newRow("not an address") << "bob"
                                    << "";
}

void TestSites::siteOfTodaysAddress()
{
    QFETCH(QString, url);
    QFETCH(QString, key);
    const Site *site = Sites::byTodayAddress(url);
    QCOMPARE(site ? site->key : QString(), key);
}

QTEST_APPLESS_MAIN(TestSites)
#include "tst_sites.moc"
