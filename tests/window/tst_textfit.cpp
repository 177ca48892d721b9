/*
 * Measures the real controls of the main window: each must be as wide as its text needs, lie
 * inside its container and overlap no neighbour. One window is built in initTestCase() and shared
 * by all tests except the last, so the tab in front and the toolbar choices carry over from test
 * to test; each test that depends on the tab sets it first. After a switch or a choice the tests
 * run the event loop, since Qt delivers layout requests as posted events and widths read earlier
 * could be stale. The smallest-window test makes a window of its own, which keeps its resizing
 * away from the others.
 */
#include "BrowserTab.h"
#include "LookupTab.h"
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Every text of the main window shows whole, whatever font and scale the desktop gives: the
// designed widths are a starting point only. Registered once per scale factor.
class TestTextFit final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void controlIsWideEnough_data();
    void controlIsWideEnough();
    void toolButtonCountsItsTrailingSpaces_data();
    void toolButtonCountsItsTrailingSpaces();
    void siblingsDoNotOverlap_data();
    void siblingsDoNotOverlap();
    void toolbarButtonsKeepTheirWidthAcrossChoices_data();
    void toolbarButtonsKeepTheirWidthAcrossChoices();
    void smallestWindowCutsNothingOff();

private:
    MainWindowFixture *m_fixture = nullptr;
    MainWindow *m_window = nullptr;
};

namespace {
// The texts that each tab switch may change: every control is checked with every tab in front.
const char *const pageControls[] = {
    "lblHistory",
    "cmbHistory",
    "lblAuctionsPerPage",
    "cmbAuctionsPerPage",
    "lblSortBy",
    "cmbSellerSortBy",
    "chkBidderCompletedItems",
    "chkEvenIfNotHighBidder",
    "lblBidderAuctionsPerPage",
    "cboBidderAuctionsPerPage",
    "lblBidderSortBy",
    "cmbBidderSortBy",
    "lblFeedbackPerPage",
    "cmbFeedbackPerPage",
    "chkFeedbackNegOnly",
    "lblCourtesyOf",
    "lblWendoverRobets1",
    "lblParen1",
    "lblFeedbackLeftPerPage",
    "cmbFeedbackLeftPerPage",
    "chkFeedbackLeftNegOnly",
    "lblCourtesy2",
    "lblWendover2",
    "lblParen2",
    "cmdGo",
};

const char *const topBandControls[] = {"lblUserID", "cmbUserID", "lblRefresh", "lblOnOff"};

// What a tool button needs for the caption it shows: what it asks for itself, which leaves
// out the spaces the caption ends with, and room for those spaces.
int toolButtonNeed(const QToolButton *button)
{
    // For a caption of "Check" and two spaces, end goes from 7 down to 5 and mid(5) is the two
    // spaces, whose width is added. Without trailing spaces mid() is empty and adds nothing. The
    // button must have a default action.
    const QString caption = button->defaultAction()->text();
    qsizetype end = caption.size();
    while (end > 0 && caption.at(end - 1).isSpace())
        --end;
    return button->sizeHint().width() + button->fontMetrics().horizontalAdvance(caption.mid(end));
}

// Gives null when the toolbar has no action with that object name, or when the action is not shown
// by a tool button; callers check the result before using it.
QToolButton *toolButton(QToolBar *toolbar, const char *key)
{
    QAction *action = toolbar->findChild<QAction *>(QString::fromLatin1(key));
    return action ? qobject_cast<QToolButton *>(toolbar->widgetForAction(action)) : nullptr;
}

// Position and size for failure messages, in the parent's coordinates, such as "cmdGo [10,20
// 60x24]".
QString describe(const QWidget *w)
{
    const QRect g = w->geometry();
    return QStringLiteral("%1 [%2,%3 %4x%5]")
        .arg(w->objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}
} // namespace

void TestTextFit::initTestCase()
{
    // The fixture lives until cleanupTestCase(). The setting is written before create(), so it is
    // already there when the window is built.
    m_fixture = new MainWindowFixture;
    // The auto-refresh choices below must not stop at the first-use warning.
    m_fixture->settings->write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"),
                               QStringLiteral("Y"));
    m_window = &m_fixture->create();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestTextFit::cleanupTestCase()
{
    delete m_fixture;
}

void TestTextFit::controlIsWideEnough_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : topBandControls)
        QTest::newRow(name) << QString::fromLatin1(name);
    for (const char *name : pageControls)
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Controls are measured on hidden pages too: findChild() finds them whether shown or not, and a
// switch may give a new text to a control that is out of sight.
void TestTextFit::controlIsWideEnough()
{
    QFETCH(QString, name);
    auto *control = m_window->findChild<QWidget *>(name);
    QVERIFY(control);
    for (int tab = 0; tab < TabCount; ++tab) {
        m_window->tabs().setCurrentIndex(tab);
        // Texts set by the switch are measured once the window has had its turn.
        QCoreApplication::processEvents();
        QVERIFY2(control->width() >= control->sizeHint().width(),
                 qPrintable(QStringLiteral("tab %1: %2 needs %3")
                                .arg(tab)
                                .arg(describe(control))
                                .arg(control->sizeHint().width())));
    }
}

