/*
 * Runs a main window on fake browsers whose page facts are set by hand, finishes their loads, and
 * reads back both the labels on the member card and the lookups kept in the store. A test usually
 * goes through CardWindow, which ties together a temporary store, the window and a clock that the
 * test can move. Its helpers start a lookup or end one page's load, then wait for the store, which
 * works on its own thread, so the checks that follow see a settled state. Comparisons appear only
 * when a second lookup is made at a later time on that clock. Other tests start from a damaged,
 * read-only or locked store, or lay out a card with no main window at all.
 */
#include "BrowserTab.h"
#include "HistoryFixtures.h"
#include "LookupFlow.h"
#include "MainWindowFixture.h"
#include "MemberCard.h"
#include "MemberCardFeed.h"
#include "MemberHistory.h"
#include "MemberHistoryCommands.h"
#include "MemberHistoryDialog.h"
#include "Sites.h"
#include "WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <climits>

// The member card of a main window on fake browsers, with a real store of lookups.
class TestMemberCard final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the tests. A slot whose name ends in _data fills the
    // table of rows for the test of the same name, which then runs once for each row.
    void initTestCase();
    void cardSaysWhatThePagesSay();
    void classicPagesShowNoCard();
    void cardOutlivesThePagesTheUserGoesOnTo();
    void cardNeverTakesTheFocus();
    void laterLookupShowsWhatChanged();
    void anotherMemberNeverSeesTheFacts();
    void anotherSiteIsALookupOfItsOwn();
    void switchEmptiesTheCard_data();
    void switchEmptiesTheCard();
    void memberThatDoesNotExistGetsNoCard_data();
    void memberThatDoesNotExistGetsNoCard();
    void keepingNoHistory_data();
    void keepingNoHistory();
    void forgettingTheMember();
    void cardMakesRoomAboveThePages();
    void damagedStoreIsToldOnTheFirstCard();
    void readOnlyStoreClaimsNoChange();
    void busyStoreIsToldOnceAndTriedAgain();
    void historyStaysOnALineWithTheFacts_data();
    void historyStaysOnALineWithTheFacts();
};

