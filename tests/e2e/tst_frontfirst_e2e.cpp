#include "BrowserTab.h"
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "SandboxedMainWindow.h"
#include "WebBrowser.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

// The real web engine and the sandbox: a lookup asks for the page of the tab in front first,
// every tab still gets its page, and a tab brought to the front does not wait.
class TestFrontFirstEndToEnd final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void frontTabIsAskedForFirst();
    void tabBroughtToTheFrontStartsAtOnce();

private:
    // The lookup pages asked for userId, in the order the sandbox answered them, once all
    // four have been asked for; empty when they never were.
    QStringList lookupRequests(const QString &userId);
    void lookUp(const QString &userId);
    bool eachTabShowsItsPage(const QString &userId);

    SandboxedMainWindow m_app;
};

namespace {
const QString cgi = QStringLiteral("http://cgi.ebay.com/aw-cgi/eBayISAPI.dll?");
// Browsers by tab, and the page each asks for.
const QList<QPair<int, QString>> pages = {
    {SellerTab, QStringLiteral("MfcISAPICommand=ViewListedItems&userid=")},
    {BidderTab, QStringLiteral("MfcISAPICommand=ViewBidItems&userid=")},
    {FeedbackTab, QStringLiteral("ViewFeedback&userid=")},
    {FeedbackLeftTab, QStringLiteral("ViewFeedbackleft&userid=")},
};
} // namespace

void TestFrontFirstEndToEnd::initTestCase()
{
    QVERIFY2(m_app.open(), qPrintable(m_app.errorString()));
}

void TestFrontFirstEndToEnd::cleanupTestCase()
{
    m_app.close();
}

void TestFrontFirstEndToEnd::lookUp(const QString &userId)
{
    QComboBox *box = m_app.window().topBand().userIdBox;
    box->setFocus();
    box->setEditText(userId);
    QTest::keyClick(box, Qt::Key_Return);
}

QStringList TestFrontFirstEndToEnd::lookupRequests(const QString &userId)
{
    const QString marker = QStringLiteral("userid=") + userId + QLatin1Char('&');
    QStringList found;
    const bool complete = waitInEventLoop(
        [&] {
            found.clear();
            for (const LoggedRequest &request : m_app.sandbox().requests()) {
                if ((request.url + QLatin1Char('&')).contains(marker))
                    found.append(request.url.mid(cgi.size()));
            }
            return found.size() == pages.size();
        },
        60000);
    return complete ? found : QStringList();
}

bool TestFrontFirstEndToEnd::eachTabShowsItsPage(const QString &userId)
{
    return waitInEventLoop(
        [&] {
            return std::all_of(pages.cbegin(), pages.cend(), [&](const auto &page) {
                const WebBrowser *browser = m_app.window().tabs().browser(page.first);
                return !browser->busy() && browser->locationUrl().contains(page.second + userId);
            });
        },
        60000);
}

void TestFrontFirstEndToEnd::frontTabIsAskedForFirst()
{
    m_app.window().tabs().setCurrentIndex(FeedbackTab);
    lookUp(QStringLiteral("frontone"));

    const QStringList asked = lookupRequests(QStringLiteral("frontone"));
    QCOMPARE(asked.size(), pages.size());
    QVERIFY2(asked.first().startsWith(QStringLiteral("ViewFeedback&userid=frontone")),
             qPrintable(asked.join(QLatin1Char(' '))));
    // Every tab ends on its own page of this lookup.
    QVERIFY(eachTabShowsItsPage(QStringLiteral("frontone")));
}

void TestFrontFirstEndToEnd::tabBroughtToTheFrontStartsAtOnce()
{
    m_app.window().tabs().setCurrentIndex(FeedbackTab);
    lookUp(QStringLiteral("fronttwo"));
    // The user turns to another tab before the page in front is in.
    m_app.window().tabs().setCurrentIndex(BidderTab);

    const QStringList asked = lookupRequests(QStringLiteral("fronttwo"));
    QCOMPARE(asked.size(), pages.size());
    const auto position = [&asked](const QString &start) {
        for (qsizetype i = 0; i < asked.size(); ++i) {
            if (asked.at(i).startsWith(start + QStringLiteral("fronttwo")))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype bidder = position(pages.at(1).second);
    QVERIFY2(bidder >= 0 && bidder < position(pages.at(0).second) &&
                 bidder < position(pages.at(3).second),
             qPrintable(asked.join(QLatin1Char(' '))));
    QVERIFY(eachTabShowsItsPage(QStringLiteral("fronttwo")));
}

QTEST_MAIN(TestFrontFirstEndToEnd)
#include "tst_frontfirst_e2e.moc"
