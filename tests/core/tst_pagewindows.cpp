#include "PageWindows.h"

#include <QTest>

// What a page may open in the Home tab.
class TestPageWindows final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mayOpen_data();
    void mayOpen();
};

void TestPageWindows::mayOpen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a page of the web") << "http://www.ebay.com/help.html" << true;
    QTest::newRow("over https") << "https://www.ebay.de/usr/bob" << true;
    // A local page's link to a file beside it; the engine keeps web pages from file: itself.
    QTest::newRow("a saved page beside a local one") << "file:///home/ann/pages/offer.htm" << true;
    QTest::newRow("a document of its own")
        << "data:text/html,<script>document.title='ran'</script>" << false;
    QTest::newRow("in capitals") << "DATA:text/html;base64,PHA+aGk8L3A+" << false;
    QTest::newRow("another page's source") << "view-source:http://www.ebay.com/" << false;
    QTest::newRow("a script") << "javascript:alert(1)" << false;
}

void TestPageWindows::mayOpen()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QCOMPARE(PageWindows::mayOpen(address), opens);
}

QTEST_MAIN(TestPageWindows)
#include "tst_pagewindows.moc"
