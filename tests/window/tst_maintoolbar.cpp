/*
 * Triggers the main toolbar's actions and checks two results: the calls the fake pages receive and
 * the caption left on the Site button. Buttons and drop-down items are found by object name, so
 * those names have to stay in step with the toolbar. Before the click under test, the pages finish
 * loading and their records are cleared, so that what is read afterwards belongs to that click.
 */
#include "BrowserTab.h"
#include "LookupFlow.h"
#include "MainToolbar.h"
#include "MainWindowFixture.h"
#include "WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

// The main toolbar's buttons and drop-down items, clicked as a user clicks them.
class TestMainToolbar final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void siteDropDownCaptions_data();
    void siteDropDownCaptions();
    void siteButtonShowsHomePage();
    void refreshButtonReloadsAllPages();
};

namespace {
// Returns null for an unknown key, and the callers use the result directly, so the key must be the
// action's exact object name.
QAction *button(MainWindow &window, const char *key)
{
    return window.topBand().mainToolbar->findChild<QAction *>(QString::fromLatin1(key));
}

// Matches the object name and not the visible text, because the captions are padded with blanks.
// Returns null when no item has the key, which the caller checks.
QAction *siteItem(MainWindow &window, const QString &key)
{
    QMenu *menu = button(window, "Site")->menu();
    for (QAction *item : menu->actions()) {
        if (item->objectName() == key)
            return item;
    }
    return nullptr;
}
} // namespace

// The blanks at the end count, as the captions are compared exactly. For Italy the caption has ten
// characters after the switch and nine when the site is chosen again.
void TestMainToolbar::siteDropDownCaptions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("captionAfterSwitch");
    QTest::addColumn<QString>("captionWhenCurrent");
    QTest::addColumn<QString>("host");

    QTest::newRow("Italy") << "Italy"
                           << "Italy     "
                           << "Italy    "
                           << "cgi.ebay.it";
    QTest::newRow("Japan") << "Japan"
                           << "Japan    "
                           << "Japan   "
                           << "cgi.ebay.co.jp";
    QTest::newRow("Australia") << "Australia"
                               << "Australia "
                               << "Australia"
                               << "cgi.ebay.com.au";
    // Here both captions are the same, "UK" and six blanks, so choosing the site again changes
    // nothing on the button.
    QTest::newRow("UK") << "UK"
                        << "UK      "
                        << "UK      "
                        << "cgi.ebay.co.uk";
}

void TestMainToolbar::siteDropDownCaptions()
{
    QFETCH(QString, key);
    QFETCH(QString, captionAfterSwitch);
    QFETCH(QString, captionWhenCurrent);
    QFETCH(QString, host);

    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    window.topBand().userIdBox->setEditText(QStringLiteral("abc"));
    // The lookup comes before the switch so that the Seller page already shows a user when the
    // site changes.
    part<LookupFlow>(window).lookUp();
    f.finishAllLoads();
    f.clearCalls();

    QAction *item = siteItem(window, key);
    QVERIFY(item);
    item->trigger();
    QCOMPARE(button(window, "Site")->text(), captionAfterSwitch);
    // Checked before the address is read, since constFirst() needs a list that is not empty. Only
    // the host is compared, which leaves the rest of the address free.
    QCOMPARE(f.browser(SellerTab)->navigations().size(), 1);
    QCOMPARE(QUrl(f.browser(SellerTab)->navigations().constFirst()).host(), host);
    // Ends the loads of the switch and empties the record, so that any call found after the second
    // trigger would come from that trigger.
    f.finishAllLoads();
    f.clearCalls();

    // The current site again: the drop-down's own caption stays, the pages stay.
    item->trigger();
    QCOMPARE(button(window, "Site")->text(), captionWhenCurrent);
    QVERIFY(f.browser(SellerTab)->calls.isEmpty());
}

void TestMainToolbar::siteButtonShowsHomePage()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    f.finishAllLoads();
    f.clearCalls();
    // Makes sure the window does not start on the Home tab, or the check after the click would
    // prove nothing.
    QCOMPARE(window.tabs().currentIndex(), int(SellerTab));

    const QString caption = button(window, "Site")->text();
    button(window, "Site")->trigger();
    QCOMPARE(window.tabs().currentIndex(), int(HomeTab));
    // Looks for the address anywhere in the list, so other navigations of the Home page do not
    // matter.
    QVERIFY(f.browser(HomeTab)->navigations().contains(QStringLiteral("http://www.ebay.com")));
    QCOMPARE(button(window, "Site")->text(), caption);
}

void TestMainToolbar::refreshButtonReloadsAllPages()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    f.finishAllLoads();
    f.clearCalls();

    button(window, "Refresh")->trigger();
    // Goes through the tabs out of view as well. Each page must have been called, with "refresh"
    // first; later calls are allowed, and the tab's number is printed if a page got none.
    for (int i = 0; i < TabCount; ++i) {
        QVERIFY2(!f.browser(i)->calls.isEmpty(), qPrintable(QString::number(i)));
        QCOMPARE(f.browser(i)->calls.constFirst().operation, QStringLiteral("refresh"));
    }
}

QTEST_MAIN(TestMainToolbar)
#include "tst_maintoolbar.moc"