namespace {
// A pointer to a static member function, so the tests can call answers({...}) as if it were a free
// function.
constexpr auto answers = &FakeWebBrowser::answers;

// Only the score and the negatives vary. The percentage and the joining date stay the same, so two
// lookups made with this page can differ in those two facts alone.
PageFacts feedbackPage(const char *score, const char *negatives12)
{
    return answers({{"score", score},
                    {"positive", "Positive Feedback (last 12 months): 99.5%"},
                    {"negatives12", negatives12},
                    {"since", "Member since: Apr-06-16"}});
}

// Holds the country and nothing else, and feedbackPage has no country, so a test can tell from the
// label which of the two pages was read.
const PageFacts profilePage = answers({{"location", "Location: Canada"}});

// The time of the first lookup in most tests. The dates in the expected texts follow from it:
// "since 14 Dec" is this day, and "since 16 Dec" is monday.addDays(2).
const QDateTime monday(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);

// With no content, no file is made and only the path is returned, so the store starts from
// nothing. With content, the file is closed at the end of the block, before a store can open it.
QString storeIn(const QTemporaryDir &dir, const QByteArray &content = {})
{
    const QString path = dir.filePath(QStringLiteral("MemberHistory.sqlite"));
    if (!content.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    return path;
}

// A window with its store and clock, living as long as one test. The clock given to the feed
// captures this, so an object of this class must stay where it was built.
class CardWindow
{
public:
    explicit CardWindow(const QByteArray &storeContent = {})
        : history(storeIn(dir, storeContent))
    {
        // Given to the fixture before create(), so that the store is there when the window is
        // made.
        f.memberHistory = &history;
        MainWindow &window = f.create();
        // Classic pages feed no card, as classicPagesShowNoCard checks, so the window is put on
        // today's pages before anything is looked up.
        window.menus().optionsPagesToday->trigger();
        // The function reads now each time it is called, so a test moves the time by assigning
        // w.now, with no need to set the clock again.
        part<MemberCardFeed>(window).setClock([this] { return now; });
        // The feedback page comes first; the others wait for it.
        window.tabs().setCurrentIndex(FeedbackTab);
    }

    MainWindow &window() { return f.window(); }
    MemberCard *card() { return window().topBand().memberCard; }
    QLabel *label(const char *name)
    {
        // Searched for afresh on each call, because the card is rebuilt as pages come in and an
        // old pointer may not last. Null means that the card has no such label, which the tests
        // use to check that a fact is not shown.
        return card()->findChild<QLabel *>(QString::fromLatin1(name));
    }
    QString text(const char *name)
    {
        // The accessible name is the plain sentence, while text() carries links, signs and
        // entities such as &nbsp;. A missing label gives an empty string, so a comparison with an
        // expected text fails instead of crashing.
        const QLabel *found = label(name);
        return found ? found->accessibleName() : QString();
    }
    // The store answers on a thread of its own; these wait for its answers, as a user would
    // for the pages.
    void lookUp(const QString &userId)
    {
        // Setting the text does not start a lookup by itself; LookupFlow does, reading the ID from
        // the box.
        window().topBand().userIdBox->setEditText(userId);
        part<LookupFlow>(window()).lookUp();
        settle();
    }
    void answer(int tab, const PageFacts &facts)
    {
        // The facts go in before the load is finished, since the end of the load is the moment
        // when the page is read.
        f.browser(tab)->setFacts(facts);
        f.browser(tab)->finishLoad();
        settle();
    }
    // Brings the store's work and its answers up to date. It blocks until the store has answered,
    // so a test that keeps the store locked must not call it, nor lookUp or answer, until the lock
    // is gone.
    void settle()
    {
        // An answer may ask the store again: a few rounds see those through too.
        for (int round = 0; round < 3; ++round) {
            // The result is thrown away: what counts is that the store has reached this request,
            // and so the ones before it. The answers then arrive as posted events, which
            // sendPostedEvents delivers without running an event loop.
            history.lookups(QString(), QString(), 0).waitForFinished();
            QCoreApplication::sendPostedEvents();
        }
    }
    QList<MemberLookup> kept(const QString &userId, const QString &site = QStringLiteral("Ebay"))
    {
        // result() blocks until the store has answered, and INT_MAX keeps the limit out of the
        // way. The list runs from the oldest to the latest lookup, so last() is the one on screen.
        return history.lookups(site, userId, INT_MAX).result().newest;
    }
    // Must name the same file as storeIn, because tests lock this file or make it read-only while
    // history has it in use.
    QString storePath() const { return dir.filePath(QStringLiteral("MemberHistory.sqlite")); }

    // The order of these members matters. The directory exists before the store opens a file in
    // it, and the store before the window that points to it. Destruction runs the other way round:
    // the window goes first, then the store, then the directory with its files.
    QTemporaryDir dir;
    MemberHistory history;
    MainWindowFixture f;
    QDateTime now = monday;
};
} // namespace

void TestMemberCard::initTestCase()
{
    // Fixes the form of dates and numbers whatever the machine's own locale is: the page's
    // Apr-06-16 is expected as 06/04/2016, day first, and the score as 2,512.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TestMemberCard::cardSaysWhatThePagesSay()
{
    CardWindow w;
    QVERIFY(w.card()->isHidden());
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("2,512", "3"));
    QVERIFY(!w.card()->isHidden());
    QCOMPARE(w.text("cardMember"), QStringLiteral("Member bob"));
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 2,512"));
    QCOMPARE(w.text("cardNegatives"), QStringLiteral("3 negatives in the last 12 months"));
    QCOMPARE(w.text("cardMemberSince"), QStringLiteral("Member since 06/04/2016"));
    // Until the profile page has answered, the country label does not exist at all, rather than
    // standing there empty.
    QVERIFY(!w.label("cardCountry"));

    w.answer(BidderTab, profilePage);
    QCOMPARE(w.text("cardCountry"), QStringLiteral("Country: Canada"));
    // The second page adds its fact to the card and leaves those of the first page in place.
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 2,512"));

    // A fact's link brings the tab it came from to the front.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    // QLabel passes the link's href to linkActivated, so the test takes the href out of the
    // label's text and emits the signal itself in place of a click. The feedback tab is in front
    // here, so the country link has to change the tab for the check to pass.
    const QString countryLink = href.match(w.label("cardCountry")->text()).captured(1);
    Q_EMIT w.label("cardCountry")->linkActivated(countryLink);
    QCOMPARE(w.window().tabs().currentIndex(), int(BidderTab));
    const QString scoreLink = href.match(w.label("cardScore")->text()).captured(1);
    Q_EMIT w.label("cardScore")->linkActivated(scoreLink);
    QCOMPARE(w.window().tabs().currentIndex(), int(FeedbackTab));
}

void TestMemberCard::classicPagesShowNoCard()
{
    // Uses the fixture directly, because CardWindow would switch to today's pages. The facts are
    // the same ones that fill the card in cardSaysWhatThePagesSay, so only the kind of page can
    // keep it hidden.
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.tabs().setCurrentIndex(FeedbackTab);
    f.lookUp({QStringLiteral("bob")});
    for (int tab = 0; tab < HomeTab; ++tab)
        f.browser(tab)->setFacts(feedbackPage("2,512", "3"));
    f.finishAllLoads();
    QVERIFY(window.topBand().memberCard->isHidden());
}

void TestMemberCard::cardOutlivesThePagesTheUserGoesOnTo()
{
    CardWindow w;
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    w.answer(BidderTab, profilePage);
    // From the feedback page to an item, and from the profile to another member's.
    for (const auto &[tab, url] : {std::pair{int(FeedbackTab), "https://www.ebay.com/itm/1234"},
                                   std::pair{int(BidderTab), "https://www.ebay.com/usr/carol"}}) {
        // These loads succeed and carry complete facts, 99 and 9, so only their addresses show
        // that they are not bob's pages. Had either been read, the score would no longer be 10.
        PageLoad load;
        load.requestedUrl = load.finalUrl = QString::fromLatin1(url);
        load.ok = true;
        w.f.browser(tab)->setFacts(feedbackPage("99", "9"));
        w.f.browser(tab)->finishLoad(load);
    }
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 10"));
    QCOMPARE(w.text("cardCountry"), QStringLiteral("Country: Canada"));
    // The lookup in the store is still the single one, with its score of 10: the pages the user
    // went on to neither changed it nor added another.
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 1);
    QCOMPARE(w.kept(QStringLiteral("bob")).at(0).facts.count(MemberFact::FeedbackScore),
             std::optional<qint64>(10));