void TestTextFit::toolButtonCountsItsTrailingSpaces_data()
{
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<QString>("key");
    QTest::newRow("Check") << "tbCheck"
                           << "Check";
    for (const char *key : {"Email", "Favorite", "Favorites", "Minimize", "Refresh", "Site"})
        QTest::newRow(key) << "tbLookwell" << QString::fromLatin1(key);
}

void TestTextFit::toolButtonCountsItsTrailingSpaces()
{
    QFETCH(QString, toolbar);
    QFETCH(QString, key);
    auto *bar = m_window->findChild<QToolBar *>(toolbar);
    QVERIFY(bar);
    // The temporary byte array lives until the end of this statement, so the pointer is valid
    // during the call but must not be kept.
    QToolButton *button = toolButton(bar, key.toLatin1().constData());
    QVERIFY(button);
    const QString caption = button->defaultAction()->text();
    // Makes sure the row really tests trailing spaces: a caption that lost them would pass the
    // width check without proving anything. Site is exempt, as its caption need not end with a
    // space.
    QVERIFY(caption.endsWith(QLatin1Char(' ')) || key == QLatin1String("Site"));

    QVERIFY2(button->isVisible(), "the button went into the toolbar's overflow");
    QVERIFY2(button->width() >= toolButtonNeed(button),
             qPrintable(
                 QStringLiteral("%1 needs %2").arg(describe(button)).arg(toolButtonNeed(button))));
    // The whole button lies inside its toolbar, and the toolbar inside the window.
    QVERIFY(bar->rect().contains(button->geometry()));
    QVERIFY(bar->parentWidget()->rect().contains(bar->geometry()));
}

void TestTextFit::siblingsDoNotOverlap_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("topBand");
    QTest::newRow("top band") << int(SellerTab) << true;
    // Indexed by tab number, so there must be a name for every tab, in tab order.
    const char *const pages[] = {"Seller page", "Bidder page", "Feedback page",
                                 "Feedback Left page", "Home page"};
    for (int tab = 0; tab < TabCount; ++tab)
        QTest::newRow(pages[tab]) << tab << false;
}

void TestTextFit::siblingsDoNotOverlap()
{
    QFETCH(int, tab);
    QFETCH(bool, topBand);
    m_window->tabs().setCurrentIndex(tab);
    QCoreApplication::processEvents();

    const QWidget *container = topBand ? m_window->centralWidget() : m_window->tabs().tab(tab);
    QList<const QWidget *> siblings;
    // Direct children share their parent's coordinates, so their rectangles can be compared
    // without mapping. Hidden children take up no room, and a child that is a window has its
    // geometry in screen coordinates.
    for (const QWidget *child :
         container->findChildren<const QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The separator lines run under the flag by design; the tab set has its own rows.
        if (child->isHidden() || child->isWindow() || child == m_window->topBand().greyLine ||
            child == m_window->topBand().whiteLine || child == m_window->tabs().widget())
            continue;
        siblings.append(child);
    }
    // An empty or nearly empty list would pass the loops below without comparing anything.
    QVERIFY(siblings.size() > 2);

    for (int i = 0; i < siblings.size(); ++i) {
        const QWidget *a = siblings.at(i);
        QVERIFY2(container->rect().contains(a->geometry()),
                 qPrintable(describe(a) + QStringLiteral(" leaves its %1x%2 container")
                                              .arg(container->width())
                                              .arg(container->height())));
        // Starting at i + 1 takes each pair once: four siblings give six comparisons.
        for (int j = i + 1; j < siblings.size(); ++j) {
            const QWidget *b = siblings.at(j);
            // Touching is allowed. A control at x 0 with width 10 covers pixels 0 to 9, so a
            // neighbour that starts at 10 does not intersect it, while one that starts at 9 does.
            QVERIFY2(!a->geometry().intersects(b->geometry()),
                     qPrintable(describe(a) + QStringLiteral(" overlaps ") + describe(b)));
        }
    }
}

