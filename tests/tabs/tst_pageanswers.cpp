/*
 * Loads canned pages from a local server into a real web engine, reads facts out of them and
 * checks what the rules make of those facts. A test first gives the server an answer for a path,
 * then calls load, which navigates and waits for the page's end, and then read, which waits for
 * the facts of the page on screen. One part compares the raw facts, another the member facts drawn
 * from them, and the last the outcome classified from the load and the facts together. One server,
 * window and browser serve the whole run, so answers have to be set before the load that needs
 * them.
 */
#include "CannedPageServer.h"
#include "MemberFactRules.h"
#include "PageOutcome.h"
#include "WebEngineBrowser.h"

#include <memory>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// Lets a QVariant carry PageOutcome, which is how the outcome column passes its values from a data
// row to QFETCH. The macro has to stand outside namespaces and classes.
Q_DECLARE_METATYPE(PageOutcome)

// Facts read from real pages in the engine, and the rules that read the marketplace's answers
// through them. The pages are written from what the live sites were seen to answer (see
// docs/marketplace-pages.md), small, with the marks that matter.
class TestPageAnswers final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order declared: initTestCase once before the tests,
    // cleanupTestCase once after them. A slot ending in _data fills the table for its namesake,
    // which then runs once per row.
    void initTestCase();
    void cleanupTestCase();
    void readsFactsOutOfThePagesReach_data();
    void readsFactsOutOfThePagesReach();
    void answersOnlyForThePageOnScreen();
    void readsMemberFactsFromTodaysPages_data();
    void readsMemberFactsFromTodaysPages();
    void tellsWhatTheMarketplaceAnswered_data();
    void tellsWhatTheMarketplaceAnswered();

private:
    // Loads path and waits for its end; false when it never ended.
    bool load(const QByteArray &path, PageLoad *ended);
    // Reads facts from the page on screen; false when no answer came.
    bool read(const QList<PageFact> &facts, PageFacts *answer);

    // A member, so it outlives the browser, which cleanupTestCase deletes while the server and the
    // window still exist.
    CannedPageServer m_server;
    QWidget m_window;
    WebEngineBrowser *m_browser = nullptr;
    // Pages numbered so far, shared by the two tests that make up their paths. In a full run the
    // nine reader rows take 1 to 9, so the first member row gets /member/10.
    int m_pages = 0;
};

namespace {
// Milliseconds allowed for one wait. The waits end as soon as their signal or answer comes, so a
// generous value costs time only when a test is about to fail.
constexpr int patience = 30000;

// Title, head and body are pasted in as they stand, so callers pass finished markup. The charset
// line matters: the bodies hold raw UTF-8 bytes, such as \xc3\xbc, that would otherwise be open to
// being read in another encoding.
QByteArray page(const QByteArray &title, const QByteArray &body, const QByteArray &head = {})
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title>" +
           head + "</head><body>" + body + "</body></html>";
}

// Leaves the headers at their defaults; the status is free, so that the same body can be served as
// 200 in one row and as 403 in another.
CannedPageServer::Answer answer(int status, const QByteArray &body)
{
    CannedPageServer::Answer a;
    a.status = status;
    a.body = body;
    return a;
}

// The rows pass a location without a host. The browser resolves it against the address it asked,
// so the redirect stays on the canned server and needs an answer set for its target too.
CannedPageServer::Answer redirect(int status, const QByteArray &location)
{
    CannedPageServer::Answer a;
    a.status = status;
    a.headers.append({"Location", location});
    return a;
}

// The questions asked by the reader tests. The same list is walked again to collect the answers by
// name, so a fact added here is both asked and compared without further changes.
const QList<PageFact> &readerFacts()
{
    // The odd spacing and case in the phrases is deliberate: the rows expect matches whatever the
    // spaces and capitals. "div[[[" is no valid selector; it must give no fact and must not stop
    // the questions after it, which is why "since" comes last.
    static const QList<PageFact> facts = {
        PageFact::phrase(QStringLiteral("greeting"), {QStringLiteral("Hello   World")}),
        PageFact::element(QStringLiteral("marker"), QStringLiteral("#marker")),
        PageFact::text(QStringLiteral("heading"), QStringLiteral("h1")),
        PageFact::attribute(QStringLiteral("canonical"), QStringLiteral("link[rel=canonical]"),
                            QStringLiteral("href")),
        PageFact::element(QStringLiteral("broken"), QStringLiteral("div[[[")),
        PageFact::textStartingWith(QStringLiteral("since"), QStringLiteral("li"),
                                   {QStringLiteral("Member   SINCE")}),
    };
    return facts;
}