    // The classic pages of the member say nothing the card shows.
    w.window().menus().optionsPagesClassic->trigger();
    QVERIFY(w.card()->isHidden());
    for (int tab = 0; tab < HomeTab; ++tab)
        w.answer(tab, feedbackPage("10", "1"));
    QVERIFY(w.card()->isHidden());
}

void TestMemberCard::cardNeverTakesTheFocus()
{
    CardWindow w;
    // Keyboard focus needs a window that is really on screen, so the test shows it and waits
    // before sending any key.
    w.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window()));
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("2,512", "3"));
    QVERIFY(!w.card()->isHidden());
    QCOMPARE(w.card()->focusPolicy(), Qt::NoFocus);
    const QList<QLabel *> labels = w.card()->findChildren<QLabel *>();
    // Guards the loop below, which would pass without checking anything if the card had no labels.
    QVERIFY(labels.size() >= 5);
    for (const QLabel *label : labels) {
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // A label whose links can be reached by keyboard would become a stop for the Tab key, so
        // its links must work with the mouse only.
        QVERIFY(!(label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard));
    }
    // Round the whole window with the keyboard: the card is never a stop.
    w.window().topBand().userIdBox->setFocus();
    // The focus widget is asked for anew at each step, since every key press goes to the widget
    // that the last one moved to.
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(focus != w.card() && !w.card()->isAncestorOf(focus),
                 qPrintable(focus->objectName()));
    }
}