void TestTextFit::toolbarButtonsKeepTheirWidthAcrossChoices_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Site") << "Site";
    QTest::newRow("Refresh") << "Refresh";
}

void TestTextFit::toolbarButtonsKeepTheirWidthAcrossChoices()
{
    QFETCH(QString, key);
    QToolButton *button = toolButton(m_window->topBand().mainToolbar, key.toLatin1().constData());
    QVERIFY(button);
    // The width before any choice is the reference. A button that grew or shrank with its caption
    // would shift the buttons after it.
    const int width = button->width();
    const QList<QAction *> items = button->defaultAction()->menu()->actions();
    // Every choice twice: a site chosen while current keeps the drop-down's own caption.
    for (int round = 0; round < 2; ++round) {
        for (QAction *item : items) {
            // trigger() acts as a click on the menu item, so the caption changes by the same path
            // as for a user.
            item->trigger();
            QCoreApplication::processEvents();
            QVERIFY2(button->width() == width && button->width() >= toolButtonNeed(button),
                     qPrintable(QStringLiteral("\"%1\": %2, was %3 wide, needs %4")
                                    .arg(button->defaultAction()->text(), describe(button))
                                    .arg(width)
                                    .arg(toolButtonNeed(button))));
        }
    }
}

void TestTextFit::smallestWindowCutsNothingOff()
{
    // The user drags the window as small as it goes.
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Qt raises a size below the minimum to the minimum, so 40 by 40 ends as the smallest size the
    // window allows.
    window.resize(40, 40);
    QTRY_COMPARE(window.size(), window.minimumSize());
    const QRect inside = window.rect();
    // Maps the area's corner to window coordinates and asks whether all of it fits. In a window
    // 400 wide, an area 50 wide at x 350 ends at pixel 399 and passes; at x 351 it fails. Only
    // positions are compared, so visibility has to be checked separately.
    const auto shows = [&](QWidget *widget, const QRect &area) {
        const QRect inWindow(widget->mapTo(&window, area.topLeft()), area.size());
        return inside.contains(inWindow);
    };
    QWidget *siteButton = window.topBand().mainToolbar->widgetForAction(
        window.topBand().mainToolbar->findChild<QAction *>(QStringLiteral("Site")));
    QVERIFY(siteButton);
    QVERIFY2(shows(siteButton, siteButton->rect()), "site button");
    QVERIFY2(shows(window.topBand().flagLabel, window.topBand().flagLabel->rect()), "flag");
    // tabRect() gives the rectangle of one tab within the bar, so the Home tab itself must fit,
    // not merely the bar.
    QTabBar *tabs = window.tabs().widget()->tabBar();
    QVERIFY2(shows(tabs, tabs->tabRect(HomeTab)), "eBay Home tab");
    for (int tab = 0; tab < HomeTab; ++tab) {
        window.tabs().setCurrentIndex(tab);
        for (QCheckBox *box :
             {window.tabs().lookupTab(FeedbackTab)->options().negativeOnlyBox,
              window.tabs().lookupTab(FeedbackLeftTab)->options().negativeOnlyBox}) {
            // A box on a page that is not in front is skipped; its turn comes when the loop
            // reaches its own tab.
            if (box->isVisible())
                QVERIFY2(shows(box, box->rect()), qPrintable(box->objectName()));
        }
    }
    // Each page keeps some room to show itself.
    QVERIFY(f.browser(SellerTab)->widget()->height() > 0);
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
