#include "CompleteUrl.h"

#include <QTest>

class TestCompleteUrl final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void complete_data();
    void complete();
};

void TestCompleteUrl::complete_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");

    QTest::newRow("bare host") << "www.ebay.de"
                               << "http://www.ebay.de";
    QTest::newRow("http kept") << "http://www.ebay.de"
                               << "http://www.ebay.de";
    QTest::newRow("https kept") << "https://www.ebay.de/x"
                                << "https://www.ebay.de/x";
    QTest::newRow("ftp kept") << "ftp://files.example"
                              << "ftp://files.example";
    QTest::newRow("empty box") << ""
                               << "http://";
    QTest::newRow("upper-case scheme kept") << "HTTP://a.example"
                                            << "HTTP://a.example";
    QTest::newRow("welcome page file kept") << "file:///opt/lookwell/OpeningScreen.htm"
                                            << "file:///opt/lookwell/OpeningScreen.htm";
    QTest::newRow("about page kept") << "about:blank"
                                     << "about:blank";
    QTest::newRow("host with a port completed") << "localhost:8080/x"
                                                << "http://localhost:8080/x";
    QTest::newRow("unknown scheme completed") << "www.ebay.com:80"
                                              << "http://www.ebay.com:80";
    QTest::newRow("scheme past the eighth character") << "xx http://a.example"
                                                      << "http://xx http://a.example";
    QTest::newRow("scheme inside the first eight") << "ahttp://x"
                                                   << "ahttp://x";
    QTest::newRow("spaces are not trimmed") << " www.ebay.com"
                                            << "http:// www.ebay.com";
}

void TestCompleteUrl::complete()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QCOMPARE(completeUrl(typed), address);
}

QTEST_APPLESS_MAIN(TestCompleteUrl)
#include "tst_completeurl.moc"