void TestMemberCard::laterLookupShowsWhatChanged()
{
    CardWindow w;
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    // The seller page belongs to the lookup already begun, so the store still holds one entry, now
    // with the items for sale as well.
    w.answer(SellerTab, answers({{"count", "4"}}));
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 1);
    QCOMPARE(w.kept(QStringLiteral("bob")).at(0).facts.count(MemberFact::ItemsForSale),
             std::optional<qint64>(4));
    // A first lookup has nothing before it to compare with, so there is no note, not even that
    // nothing changed.
    QVERIFY(!w.label("cardNote"));

    w.now = monday.addDays(2);
    // The ID is typed with a capital this time. Letter case makes no difference to who the member
    // is, and both lookups are later found under "bob".
    w.lookUp(QStringLiteral("Bob"));
    // The same member: the card stays whole while the new pages come.
    QVERIFY(!w.card()->isHidden());
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 10"));
    QCOMPARE(w.text("cardItemsForSale"), QStringLiteral("4 items for sale"));
    w.answer(FeedbackTab, feedbackPage("13", "2"));
    // 13 against Monday's 10 gives +3. For the negatives a rise is bad, so going from 1 to 2
    // counts as worse and names the old value instead of the difference.
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 13, better: +3 since 14 Dec"));
    QCOMPARE(w.text("cardNegatives"),
             QStringLiteral("2 negatives in the last 12 months, worse: from 1"));
    // Said once, and marked by a sign beside its colour.
    QVERIFY2(w.label("cardScore")->text().contains(QStringLiteral("\u25B2&nbsp;+3 since 14 Dec")),
             qPrintable(w.label("cardScore")->text()));
    QVERIFY2(w.label("cardNegatives")->text().contains(QStringLiteral("\u25BC&nbsp;from 1")),
             qPrintable(w.label("cardNegatives")->text()));
    QVERIFY(w.label("cardNegatives")->toolTip().contains(QLatin1String("Worse")));
    // The seller page has not answered in this lookup, so the earlier count stays on the card,
    // without any mark of change.
    QCOMPARE(w.text("cardItemsForSale"), QStringLiteral("4 items for sale"));
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 2);
    // The lookup keeps only what its own pages said.
    QVERIFY(!w.kept(QStringLiteral("bob")).last().facts.has(MemberFact::ItemsForSale));

    // A refresh completes this lookup rather than adding one.
    w.answer(FeedbackTab, feedbackPage("14", "2"));
    const QList<MemberLookup> kept = w.kept(QStringLiteral("bob"));
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.last().facts.count(MemberFact::FeedbackScore), std::optional<qint64>(14));
    QCOMPARE(kept.last().when, monday.addDays(2));
    // The comparison is still with Monday: 14 - 10 gives +4. Comparing with the 13 this same
    // lookup held before the refresh would have given +1.
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 14, better: +4 since 14 Dec"));

    // Nothing changed since: said so in words.
    w.now = monday.addDays(3);
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("14", "2"));
    // The comparison is now with the second lookup, which the refresh left at 14 and 2, so the
    // date is the 16th and not Monday's.
    QCOMPARE(w.text("cardNote"), QStringLiteral("No change since 16 Dec"));
}

void TestMemberCard::anotherMemberNeverSeesTheFacts()
{
    CardWindow w;
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    w.answer(BidderTab, profilePage);
    QCOMPARE(w.text("cardCountry"), QStringLiteral("Country: Canada"));

    // An ID that begins like bob's is another member: bob's facts go at once.
    w.lookUp(QStringLiteral("bobby"));
    QVERIFY(w.card()->isHidden());
    w.answer(FeedbackTab, feedbackPage("7", "0"));
    QCOMPARE(w.text("cardMember"), QStringLiteral("Member bobby"));
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 7"));
    // The Bidder tab still waits with bob's page: its country is not bobby's.
    QVERIFY(!w.label("cardCountry"));
    // bobby's lookup is kept under his own ID and without a country, while bob still has just the
    // one lookup he had before.
    QCOMPARE(w.kept(QStringLiteral("bobby")).size(), 1);
    QVERIFY(!w.kept(QStringLiteral("bobby")).at(0).facts.has(MemberFact::Country));
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 1);
}

void TestMemberCard::anotherSiteIsALookupOfItsOwn()
{
    CardWindow w;
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    // A minute later, so the lookups on the two sites do not share a time.
    w.now = monday.addSecs(60);
    // The menu items are indexed by the site's position, so the key has to be one that Sites
    // knows.
    const auto uk = static_cast<size_t>(Sites::indexByKey(QStringLiteral("UK")));
    // lookUp is not called again: changing the site is enough to look the member up there, and the
    // next feedback page fills a lookup kept under UK.
    w.window().menus().optionsSiteItems[uk]->trigger();
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 1);
    QCOMPARE(w.kept(QStringLiteral("bob"), QStringLiteral("UK")).size(), 1);
    // Nothing to compare with on that site yet.
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 10"));
    QVERIFY(!w.label("cardNote"));
    QCOMPARE(part<MemberCardFeed>(w.window()).siteKey(), QStringLiteral("UK"));
}

void TestMemberCard::switchEmptiesTheCard_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("toClassic");
    // Today's French pages that give no facts of the member must not leave the UK's standing.
    QTest::newRow("to a site whose pages tell nothing") << QStringLiteral("France") << false;
    // Japan has no today's pages: its classic ones never feed the card.
    QTest::newRow("to a site without today's pages") << QStringLiteral("Japan") << false;
    // The site is left empty because this row never reads it: toClassic chooses the other branch.
    QTest::newRow("to the classic pages") << QString() << true;
}