// Carries two marks, the attention icon and the sentence. Rows further down use them apart: the
// icon beside unknown words still counts as asked.
const QByteArray notFoundEnglish = "<div class=\"notice\"><svg class=\"icon "
                                   "icon--attention-filled-small\" aria-hidden=\"true\"></svg>"
                                   "<p>The User ID you entered was not found. Please check the "
                                   "User ID and try again.</p></div>";
// The literal is broken right after \xbc because a hex escape takes in as many hex digits as
// follow, and the "fe" of the next letters would be read as part of it.
const QByteArray notFoundGerman =
    "<div class=\"notice\"><svg class=\"icon icon--attention-filled-small\"></svg>"
    "<p>Der eingegebene Nutzername wurde nicht gefunden. Bitte pr\xc3\xbc"
    "fen Sie den Nutzernamen und versuchen Sie es erneut.</p></div>";
// Only a body: the rows wrap it in different titles, statuses and addresses and expect the same
// outcome each time.
const QByteArray rateWall = "<h1>SORRY</h1><p>Something went wrong on our end</p>"
                            "<p>Reference ID: 4f2a9c0e1b</p><p>Please go back and try again.</p>";
// A whole page, title included. It has a reference ID just as the rate wall does, yet its row
// expects BrowserCheck, so that mark alone must not settle the outcome.
const QByteArray challengeGerman =
    page("Bitte entschuldigen Sie die St\xc3\xb6rung...",
         "<p>Checking your browser before you access eBay.</p><p>Reference ID: 77ab01</p>");
} // namespace

// If the server does not start, Qt Test skips the tests and goes on to cleanupTestCase. m_browser
// is still null then, and deleting null does nothing.
void TestPageAnswers::initTestCase()
{
    QVERIFY(m_server.start());
    m_window.resize(640, 480);
    m_browser = new WebEngineBrowser(&m_window);
    m_browser->widget()->resize(640, 480);
    m_window.show();
}

void TestPageAnswers::cleanupTestCase()
{
    // Deleted by hand while the window it was created with is still there, instead of being left
    // to the end of the test object.
    delete m_browser;
    m_browser = nullptr;
}

// The server must already have an answer for path. On false, ended is left as it was, so callers
// check the result before they use it.
bool TestPageAnswers::load(const QByteArray &path, PageLoad *ended)
{
    // Connected before navigate, so that the end of this load cannot pass unnoticed. The spy lives
    // for this one call and therefore holds no loads of earlier pages.
    QSignalSpy loaded(m_browser, &WebBrowser::pageLoaded);
    m_browser->navigate(m_server.address(path));
    // Waiting runs the event loop, which the load depends on, and returns with the first
    // pageLoaded signal.
    if (!loaded.wait(patience))
        return false;
    *ended = loaded.last().at(0).value<PageLoad>();
    return true;
}

// Turns the callback of readFacts into a plain call by running the event loop until the answer has
// come or patience has run out.
bool TestPageAnswers::read(const QList<PageFact> &facts, PageFacts *answer)
{
    bool answered = false;
    // The callback writes to locals by reference. After a timeout this receiver is destroyed on
    // return, before answered is, and a late answer to a receiver that is gone is dropped, so it
    // cannot write to variables that no longer exist.
    QObject receiver;
    m_browser->readFacts(facts, &receiver, [&](const PageFacts &read) {
        *answer = read;
        answered = true;
    });
    return QTest::qWaitFor([&] { return answered; }, patience);
}

