/*
 * Looks members up on fake browsers, lets the page answer with prepared facts and checks which
 * MemberFacts the tab keeps. The facts have to be set before the load is finished, as the tab
 * reads them when the load ends. The table test covers which pages count and how their texts
 * become values; the other follows one tab through several lookups.
 */
#include "BrowserTab.h"
#include "LookupFlow.h"
#include "LookupTab.h"
#include "MainWindowFixture.h"
#include "MemberFacts.h"
#include "WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

// What each lookup tab keeps of the member facts its page shows, on fake browsers.
class TestLookupTab final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabKeepsWhatItsPageSays_data();
    void tabKeepsWhatItsPageSays();
    void anotherMembersPageDropsTheFacts();
};

namespace {
// A short name for the static function that builds page facts from pairs of name and text.
constexpr auto answers = &FakeWebBrowser::answers;

// The window is never shown: these tests look at kept values, not at the layout.
void lookUp(MainWindow &window, int tab, const QString &userId)
{
    window.tabs().setCurrentIndex(tab);
    window.topBand().userIdBox->setEditText(userId);
    part<LookupFlow>(window).lookUp();
}

// What the page of a feedback tab answers on today's pages.
const PageFacts feedbackHead = answers({{"score", "2,512"},
                                        {"positive", "Positive Feedback (last 12 months): 99.5%"},
                                        {"since", "Member since: Apr-06-16 in United States"}});
} // namespace

void TestLookupTab::tabKeepsWhatItsPageSays_data()
{
    QTest::addColumn<bool>("today");
    QTest::addColumn<int>("tab");
    QTest::addColumn<PageFacts>("page");
    // Where the load ended, when not at the page asked for.
    QTest::addColumn<QString>("endedAt");
    QTest::addColumn<QString>("expected"); // score/share/country/items, "" when nothing read

    // From the page's texts, "2,512" becomes 2512, the sentence about feedback 99.5 and the end of
    // the "since" line the country. Nothing told the number of items, so its place holds a dash.
    QTest::newRow("feedback received") << true << int(FeedbackTab) << feedbackHead << ""
                                       << "2512/99.5/United States/-";
    QTest::newRow("feedback left") << true << int(FeedbackLeftTab) << feedbackHead << ""
                                   << "2512/99.5/United States/-";
    QTest::newRow("profile on the Bidder tab")
        << true << int(BidderTab)
        << answers({{"positive", "98.1% positive feedback"}, {"location", "Location: Canada"}})
        << ""
        << "-/98.1/Canada/-";
    // The country is plain text, not an optional number, so a missing one leaves its place empty:
    // "-/-//1234".
    QTest::newRow("items for sale on the Seller tab")
        << true << int(SellerTab) << answers({{"count", "1,234"}}) << ""
        << "-/-//1234";
    // The same facts as in the first row, but on classic pages the tab takes nothing from them.
    QTest::newRow("classic pages have no rules") << false << int(FeedbackTab) << feedbackHead << ""
                                                 << "";
    QTest::newRow("a page not as asked gives no facts")
        << true << int(FeedbackTab) << feedbackHead
        << "https://signin.ebay.com/ws/eBayISAPI.dll?SignIn&ru=x"
        << "";
    // Differs from the member asked for only in upper and lower case, so it still counts as bob's
    // page.
    QTest::newRow("the member's ID written otherwise")
        << true << int(BidderTab) << answers({{"location", "Location: Canada"}})
        << "https://www.ebay.com/usr/BOB"
        << "-/-/Canada/-";
    // A member whose ID begins like the one asked for is another member.
    QTest::newRow("gone on to another member's page")
        << true << int(BidderTab) << answers({{"location", "Location: Canada"}})
        << "https://www.ebay.com/usr/bobby"
        << "";
}

void TestLookupTab::tabKeepsWhatItsPageSays()
{
    QFETCH(bool, today);
    QFETCH(int, tab);
    QFETCH(PageFacts, page);
    QFETCH(QString, endedAt);
    QFETCH(QString, expected);

    MainWindowFixture f;
    MainWindow &window = f.create();
    if (today)
        window.menus().optionsPagesToday->trigger();
    lookUp(window, tab, QStringLiteral("bob"));
    f.browser(tab)->setFacts(page);
    // An address in this column makes the load succeed somewhere else than requested; an empty one
    // ends it at the page asked for.
    if (!endedAt.isEmpty()) {
        PageLoad load;
        load.requestedUrl = f.browser(tab)->locationUrl();
        load.finalUrl = endedAt;
        load.ok = true;
        f.browser(tab)->finishLoad(load);
    } else {
        f.browser(tab)->finishLoad();
    }

    const MemberFacts &facts = window.tabs().lookupTab(tab)->memberFacts();
    // Takes any optional number, so it serves the counts and the percentage alike, with a dash for
    // a missing value.
    const auto number = [](const auto &value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    // Asks for emptiness first, so that having read nothing gives "" and not a row of dashes.
    const QString got = facts.isEmpty()
                            ? QString()
                            : QStringList{number(facts.count(MemberFact::FeedbackScore)),
                                          number(facts.percent(MemberFact::PositivePercent)),
                                          facts.text(MemberFact::Country),
                                          number(facts.count(MemberFact::ItemsForSale))}
                                  .join(QLatin1Char('/'));
    QCOMPARE(got, expected);
    // The other tabs read nothing of this page.
    for (int other = 0; other < HomeTab; ++other) {
        if (other != tab)
            QVERIFY(window.tabs().lookupTab(other)->memberFacts().isEmpty());
    }
}

// Facts belong to a member, not to the tab: looking up the same one keeps them, looking up another
// drops them at once.
void TestLookupTab::anotherMembersPageDropsTheFacts()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.menus().optionsPagesToday->trigger();
    const LookupTab *tab = window.tabs().lookupTab(FeedbackTab);

    lookUp(window, FeedbackTab, QStringLiteral("bob"));
    f.browser(FeedbackTab)->setFacts(feedbackHead);
    f.browser(FeedbackTab)->finishLoad();
    // Compared as an optional, so a missing score fails the comparison instead of being
    // dereferenced.
    QCOMPARE(tab->memberFacts().count(MemberFact::FeedbackScore), std::optional<qint64>(2512));

    // The same member again keeps them until the new page tells.
    lookUp(window, FeedbackTab, QStringLiteral("bob"));
    // No load has finished since the second lookup, so this is still the score from the first
    // page.
    QCOMPARE(tab->memberFacts().count(MemberFact::FeedbackScore), std::optional<qint64>(2512));

    // Bob's facts never stand for carol, not even while carol's page loads.
    lookUp(window, FeedbackTab, QStringLiteral("carol"));
    QVERIFY(tab->memberFacts().isEmpty());
    f.browser(FeedbackTab)->setFacts(answers({{"score", "7"}}));
    f.browser(FeedbackTab)->finishLoad();
    // The value comes from carol's own page, which shows that the tab goes on reading facts after
    // it has dropped some.
    QCOMPARE(tab->memberFacts().count(MemberFact::FeedbackScore), std::optional<qint64>(7));
}

QTEST_MAIN(TestLookupTab)
#include "tst_lookuptab.moc"