// Fills the card from two pages, switches, and lets the new pages end without facts. The card must
// be empty both before and after those loads.
void TestMemberCard::switchEmptiesTheCard()
{
    QFETCH(QString, site);
    QFETCH(bool, toClassic);

    CardWindow w;
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("4,089", "0"));
    w.answer(BidderTab, profilePage);
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 4,089"));

    if (toClassic) {
        w.window().menus().optionsPagesClassic->trigger();
    } else {
        const auto index = static_cast<size_t>(Sites::indexByKey(site));
        w.window().menus().optionsSiteItems[index]->trigger();
    }
    // Empty at once, before any page of the new target has ended.
    QVERIFY(w.card()->isHidden());
    // The loads end normally but hand over no facts, so anything on the card afterwards would have
    // to come from before the switch.
    for (int tab = 0; tab < HomeTab; ++tab)
        w.f.browser(tab)->setFacts({});
    w.f.finishAllLoads();
    QVERIFY(w.card()->isHidden());
    // The old labels are gone too, not merely out of sight in a hidden card, so showing the card
    // again could not bring them back.
    QVERIFY(!w.label("cardScore"));

    // A new lookup on that site shows nothing of the site left either.
    w.lookUp(QStringLiteral("bob"));
    w.f.finishAllLoads();
    QVERIFY(w.card()->isHidden());
}

void TestMemberCard::memberThatDoesNotExistGetsNoCard_data()
{
    // The tab in front loads first and the others wait for it, so this column decides whether the
    // seller search or one of the member's own pages is heard first.
    QTest::addColumn<int>("front");
    QTest::newRow("seller search answers first") << int(SellerTab);
    QTest::newRow("feedback page answers first") << int(FeedbackTab);
}

// A search that finds nothing says "0 items", which must not pass for a fact about a real member,
// whichever page ends first.
void TestMemberCard::memberThatDoesNotExistGetsNoCard()
{
    QFETCH(int, front);

    CardWindow w;
    w.window().tabs().setCurrentIndex(front);
    w.lookUp(QStringLiteral("nobody_here"));
    PageFacts notFound;
    notFound.insert(QStringLiteral("notFoundText"), QStringLiteral("true"));
    // The seller search finds no items of anyone by that ID; the member's own pages say there
    // is no such member.
    w.f.browser(SellerTab)->setFacts(answers({{"count", "0"}}));
    for (int tab : {int(BidderTab), int(FeedbackTab), int(FeedbackLeftTab)})
        w.f.browser(tab)->setFacts(notFound);
    w.f.finishAllLoads();

    QVERIFY(w.card()->isHidden());
    // Nothing is written to the store either, so a mistyped ID leaves no trace in the history.
    QVERIFY(w.kept(QStringLiteral("nobody_here")).isEmpty());
}

void TestMemberCard::keepingNoHistory_data()
{
    QTest::addColumn<bool>("deleteKept");
    QTest::newRow("keeping what was kept") << false;
    QTest::newRow("deleting what was kept") << true;
}

void TestMemberCard::keepingNoHistory()
{
    // The answer given to the question asked when keeping is turned off. It decides whether bob's
    // earlier lookup remains, and nothing else: in both rows later lookups are not kept.
    QFETCH(bool, deleteKept);
    CardWindow w;
    QAction *keep = w.window().menus().optionsKeepHistory;
    QVERIFY(keep->isChecked());
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    QVERIFY(w.label("cardHistory"));

    QStringList asked;
    // Takes the place of the message box, which would wait for a user. It records each question in
    // asked, so the test can count them, and returns the row's answer.
    part<MemberHistoryCommands>(w.window())
        .setConfirmation([&asked, deleteKept](QWidget *, const QString &question) {
            asked << question;
            return deleteKept;
        });
    keep->trigger();
    QCOMPARE(asked.size(), 1);
    QVERIFY(!w.history.isKeeping());
    QCOMPARE(w.f.settings->read(QStringLiteral("Main"), QStringLiteral("KeepMemberHistory")),
             QStringLiteral("N"));
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), deleteKept ? 0 : 1);
    // The card still shows the facts, compares nothing and offers no history.
    QVERIFY(!w.label("cardHistory"));
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 10"));

    w.now = monday.addDays(1);
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("13", "1"));
    // No "+3" appears, even in the row where the lookup with 10 is still in the store: while
    // keeping is off, the card compares nothing.
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 13"));
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), deleteKept ? 0 : 1);

    // A second window of the run follows the choice.
    std::unique_ptr<MainWindow> other = w.f.createAnother();
    QVERIFY(!other->menus().optionsKeepHistory->isChecked());
    other->menus().optionsKeepHistory->trigger();
    // The choice belongs to the whole run: turning it on in the second window ticks the first
    // window's menu, starts the store keeping again and is written to the settings.
    QVERIFY(keep->isChecked());
    QVERIFY(w.history.isKeeping());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(MemberHistoryCommands::readKeeping(*w.f.settings), true);
}