void TestPageAnswers::readsFactsOutOfThePagesReach_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QStringList>("expected"); // "name=value", in the order of readerFacts

    // The phrase asked for is "Hello   World". The match has to ignore case, treat runs of spaces
    // as one and carry on from the paragraph into the bold element.
    QTest::newRow("phrase across elements, lines and case")
        << page("t", "<p>hello <b>WORLD</b>\n</p>") << QStringList{QStringLiteral("greeting=true")};
    // With scripting on, the engine keeps the content of noscript as plain text in the tree, so a
    // reader that took in all text would find the phrase in each of these three places.
    QTest::newRow("words in scripts and styles are not the page's text")
        << page("t", "<script>var text = 'hello world';</script><style>/* hello world */</style>"
                     "<noscript>hello world</noscript>")
        << QStringList();
    // The line break counts as a space too, so the first heading becomes "A title here". The
    // marker has no text at all and still gives "true", since for an element only its presence is
    // asked.
    QTest::newRow("text of the first match, spaces run together")
        << page("t", "<h1>  A   title\n here </h1><h1>second</h1><div id=\"marker\"></div>")
        << QStringList{QStringLiteral("marker=true"), QStringLiteral("heading=A title here")};
    // Shows the cut only while PageFacts::MaxTextLength is below the 500 characters served.
    QTest::newRow("long text cut short")
        << page("t", "<h1>" + QByteArray(500, 'x') + "</h1>")
        << QStringList{QStringLiteral("heading=") + QString(PageFacts::MaxTextLength, 'x')};
    QTest::newRow("attribute present, empty and absent")
        << page("t", "", "<link rel=\"canonical\" href=\"https://www.ebay.de/usr/bob\">")
        << QStringList{QStringLiteral("canonical=https://www.ebay.de/usr/bob")};
    // An attribute that is there without content is still a fact: the expected entry has its name
    // and equals sign with nothing after them.
    QTest::newRow("attribute empty") << page("t", "", "<link rel=\"canonical\" href=\"\">")
                                     << QStringList{QStringLiteral("canonical=")};
    // The link matches the selector but has no href, so there is no fact at all. Code that reads
    // facts can tell this from the row above through has.
    QTest::newRow("attribute absent") << page("t", "", "<link rel=\"canonical\">") << QStringList();
    // The second item contains the phrase but begins with "A", so it is passed over. The third
    // begins with it once spaces and case are evened out and wins over the fourth, which also
    // fits.
    QTest::newRow("text of the first match that begins with the phrase")
        << page("t",
                "<ul><li>Positive</li><li>A member since 2004</li>"
                "<li><span>Member</span>  since: Apr-06-16</li><li>Member since: later</li></ul>")
        << QStringList{QStringLiteral("since=Member since: Apr-06-16")};
    // The page's script has run by the time the facts are read. A reader that used the page's own
    // functions would miss the marker or report "forged" as the heading; the expected facts are
    // those of the page without the script.
    QTest::newRow("the page's scripts replace the tools the reader uses")
        << page("t", "<script>document.querySelector = function () { return null; };"
                     "document.createTreeWalker = null; Array.prototype.forEach = function () {};"
                     "Array.prototype.some = function () { return false; };"
                     "String.prototype.indexOf = function () { return -1; };"
                     "String.prototype.slice = function () { return 'forged'; };</script>"
                     "<div id=\"marker\"></div><h1>Real</h1><p>Hello world</p>")
        << QStringList{QStringLiteral("greeting=true"), QStringLiteral("marker=true"),
                       QStringLiteral("heading=Real")};
}

void TestPageAnswers::readsFactsOutOfThePagesReach()
{
    QFETCH(QByteArray, html);
    QFETCH(QStringList, expected);

    // A path of its own for each row, so that a page left over from an earlier row cannot pass for
    // this one.
    const QByteArray path = "/reader/" + QByteArray::number(++m_pages);
    m_server.setAnswer(path, answer(200, html));
    PageLoad ended;
    QVERIFY(load(path, &ended));
    PageFacts facts;
    QVERIFY(read(readerFacts(), &facts));
    QStringList got;
    // has decides whether an entry is made, not the value, because a fact may be present with
    // nothing in it.
    for (const PageFact &fact : readerFacts()) {
        if (facts.has(fact.name))
            got << fact.name + QLatin1Char('=') + facts.value(fact.name);
    }
    // Both sides are sorted, so the order of a row's entries does not matter: marker and heading
    // compare as heading, then marker.
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);
}

