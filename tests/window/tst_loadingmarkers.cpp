/*
 * Checks what one tick of the markers makes of the pages' state: the picture and tooltip on each
 * tab, the loading text in the status panel and the window's caption. The tests stop the timer and
 * call updateMarkers themselves, so that each tick falls at a known point. They first finish the
 * loads of the start and tick once more, to begin from a settled window. After that they change a
 * fake page, tick, and read the result.
 */
#include "BrowserTab.h"
#include "LoadingMarkers.h"
#include "LookupFlow.h"
#include "MainWindowFixture.h"
#include "StatusPanels.h"
#include "WindowParts.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// The markers, the loading text and the caption over the ticks of a lookup.
class TestLoadingMarkers final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookupLightsMarkersUntilEachPageIsDone();
    void loadingOutOfSightLeavesStatusEmpty();
    void caption_data();
    void caption();
};

namespace {
// QPixmap has no comparison by content, so both sides are turned into images and compared by their
// pixels.
bool shows(const QLabel *star, MarkerState::Picture picture)
{
    return star->pixmap().toImage() ==
           BrowserTab::markerPicture(LoadingMarkers::pictureResource(picture)).toImage();
}

// Needs a LoadingMarkers among the window's child objects, as the pointer is used without a null
// check.
LoadingMarkers &markers(MainWindow &window)
{
    return *window.findChild<LoadingMarkers *>();
}

// lookUp() takes no user ID, so the text has to be in the box before it is called.
void lookUp(MainWindow &window, const QString &userId)
{
    window.topBand().userIdBox->setEditText(userId);
    part<LookupFlow>(window).lookUp();
}
} // namespace

void TestLoadingMarkers::lookupLightsMarkersUntilEachPageIsDone()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    // A tick from the timer between two checks could move the blinking on and make the expected
    // picture a matter of chance.
    part<LoadingMarkers>(window).timer()->stop(); // the test ticks by hand
    markers(window).updateMarkers();
    f.finishAllLoads();
    markers(window).updateMarkers();

    lookUp(window, QStringLiteral("abc"));
    // The first tick after the lookup shows the loading picture on all four tabs; the blink
    // picture comes later.
    markers(window).updateMarkers();
    for (int tab : {SellerTab, BidderTab, FeedbackTab, FeedbackLeftTab}) {
        QVERIFY(shows(window.tabs().tab(tab)->marker(), MarkerState::LoadingPicture));
        QCOMPARE(window.tabs().tab(tab)->marker()->toolTip(), LoadingMarkers::loadingTooltip());
    }
    QCOMPARE(findPart<StatusPanels>(window)->panelText(1),
             QStringLiteral("Loading Page. Please wait."));

    // Only the Seller page finishes: its marker goes grey, the others blink on.
    f.browser(SellerTab)->finishLoad();
    markers(window).updateMarkers();
    QVERIFY(shows(window.tabs().tab(SellerTab)->marker(), MarkerState::IdlePicture));
    QCOMPARE(window.tabs().tab(SellerTab)->marker()->toolTip(), LoadingMarkers::idleTooltip());
    QVERIFY(shows(window.tabs().tab(BidderTab)->marker(), MarkerState::LoadingPicture));
    // The text is empty although three pages are still loading, because it speaks for the page in
    // view, and that one is done.
    QCOMPARE(findPart<StatusPanels>(window)->panelText(1), QString());
    // This is the third tick since the lookup. The Bidder marker showed the loading picture on the
    // first two and changes to the blink picture now, while the finished Seller marker stays as it
    // is.
    markers(window).updateMarkers();
    QVERIFY(shows(window.tabs().tab(BidderTab)->marker(), MarkerState::BlinkPicture));
    QVERIFY(shows(window.tabs().tab(SellerTab)->marker(), MarkerState::IdlePicture));
}

void TestLoadingMarkers::loadingOutOfSightLeavesStatusEmpty()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    part<LoadingMarkers>(window).timer()->stop();
    f.finishAllLoads();
    markers(window).updateMarkers();

    // Starts a load on a tab that is not in view, so the next tick must leave the status text
    // empty.
    f.browser(BidderTab)->navigate(QStringLiteral("http://cgi.ebay.com/x"));
    markers(window).updateMarkers();
    QCOMPARE(findPart<StatusPanels>(window)->panelText(1), QString());
    // Nothing new is loaded here: bringing the tab to the front and ticking is enough for the text
    // to appear.
    window.tabs().setCurrentIndex(BidderTab);
    markers(window).updateMarkers();
    QCOMPARE(findPart<StatusPanels>(window)->panelText(1),
             QStringLiteral("Loading Page. Please wait."));
}

// Captions are normally the program's name, one blank and the page's title. QTest turns the plain
// literals in these rows into QString, which matches the column types.
void TestLoadingMarkers::caption_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pageTitle");
    QTest::addColumn<QString>("caption");

    const QString web = QStringLiteral("http://cgi.ebay.com/x");
    QTest::newRow("page title") << web << "Feedback for abc"
                                << ""
                                << "Lookwell Pro Feedback for abc";
    // The expected caption ends in a blank: the name and the blank are written even when there is
    // no title to follow.
    QTest::newRow("empty name keeps the blank") << web << ""
                                                << ""
                                                << "Lookwell Pro ";
    QTest::newRow("welcome page leaves the caption") << "/opt/lookwell/OpeningScreen.htm"
                                                     << ""
                                                     << "Lookwell Pro"
                                                     << "Lookwell Pro";
    // This title already starts with the program's name, so the caption is the title alone and the
    // name does not appear twice.
    QTest::newRow("help page by its own title") << "/opt/lookwell/Help/LookwellPro_help.htm"
                                                << ""
                                                << "Lookwell Pro Help"
                                                << "Lookwell Pro Help";
    // The last part of the path stands in for the missing title: /home/u/saved.htm gives
    // "saved.htm". The next row has the same address with a title, and there the title wins.
    QTest::newRow("local page without a title by its file") << "/home/u/saved.htm"
                                                            << ""
                                                            << ""
                                                            << "Lookwell Pro saved.htm";
    QTest::newRow("local page with a title") << "/home/u/saved.htm"
                                             << ""
                                             << "Saved list"
                                             << "Lookwell Pro Saved list";
}

void TestLoadingMarkers::caption()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, pageTitle);
    QFETCH(QString, caption);

    MainWindowFixture f;
    MainWindow &window = f.create();
    part<LoadingMarkers>(window).timer()->stop();
    f.finishAllLoads();
    markers(window).updateMarkers();
    // Fixes the starting point, so that a different caption at the end can come only from the
    // location and title set below.
    QCOMPARE(window.windowTitle(), QStringLiteral("Lookwell Pro"));

    // Both values are set before the tick, since updateMarkers is what carries them into the
    // caption.
    f.browser(SellerTab)->setLocation(address, name);
    f.browser(SellerTab)->setPageTitle(pageTitle);
    markers(window).updateMarkers();
    QCOMPARE(window.windowTitle(), caption);
}

QTEST_MAIN(TestLoadingMarkers)
#include "tst_loadingmarkers.moc"