void TestMemberCard::forgettingTheMember()
{
    CardWindow w;
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    w.now = monday.addDays(1);
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("12", "1"));
    // Added straight to the store, so that there is a second member whom forgetting bob must leave
    // alone. result() waits for the write, and done tells whether it took place.
    QVERIFY(
        w.history.add(QStringLiteral("Ebay"), QStringLiteral("carol"), monday, {}).result().done);

    MemberHistoryCommands &commands = part<MemberHistoryCommands>(w.window());
    Q_EMIT w.label("cardHistory")->linkActivated(QStringLiteral("history"));
    // The dialog need not be there as soon as the link is activated, so the test waits for it.
    QTRY_VERIFY(commands.dialog());
    QVERIFY(commands.dialog()->isVisible());
    // The dialog asks its own question before forgetting; answering yes here keeps a message box
    // from stopping the test.
    commands.dialog()->setConfirmation([](QWidget *, const QString &) { return true; });
    QPushButton *forget =
        commands.dialog()->findChild<QPushButton *>(QStringLiteral("forgetButton"));
    QVERIFY(forget);
    forget->click();
    QVERIFY(w.kept(QStringLiteral("bob")).isEmpty());
    QCOMPARE(w.kept(QStringLiteral("carol")).size(), 1);
    // The facts on screen stay, but the 12 no longer has Monday's 10 to be compared with, so no +2
    // is shown.
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 12"));

    // The lookup on screen is forgotten too: a refresh writes nothing back.
    w.answer(FeedbackTab, feedbackPage("12", "1"));
    QVERIFY(w.kept(QStringLiteral("bob")).isEmpty());
    // The next lookup is kept again, with nothing to compare.
    w.now = monday.addDays(2);
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("12", "1"));
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 1);
    QVERIFY(!w.label("cardNote"));
}

void TestMemberCard::cardMakesRoomAboveThePages()
{
    CardWindow w;
    MainWindow &window = w.window();
    // Wide enough for the card's texts on one line.
    window.resize(1500, window.height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTabWidget *tabSet = window.tabs().widget();
    // Taken while the card is still hidden: the bottom must stay there once the card appears, and
    // the top must come back when it goes.
    const QRect pagesBefore = tabSet->geometry();
    const int windowBottom = pagesBefore.bottom();

    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("2,512", "3"));
    w.answer(BidderTab, profilePage);
    w.answer(SellerTab, answers({{"count", "1,234"}}));
    MemberCard *card = w.card();
    QVERIFY(card->isVisible());
    QVERIFY(card->geometry().top() > window.topBand().userIdBox->geometry().bottom());
    // QRect::bottom() is top + height - 1, so neighbours that just touch still pass: a card with
    // top 40 and height 20 has its bottom at 59, and pages that start at 60 lie below it.
    QVERIFY(tabSet->geometry().top() > card->geometry().bottom());
    // The pages give up the card's room and still end where they did.
    QCOMPARE(tabSet->geometry().bottom(), windowBottom);
    // Every text of the card is whole inside it, at any scale.
    for (const QLabel *label : card->findChildren<QLabel *>()) {
        QVERIFY2(card->rect().contains(label->geometry()), qPrintable(label->objectName()));
        // Being inside the card is not enough, since a squeezed label would cut its text; it must
        // also get the width it asks for.
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
    }
    const QWidget *browser = window.tabs().browser(FeedbackTab)->widget();
    QVERIFY(browser->height() > 0);
    QVERIFY(browser->geometry().bottom() < tabSet->height());

    // A narrow window: the card's texts go onto more lines, the pages down with them.
    const int wide = card->height();
    window.resize(window.minimumWidth(), window.height());
    // The layout follows the resize in its own time, so the test waits for the card's width before
    // it measures heights.
    QTRY_COMPARE(card->width(), window.centralWidget()->width());
    QVERIFY(card->height() > wide);
    QVERIFY(tabSet->geometry().top() > card->geometry().bottom());
    for (const QLabel *label : card->findChildren<QLabel *>())
        QVERIFY2(card->rect().contains(label->geometry()), qPrintable(label->objectName()));

    w.lookUp(QStringLiteral("carol"));
    // Another member's lookup hides the card before any page has answered, and the pages take back
    // the room they gave up.
    QVERIFY(card->isHidden());
    QCOMPARE(tabSet->geometry().top(), pagesBefore.top());
}