void TestPageAnswers::answersOnlyForThePageOnScreen()
{
    // The marker stands only on the first page, which lets the last check tell which of the two
    // pages was read.
    m_server.setAnswer("/first", answer(200, page("first", "<div id=\"marker\"></div>")));
    m_server.setAnswer("/second", answer(200, page("second", "<p>second</p>")));
    PageLoad ended;
    QVERIFY(load("/first", &ended));

    // Asked of the first page, which is left before the answer comes.
    bool answered = false;
    // Stays alive to the end of the test, so that the silence checked below comes from the change
    // of page and not from a missing receiver.
    QObject receiver;
    m_browser->readFacts(readerFacts(), &receiver, [&](const PageFacts &) { answered = true; });
    QVERIFY(load("/second", &ended));
    // A late answer would arrive through the event loop, so the loop runs a little longer before
    // the silence is believed.
    QTest::qWait(200);
    QVERIFY(!answered);

    // A receiver gone by the time of the answer hears nothing, and nothing breaks.
    auto gone = std::make_unique<QObject>();
    m_browser->readFacts(readerFacts(), gone.get(), [&](const PageFacts &) { answered = true; });
    // Destroyed before the event loop gets another turn, so the answer finds its receiver already
    // gone.
    gone.reset();
    PageFacts facts;
    // A second read of the same page with a living receiver. It shows that reading still works
    // after the dropped one, and its wait gives the dropped one the chance to call back wrongly.
    QVERIFY(read(readerFacts(), &facts));
    QVERIFY(!answered);
    QVERIFY(!facts.has(QStringLiteral("marker")));
}

namespace {
// Written from the structure of today's marketplace pages described in
// docs/marketplace-pages.md, with numbers and labels of our own.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Builds the page with the parts that vary between languages left open. negatives must be three
// whole cells, for the columns 1, 6 and 12. Numbers that must not be taken for facts stand close
// by: the "100%" beside the share, the other rating rows, and the 8 in the second table.
QByteArray feedbackProfile(const QByteArray &score, const QByteArray &share,
                           const QByteArray &since, const QByteArray &topRated,
                           const QByteArray &negatives)
{
    return page("Feedback profile",
                "<section class=\"userDetails\"><ul><li><div class=\"userTopLine\">"
                "<a href=\"/usr/bob99\">bob99</a>&nbsp;(<p>" +
                    score +
                    "</p><span class=\"starIcon\"></span><p>)&nbsp;</p></div></li>"
                    "<li><div class=\"positiveFeedbackText\"><span>" +
                    share +
                    "</span><span class=\"bubble-help\">100%</span></div></li>"
                    "<li><span>" +
                    since + "</span></li><li>" + topRated +
                    "</li></ul></section>"
                    "<table><thead><tr><th></th><th><span>1</span></th><th><span>6</span></th>"
                    "<th><span>12</span></th></tr></thead><tbody>"
                    "<tr><th>+</th><td><button type=\"button\">1545</button></td>"
                    "<td><button>2,569</button></td><td><button>4,001</button></td></tr>"
                    "<tr><th>o</th><td><button>2</button></td><td><button>5</button></td>"
                    "<td><button>9</button></td></tr><tr><th>-</th>" +
                    negatives +
                    "</tr></tbody></table>"
                    "<table><tbody><tr data-feedback-id=\"1\"><td><button>8</button></td></tr>"
                    "</tbody></table>");
}
} // namespace

void TestPageAnswers::readsMemberFactsFromTodaysPages_data()
{
    QTest::addColumn<QByteArray>("html");
    // The page kind travels as an int, so the enum needs no registration as a metatype; the test
    // casts it back.
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("expected"); // the facts read, in a fixed order

    // "2,512" loses its separator, and the share is 99.5, not the 12 of "last 12 months". A dash
    // in the first negatives cell counts as 0 and the middle cell is skipped, giving 0/3.
    // "Apr-06-16" is month, day, year, and what follows "in" is the country.
    QTest::newRow("feedback profile")
        << feedbackProfile("2,512", "Positive Feedback (last 12 months): 99.5%",
                           "Member since: Apr-06-16 in United States",
                           "<span>Top-rated seller:</span>One of the most reputable sellers.",
                           "<td><button>-</button></td><td><button>1</button></td>"
                           "<td><button>3</button></td>")
        << int(MemberFactRules::Page::FeedbackProfile)
        << strings({"score 2512", "positive 99.5", "negatives 0/3", "since 2016-04-06",
                    "country United States", "top-rated"});
    // Labels in another language are not known: the numbers come by the page's structure.
    QTest::newRow("feedback profile in another language")
        << feedbackProfile("23.560", "Positive Bewertungen (letzte 12 Monate): 99,1 %",
                           "Mitglied seit: 06.04.16 in Deutschland",
                           "<span>Verk\xc3\xa4ufer mit Top-Bewertung</span>",
                           "<td><button>2</button></td><td><button>4</button></td>"
                           "<td><button>1.204</button></td>")
        << int(MemberFactRules::Page::FeedbackProfile)
        << strings({"score 23560", "positive 99.1", "negatives 2/1204"});
    // Without the table there is no negatives entry at all: not found is kept apart from a count
    // of 0.
    QTest::newRow("feedback profile without the ratings table")
        << page("Feedback profile",
                "<section class=\"userDetails\"><ul><li>"
                "<div class=\"userTopLine\"><p>12</p></div></li></ul></section>")
        << int(MemberFactRules::Page::FeedbackProfile) << strings({"score 12"});
    // "99.8%" and "48K" sit in spans of the same classes, so only the feedback link around the
    // first tells them apart. The date comes in another form than on the feedback profile and ends
    // in the same one, 2009-01-12.
    QTest::newRow("profile")
        << page("Profile",
                "<div class=\"str-seller-card__store-stats-content\"><div>"
                "<a class=\"str-seller-card__feedback-link\" href=\"#\">"
                "<span class=\"str-text-span BOLD\">99.8%</span> positive feedback</a></div>"
                "<div><span class=\"str-text-span BOLD\">48K</span> items sold</div></div>"
                "<section class=\"str-about-description__seller-info\">"
                "<span><span class=\"SECONDARY\">Location:</span>"
                "<span class=\"BOLD\">Spain</span></span>"
                "<span><span class=\"SECONDARY\">Member since:</span>"
                "<span class=\"BOLD\">Jan 12, 2009</span></span></section>")
        << int(MemberFactRules::Page::Profile)
        << strings({"positive 99.8", "since 2009-01-12", "country Spain"});
    // The count is the first bold span; the second holds the member's name. The plus sign after
    // "10,000" is not carried into the fact.
    QTest::newRow("seller's items")
        << page("Items", "<h1 class=\"srp-controls__count-heading\"><span class=\"BOLD\">"
                         "10,000</span>+ results for <span class=\"BOLD\">bob99</span></h1>")
        << int(MemberFactRules::Page::SellerItems) << strings({"items 10000"});
    // "12 items" looks like a count but does not stand in the results heading, so it must not be
    // read as one.
    QTest::newRow("a page of another kind: nothing read")
        << page("Sign in", "<h1>Sign in</h1><p>12 items</p>")
        << int(MemberFactRules::Page::SellerItems) << QStringList();
}

void TestPageAnswers::readsMemberFactsFromTodaysPages()
{
    QFETCH(QByteArray, html);
    QFETCH(int, page);
    QFETCH(QStringList, expected);

    // The same kind has to go to questions and to read, since the second interprets the answers to
    // the first.
    const auto kind = static_cast<MemberFactRules::Page>(page);
    const QByteArray path = "/member/" + QByteArray::number(++m_pages);
    m_server.setAnswer(path, answer(200, html));
    PageLoad ended;
    QVERIFY(load(path, &ended));
    PageFacts answers;
    QVERIFY(read(MemberFactRules::questions(kind), &answers));
    const MemberFacts facts = MemberFactRules::read(kind, answers);

    // The entries are added in the order of the checks below and compared unsorted, so a row has
    // to list its facts in this order, whatever their order on the page.
    QStringList got;
    using Fact = MemberFact;
    // has is asked first because the count is then dereferenced without a further check.
    if (facts.has(Fact::FeedbackScore))
        got << QStringLiteral("score %1").arg(*facts.count(Fact::FeedbackScore));
    if (facts.has(Fact::PositivePercent))
        got << QStringLiteral("positive %1").arg(*facts.percent(Fact::PositivePercent));
    // Either count is enough for an entry; a missing one shows as -1, which cannot be confused
    // with a real 0.
    if (facts.has(Fact::NegativesLastMonth) || facts.has(Fact::NegativesLast12Months)) {
        got << QStringLiteral("negatives %1/%2")
                   .arg(facts.count(Fact::NegativesLastMonth).value_or(-1))
                   .arg(facts.count(Fact::NegativesLast12Months).value_or(-1));
    }
    if (facts.has(Fact::MemberSince))
        got << QStringLiteral("since ") + facts.text(Fact::MemberSince);
    if (facts.has(Fact::Country))
        got << QStringLiteral("country ") + facts.text(Fact::Country);
    if (facts.has(Fact::ItemsForSale))
        got << QStringLiteral("items %1").arg(*facts.count(Fact::ItemsForSale));
    if (facts.flag(Fact::TopRatedSeller))
        got << QStringLiteral("top-rated");
    QCOMPARE(got, expected);
}