void TestMemberCard::damagedStoreIsToldOnTheFirstCard()
{
    // Text where a database should begin, so the store cannot open it as one. The file is written
    // before the history is created, as it would be found at the start of the program.
    CardWindow w(QByteArray("not a database, ") + QByteArray(4096, 'x'));
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    const QString told = w.text("cardNote");
    QVERIFY2(told.contains(QLatin1String("set aside")), qPrintable(told));
    // The new store keeps the lookup.
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 1);
    // The next pages rebuild the card: the note stays as long as the lookup.
    w.answer(BidderTab, profilePage);
    QCOMPARE(w.text("cardNote"), told);
    w.answer(FeedbackTab, feedbackPage("11", "1"));
    QCOMPARE(w.text("cardNote"), told);
    // Told once.
    w.now = monday.addDays(3);
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("11", "1"));
    // The refresh had raised the value kept for the first lookup from 10 to 11, so 11 is no change
    // now; against the 10 it would have been +1.
    QCOMPARE(w.text("cardNote"), QStringLiteral("No change since 14 Dec"));
}

namespace {
// A store that kept a lookup of bob on Monday with what feedbackPage("10", "1") says.
QByteArray storeWithBobsLookup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.sqlite"));
    {
        // The inner block destroys the history before the file is opened below, so the bytes are
        // not read while the store is still at work on them.
        MemberHistory history(path);
        history.add(QStringLiteral("Ebay"), QStringLiteral("bob"), monday,
                    {{MemberFact::FeedbackScore, 10},
                     {MemberFact::PositivePercent, 99.5},
                     {MemberFact::NegativesLast12Months, 1}});
    }
    QFile file(path);
    // If the file cannot be read, the array is empty and storeIn writes no file, so the test would
    // begin with a new store and not with bob's lookup.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void TestMemberCard::readOnlyStoreClaimsNoChange()
{
    CardWindow w(storeWithBobsLookup());
    // Applied after the store has been set up, so the first write of the coming lookup meets the
    // read-only file.
    const ReadOnlyFile readOnly(w.storePath());
    // Some users, such as root, can write a file whatever its permissions say. The test would
    // prove nothing there, so it is skipped.
    if (!readOnly.isReadOnly())
        QSKIP("This machine gives no way to make a file read-only for this user.");
    w.now = monday.addDays(2);
    w.lookUp(QStringLiteral("bob"));
    // What the pages say is shown at once, the same as last time.
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    // The score equals Monday's 10, but the card does not claim "No change": the note tells of the
    // store's problem instead.
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 10"));
    const QString told = w.text("cardNote");
    QVERIFY2(told.contains(QLatin1String("read-only")), qPrintable(told));
    w.answer(BidderTab, profilePage);
    QCOMPARE(w.text("cardNote"), told);

    // Told already: the next lookup says only that it is not kept.
    w.now = monday.addDays(3);
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("10", "1"));
    QCOMPARE(w.text("cardNote"), QStringLiteral("This lookup is not kept in the history."));
    // Only Monday's lookup is there: neither of the two made since could be written.
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 1);

    // Nor can the member be forgotten: said so, never passed over.
    MemberHistoryCommands &commands = part<MemberHistoryCommands>(w.window());
    Q_EMIT w.label("cardHistory")->linkActivated(QStringLiteral("history"));
    QTRY_VERIFY(commands.dialog());
    commands.dialog()->setConfirmation([](QWidget *, const QString &) { return true; });
    commands.dialog()->findChild<QPushButton *>(QStringLiteral("forgetButton"))->click();
    QMessageBox *box = nullptr;
    // The condition is tried again until the box turns up, and each try assigns box. The extra
    // parentheses mark the assignment as intended and keep it one argument of the macro.
    QTRY_VERIFY((box = w.window().findChild<QMessageBox *>(QStringLiteral("historyProblemBox"))));
    QVERIFY2(box->text().contains(QLatin1String("read-only")), qPrintable(box->text()));
    QCOMPARE(w.kept(QStringLiteral("bob")).size(), 1);
}