void TestPageAnswers::tellsWhatTheMarketplaceAnswered_data()
{
    QTest::addColumn<QByteArray>("path");
    // Each answer on the way: the path asked, then where redirects led.
    QTest::addColumn<QList<QPair<QByteArray, CannedPageServer::Answer>>>("answers");
    QTest::addColumn<PageOutcome>("outcome");

    using Answers = QList<QPair<QByteArray, CannedPageServer::Answer>>;
    // Used both as the redirect's target and as the path of the answer it leads to, so the two
    // cannot drift apart. The query belongs to the path the server is given.
    const QByteArray challenge = "/splashui/challenge?ap=1&appName=orch&ru=%2Fusr%2Fbob";

    QTest::newRow("unknown member, English")
        << QByteArray("/usr/nobody")
        << Answers{{"/usr/nobody", answer(200, page("eBay", notFoundEnglish))}}
        << PageOutcome::MemberNotFound;
    QTest::newRow("unknown member, German")
        << QByteArray("/usr/niemand")
        << Answers{{"/usr/niemand", answer(200, page("eBay", notFoundGerman))}}
        << PageOutcome::MemberNotFound;
    // No icon here, unlike in the two rows above: the sentence alone has to be enough.
    QTest::newRow("unknown member in the browser's language")
        << QByteArray("/usr/nikto")
        << Answers{{"/usr/nikto",
                    answer(200, page("eBay", "<p>\xd0\x92\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb5\xd0"
                                             "\xbd\xd0\xbd\xd1\x8b\xd0\xb9 \xd0\xbb\xd0\xbe"
                                             "\xd0\xb3\xd0\xb8\xd0\xbd \xd0\xbd\xd0\xb5 \xd0"
                                             "\xb1\xd1\x8b\xd0\xbb \xd0\xbd\xd0\xb0\xd0\xb9"
                                             "\xd0\xb4\xd0\xb5\xd0\xbd.</p>"))}}
        << PageOutcome::MemberNotFound;
    // The counterpart: the icon is there but the words say nothing known, and a page is not called
    // a missing member on the icon alone.
    QTest::newRow("words not known count as asked")
        << QByteArray("/usr/nessuno")
        << Answers{{"/usr/nessuno",
                    answer(200, page("eBay", "<svg class=\"icon icon--attention-filled-small\">"
                                             "</svg><p>...</p>"))}}
        << PageOutcome::AsAsked;
    // Has the icon and the English sentence, but the sentence is inside a script's data, which is
    // not text of the page. The member exists, so a match there would be a false alarm.
    QTest::newRow("a member's profile, the not-found words in its scripts")
        << QByteArray("/usr/bob")
        << Answers{{"/usr/bob",
                    answer(200, page("bob on eBay",
                                     "<svg class=\"icon icon--attention-filled-small\"></svg>"
                                     "<p>Away until Monday</p><script type=\"application/json\">"
                                     "{\"error\": \"The User ID you entered was not found\"}"
                                     "</script>",
                                     "<link rel=\"canonical\" href=\"https://www.ebay.com/usr/"
                                     "bob\">"))}}
        << PageOutcome::AsAsked;
    // The text speaks of a loading problem and not of a member, yet for a feedback page this error
    // means the member was not found.
    QTest::newRow("unknown member's feedback")
        << QByteArray("/fdbk/feedback_profile/nobody")
        << Answers{{"/fdbk/feedback_profile/nobody",
                    answer(200, page("Feedback Profile",
                                     "<div class=\"feedback-detail-error\"><p>Oops. There seems "
                                     "to be a problem loading the page.</p></div>"))}}
        << PageOutcome::MemberNotFound;
    QTest::newRow("a suspended member's feedback")
        << QByteArray("/fdbk/feedback_profile/gone")
        << Answers{{"/fdbk/feedback_profile/gone",
                    answer(200, page("Feedback Profile", "<p>No longer a registered user.</p>"))}}
        << PageOutcome::MemberNotFound;
    // Has the same title and the same kind of address as the two rows above, so neither of those
    // can be what marks a member as missing.
    QTest::newRow("a member's feedback")
        << QByteArray("/fdbk/feedback_profile/bob")
        << Answers{{"/fdbk/feedback_profile/bob",
                    answer(200, page("Feedback Profile", "<table><tr><td>Positive</td><td>12</td>"
                                                         "</tr></table>"))}}
        << PageOutcome::AsAsked;
    // The reader must find the sentence although the page has overwritten functions and constants
    // commonly used to walk its tree.
    QTest::newRow("the page's own script hides nothing from the reader")
        << QByteArray("/usr/hidden")
        << Answers{{"/usr/hidden", answer(200, page("eBay", "<script>document.querySelector = null;"
                                                            "NodeFilter = null;</script>" +
                                                                notFoundEnglish))}}
        << PageOutcome::MemberNotFound;

    QTest::newRow("rate wall") << QByteArray("/sch/i.html?_ssn=bob")
                               << Answers{{"/sch/i.html?_ssn=bob",
                                           answer(403, page("Error Page | eBay", rateWall))}}
                               << PageOutcome::TurnedAway;
    // Differs from the row above in title and address only; the words of the wall still decide.
    QTest::newRow("rate wall under another title")
        << QByteArray("/usr/bob2") << Answers{{"/usr/bob2", answer(403, page("eBay", rateWall))}}
        << PageOutcome::TurnedAway;
    // The redirect ends at the address of the browser check, but what is shown there is the rate
    // wall. The content goes before the address.
    QTest::newRow("rate wall under the check's address")
        << QByteArray("/usr/bob3")
        << Answers{{"/usr/bob3", redirect(307, challenge)},
                   {challenge, answer(200, page("Error Page | eBay", rateWall))}}
        << PageOutcome::TurnedAway;
    // The same redirect and address as in the row above, this time with the check's own page, so
    // the outcome changes with the content.
    QTest::newRow("browser check, German") << QByteArray("/usr/bob4")
                                           << Answers{{"/usr/bob4", redirect(307, challenge)},
                                                      {challenge, answer(200, challengeGerman)}}
                                           << PageOutcome::BrowserCheck;
    QTest::newRow("captcha")
        << QByteArray("/fdbk/feedback_profile/bob5")
        << Answers{{"/fdbk/feedback_profile/bob5", redirect(302, "/splashui/captcha?ap=1")},
                   {"/splashui/captcha?ap=1",
                    answer(200, page("Security Measure | eBay",
                                     "<p>Please verify yourself to continue</p>"))}}
        << PageOutcome::Captcha;
    // Status 200, an ordinary title and no redirect: nothing but the sentence gives the limit
    // away.
    QTest::newRow("daily limit in German, its words alone")
        << QByteArray("/usr/bob7")
        << Answers{{"/usr/bob7",
                    answer(200,
                           page("eBay", "<p>Sie haben die maximale Anzahl an Anfragen f\xc3\xbcr "
                                        "heute erreicht. Bitte versuchen Sie es morgen "
                                        "erneut.</p>"))}}
        << PageOutcome::DailyLimit;
    // Served at the address asked for, without a redirect to the check.
    QTest::newRow("German check sentence in place")
        << QByteArray("/usr/bob8")
        << Answers{{"/usr/bob8",
                    answer(200, page("eBay", "<p>Bitte best\xc3\xa4tigen Sie, dass Sie kein "
                                             "Roboter sind.</p>"))}}
        << PageOutcome::BrowserCheck;
    // The status is that of the rate wall rows, but without the wall's words a 403 is an ordinary
    // server error.
    QTest::newRow("a 403 of another kind")
        << QByteArray("/usr/bob6")
        << Answers{{"/usr/bob6", answer(403, page("Forbidden", "<p>Forbidden</p>"))}}
        << PageOutcome::ServerError;
}

void TestPageAnswers::tellsWhatTheMarketplaceAnswered()
{
    using Answers = QList<QPair<QByteArray, CannedPageServer::Answer>>;
    QFETCH(QByteArray, path);
    // The alias is needed here: QFETCH is a macro and would take the commas inside the full type
    // for separators between its arguments.
    QFETCH(Answers, answers);
    QFETCH(PageOutcome, outcome);

    // The whole chain is set up before the load, because the browser follows the redirects within
    // one navigation.
    for (const auto &step : answers)
        m_server.setAnswer(step.first, step.second);
    PageLoad ended;
    QVERIFY(load(path, &ended));
    PageFacts facts;
    QVERIFY(read(PageOutcomes::factsToRead(), &facts));
    // Classifying needs both halves: how the load ended and the facts read from the page it ended
    // on.
    QCOMPARE(PageOutcomes::classify(ended, facts).outcome, outcome);
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPageAnswers)
#include "tst_pageanswers.moc"