void TestMemberCard::busyStoreIsToldOnceAndTriedAgain()
{
    CardWindow w(storeWithBobsLookup());
    LockingWriter other(w.storePath(), LockingWriter::Kind::Connection);
    // The other writer adds a lookup of carol and holds the file until commit(), so the store can
    // write nothing in between.
    QVERIFY2(other.lock(QStringLiteral("carol")), qPrintable(other.errorString()));
    w.now = monday.addDays(2);
    // These are the steps of CardWindow::lookUp without its settle(), which would wait for the
    // store while the file is still locked.
    w.window().topBand().userIdBox->setEditText(QStringLiteral("bob"));
    part<LookupFlow>(w.window()).lookUp();
    // The card shows the page at once, while the store still waits for the file.
    w.f.browser(FeedbackTab)->setFacts(feedbackPage("12", "1"));
    w.f.browser(FeedbackTab)->finishLoad();
    QCOMPARE(w.text("cardScore"), QStringLiteral("Feedback score 12"));
    // The store has to give up waiting for the file before it can report the problem, so this
    // check is given longer than the usual five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        w.text("cardNote").contains(QLatin1String("in use by another program")), 10000);
    const QString told = w.text("cardNote");

    // Once the other program is done, the next page read is kept; the note stays with the
    // lookup it was told in, and nothing was set aside.
    QVERIFY2(other.commit(), qPrintable(other.errorString()));
    // Reading another page makes the store try again, now with everything the lookup knows: the
    // score of 12 that could not be written before, and the country from this page.
    w.answer(BidderTab, profilePage);
    QCOMPARE(w.text("cardNote"), told);
    const QList<MemberLookup> bob = w.kept(QStringLiteral("bob"));
    QCOMPARE(bob.size(), 2);
    QCOMPARE(bob.last().facts.count(MemberFact::FeedbackScore), std::optional<qint64>(12));
    QCOMPARE(bob.last().facts.text(MemberFact::Country), QStringLiteral("Canada"));
    QCOMPARE(w.kept(QStringLiteral("carol")).size(), 1);
    w.now = monday.addDays(3);
    w.lookUp(QStringLiteral("bob"));
    w.answer(FeedbackTab, feedbackPage("12", "1"));
    w.answer(BidderTab, profilePage);
    // The retried lookup was kept with its own day, the 16th, so the one on the 17th is compared
    // with it and not with Monday's.
    QCOMPARE(w.text("cardNote"), QStringLiteral("No change since 16 Dec"));
}

void TestMemberCard::historyStaysOnALineWithTheFacts_data()
{
    QTest::addColumn<QString>("note");
    QTest::newRow("facts only") << QString();
    QTest::newRow("a short note") << QStringLiteral("No change since 14 Dec");
    QTest::newRow("a long note that wraps")
        << QStringLiteral("The history of lookups was damaged. It was set aside as "
                          "/home/user/.local/share/Lookwell Pro/MemberHistory.sqlite.damaged-"
                          "20261214-093000, and a new one was begun.");
}

void TestMemberCard::historyStaysOnALineWithTheFacts()
{
    QFETCH(QString, note);
    const MemberFacts facts = {{MemberFact::FeedbackScore, 2512},
                               {MemberFact::PositivePercent, 99.5},
                               {MemberFact::NegativesLast12Months, 3},
                               {MemberFact::MemberSince, QDate(2016, 4, 6)},
                               {MemberFact::Country, QStringLiteral("Canada")}};
    QWidget window;
    // Declared after its parent, so it is destroyed first and takes itself off the parent's list
    // of children. The other way round, the parent would delete an object on the stack.
    MemberCard card(&window);
    card.showMember(QStringLiteral("bob"),
                    MemberCardText::items({{MemberFactRules::Page::FeedbackProfile, 0, facts}}, {}),
                    note, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QLabel *history = card.findChild<QLabel *>(QStringLiteral("cardHistory"));
    QVERIFY(history);
    const int narrowest = card.minimumSizeHint().width();
    // Makes sure that the loop below passes through widths at which the texts have to wrap.
    QVERIFY(narrowest < card.sizeHint().width());
    // Goes from the narrowest width to 20 pixels beyond the preferred one in steps of 3, each time
    // with the height the card itself asks for, so every place where a line breaks is approached
    // closely.
    for (int width = narrowest; width <= card.sizeHint().width() + 20; width += 3) {
        card.setGeometry(0, 0, width, card.heightForWidth(width));
        const QString at = QStringLiteral("at width %1").arg(width);
        QVERIFY2(card.rect().contains(history->geometry()), qPrintable(at));
        // Some other text shares its line.
        bool shared = false;
        for (const QLabel *label : card.findChildren<QLabel *>()) {
            // Two labels share a line when their vertical spans overlap. With the history at 30 to
            // 49, a label at 32 to 47 overlaps, as 32 < 49 and 30 < 47. One on the line above, at
            // 5 to 24, does not, as 30 < 24 is false.
            if (label != history && label->geometry().top() < history->geometry().bottom() &&
                history->geometry().top() < label->geometry().bottom())
                shared = true;
        }
        QVERIFY2(shared, qPrintable(at));
    }
}

// Provides main() and the application object. The test class is declared in a .cpp file, so the
// moc output for its Q_OBJECT has to be included here at the end.
QTEST_MAIN(TestMemberCard)
#include "tst_membercard.moc"
