#include "WindowLayout.h"

#include "BrowserTab.h"
#include "HintBar.h"
#include "LookupTab.h"
#include "MemberCard.h"
#include "WebBrowser.h"

#include <limits>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QtMath>
#include <QToolBar>

namespace {
// The hint bar of a lookup tab; none on the Home tab.
HintBar *hintBarOf(const BrowserTab *tab)
{
    const auto *lookup = qobject_cast<const LookupTab *>(tab);
    return lookup ? lookup->hintBar() : nullptr;
}
} // namespace

namespace {
constexpr int tabSetLeft = -15;
constexpr int tabSetTop = 765;
constexpr int browserLeft = 90;
constexpr int browserTop = 780;
constexpr int markerTop = 360;
// Start of a sequence with nothing before it.
constexpr int noneBefore = std::numeric_limits<int>::min();
// Room between a control that has grown and the one it pushes along.
constexpr int gap = 4;
} // namespace

int Twips::toPixels(int twips)
{
    return qRound(twips / double(perPixel));
}

int Twips::fromPixels(int pixels)
{
    return pixels * perPixel;
}

QRect Twips::toPixels(const QRect &twips)
{
    return QRect(toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()),
                 toPixels(twips.height()));
}

ResizeGeometry computeResizeGeometry(int outerWidth, int clientWidth, int clientHeight)
{
    ResizeGeometry g;
    g.lineRight = clientWidth;
    g.tabSetWidth = outerWidth - 80;
    g.browserWidth = g.tabSetWidth - 200;
    g.tabSetHeight = clientHeight - 1010;
    g.browserHeight = g.tabSetHeight - 800;
    g.moveMarkers = outerWidth > 9000;
    g.markerLeft = g.tabSetWidth - 500;
    return g;
}

WindowLayout::WindowLayout(const TopBand &band, const TabList &tabs, QWidget *central)
    : m_band(band)
    , m_tabs(tabs)
    , m_central(central)
{
}

void WindowLayout::placeOnPage(QWidget *control, const QRect &twipsInTabSet)
{
    // Page controls are designed relative to the tab set; the page starts below the tabs,
    // whose row is higher here than designed: nothing starts above the page.
    QRect pixels = Twips::toPixels(twipsInTabSet);
    pixels.translate(-2, -m_tabRowHeight);
    pixels.moveTop(qMax(0, pixels.top()));
    control->setGeometry(pixels);
}

void WindowLayout::remember(QWidget *control)
{
    m_designed.insert(control, control->geometry());
}

void WindowLayout::placeDesigned()
{
    m_tabRowHeight = m_tabs.widget()->tabBar()->sizeHint().height() + 2;
    const OptionRow &sellerRow = m_tabs.lookupTab(SellerTab)->options();
    const OptionRow &bidderRow = m_tabs.lookupTab(BidderTab)->options();
    const OptionRow &feedbackRow = m_tabs.lookupTab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = m_tabs.lookupTab(FeedbackLeftTab)->options();
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
    };

    place(m_band.mainToolbar, 30, 0, 8115, 330);
    place(m_band.userIdLabel, 150, 450, 600, 210);
    place(m_band.userIdBox, 765, 405, 2145, 315);
    place(m_band.checkFrame, 2940, 375, 1590, 375);
    m_band.checkToolbar->setGeometry(Twips::toPixels(QRect(0, 25, 1260, 330)));
    place(m_band.refreshLabel, 4665, 435, 915, 240);
    place(m_band.refreshStateLabel, 5580, 435, 2775, 225);
    place(m_band.flagLabel, 8325, 90, 480, 420);
    place(m_tabs.widget(), tabSetLeft, tabSetTop, 8715, 4350);
    place(m_band.greyLine, 0, 345, 8895, 15);
    place(m_band.whiteLine, 0, 355, 8895, 15);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_band.mainToolbar, m_band.userIdLabel, m_band.userIdBox, m_band.checkFrame,
             m_band.checkToolbar, m_band.refreshLabel, m_band.refreshStateLabel, m_band.flagLabel})
        remember(w);

    for (BrowserTab *tab : m_tabs) {
        placeOnPage(tab->toolbar(), QRect(90, 390, 2175, 345));
        remember(tab->toolbar());
        placeOnPage(tab->browser()->widget(), QRect(browserLeft, browserTop, 8490, 3930));
    }
    m_browserTop = m_tabs.tab(SellerTab)->browser()->widget()->y();
    m_browserHeight = m_tabs.tab(SellerTab)->browser()->widget()->height();

    const int listTop = 420;
    const int listHeight = 315;
    const int labelTop = 465;
    const int labelHeight = 240;
    const int firstRow = 375;
    const int secondRow = 570;
    const int checkHeight = 200;
    auto placeRow = [this](QWidget *control, const QRect &twips) {
        placeOnPage(control, twips);
        remember(control);
    };

    placeRow(sellerRow.historyLabel, QRect(2280, labelTop, 555, labelHeight));
    placeRow(sellerRow.historyBox, QRect(2835, listTop, 1020, listHeight));
    placeRow(sellerRow.perPageLabel, QRect(4050, labelTop, 720, labelHeight));
    placeRow(sellerRow.perPageBox, QRect(4770, listTop, 750, listHeight));
    placeRow(sellerRow.sortLabel, QRect(5595, labelTop, 360, labelHeight));
    placeRow(sellerRow.sortBox, QRect(5955, listTop, 2145, listHeight));

    placeRow(bidderRow.completedBox, QRect(2340, firstRow, 1700, checkHeight + 40));
    placeRow(bidderRow.highBidderOnlyBox, QRect(2340, secondRow, 1700, checkHeight + 40));
    placeRow(bidderRow.perPageLabel, QRect(4050, labelTop, 720, labelHeight));
    placeRow(bidderRow.perPageBox, QRect(4770, listTop, 750, listHeight));
    placeRow(bidderRow.sortLabel, QRect(5595, labelTop, 360, labelHeight));
    placeRow(bidderRow.sortBox, QRect(5955, listTop, 2145, listHeight));

    // The two feedback rows differ only in the width of their filter box.
    for (const auto &[row, negativeOnlyWidth] :
         {std::pair{&feedbackRow, 2220}, std::pair{&feedbackLeftRow, 2280}}) {
        placeRow(row->perPageLabel, QRect(2355, labelTop, 1485, labelHeight));
        placeRow(row->perPageBox, QRect(3840, listTop, 1230, listHeight));
        placeRow(row->negativeOnlyBox,
                 QRect(5220, firstRow - 30, negativeOnlyWidth, checkHeight + 40));
        placeRow(row->courtesyLabel, QRect(5490, secondRow + 30, 885, labelHeight));
        placeRow(row->creditLink, QRect(6375, secondRow + 30, 1140, labelHeight));
        placeRow(row->creditParen, QRect(7515, secondRow + 30, 150, labelHeight));
    }

    placeRow(m_tabs.tab(HomeTab)->addressEdit(), QRect(2280, listTop, 4920, listHeight));
    placeRow(m_tabs.tab(HomeTab)->goButton(), QRect(7305, 405, 675, 345));

    m_tabSetHeight = m_tabs.widget()->height();
    m_clientWidth = m_band.whiteLine->width();
    fitTexts();
    connect(m_band.memberCard, &MemberCard::shapeChanged, this, &WindowLayout::placeCard);

    // A caption set later (a tab switch, a site, a refresh period) asks its parent for a new
    // layout; a page shown for the first time measures its texts then.
    m_central->installEventFilter(this);
    for (BrowserTab *tab : m_tabs)
        tab->installEventFilter(this);
}

bool WindowLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        fitTexts();
    } else if (event->type() == QEvent::LayoutRequest) {
        // Fitting moves toolbars, whose layouts then ask for a layout again: a request that
        // finds no text changed and nothing moved since the last fit is that echo, and
        // answering it would go round for ever, taking the main thread from the pages.
        if (fitInputs() != m_fittedInputs || fitResults() != m_fittedResults)
            fitTexts();
    }
    return QObject::eventFilter(watched, event);
}

QList<QSize> WindowLayout::fitInputs() const
{
    QList<QSize> hints;
    hints.reserve(m_designed.size() + TabCount);
    for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it)
        hints.append(it.key()->sizeHint());
    for (const BrowserTab *tab : m_tabs) {
        if (hintBarOf(tab))
            hints.append(hintBarOf(tab)->isHidden() ? QSize() : hintBarOf(tab)->sizeHint());
    }
    return hints;
}

QList<QRect> WindowLayout::fitResults() const
{
    QList<QRect> geometries;
    geometries.reserve(m_designed.size() + 3 * TabCount + 1);
    for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it)
        geometries.append(it.key()->geometry());
    geometries.append(m_band.checkFrame->geometry());
    for (const BrowserTab *tab : m_tabs) {
        geometries.append(tab->marker()->geometry());
        geometries.append(tab->browser()->widget()->geometry());
        if (hintBarOf(tab))
            geometries.append(hintBarOf(tab)->geometry());
    }
    return geometries;
}

int WindowLayout::fitSequence(std::initializer_list<QWidget *> sequence, int startAfter)
{
    // Each control keeps its designed place unless the one before it has grown into it.
    int right = startAfter;
    for (QWidget *control : sequence) {
        const int needed = control->sizeHint().width();
        if (needed > control->width())
            control->resize(needed, control->height());
        if (right != noneBefore && control->x() < right + gap)
            control->move(right + gap, control->y());
        right = control->x() + control->width();
    }
    return right;
}

void WindowLayout::fitTexts()
{
    if (m_fitting)
        return;
    m_fitting = true;
    const OptionRow &sellerRow = m_tabs.lookupTab(SellerTab)->options();
    const OptionRow &bidderRow = m_tabs.lookupTab(BidderTab)->options();
    const OptionRow &feedbackRow = m_tabs.lookupTab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = m_tabs.lookupTab(FeedbackLeftTab)->options();
    for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it)
        it.key()->setGeometry(it.value());

    // The Check button's frame holds its toolbar whole.
    fitSequence({m_band.checkToolbar}, noneBefore);
    m_band.checkFrame->resize(
        qMax(m_band.checkFrame->width(), m_band.checkToolbar->geometry().right() + 1),
        m_band.checkFrame->height());
    const int toolbarRight = fitSequence({m_band.mainToolbar}, noneBefore);
    const int secondRowRight = fitSequence({m_band.userIdLabel, m_band.userIdBox, m_band.checkFrame,
                                            m_band.refreshLabel, m_band.refreshStateLabel},
                                           noneBefore);
    // The flag stands beside both rows of the top band.
    m_topBandRight = fitSequence({m_band.flagLabel}, qMax(toolbarRight, secondRowRight));

    // Two rows of a page share its height: the lower one starts below the upper one.
    auto stackBelow = [](QWidget *upper, std::initializer_list<QWidget *> lower) {
        for (QWidget *control : lower)
            control->move(control->x(), qMax(control->y(), upper->geometry().bottom() + 1));
    };

    m_rowRight[SellerTab] = fitSequence(
        {m_tabs.tab(SellerTab)->toolbar(), sellerRow.historyLabel, sellerRow.historyBox,
         sellerRow.perPageLabel, sellerRow.perPageBox, sellerRow.sortLabel, sellerRow.sortBox},
        noneBefore);

    const int bidderToolbarRight = fitSequence({m_tabs.tab(BidderTab)->toolbar()}, noneBefore);
    const int checksRight = qMax(fitSequence({bidderRow.completedBox}, bidderToolbarRight),
                                 fitSequence({bidderRow.highBidderOnlyBox}, bidderToolbarRight));
    stackBelow(bidderRow.completedBox, {bidderRow.highBidderOnlyBox});
    m_rowRight[BidderTab] = fitSequence(
        {bidderRow.perPageLabel, bidderRow.perPageBox, bidderRow.sortLabel, bidderRow.sortBox},
        checksRight);

    const int feedbackListRight = fitSequence(
        {m_tabs.tab(FeedbackTab)->toolbar(), feedbackRow.perPageLabel, feedbackRow.perPageBox},
        noneBefore);
    m_rowRight[FeedbackTab] = qMax(
        fitSequence({feedbackRow.negativeOnlyBox}, feedbackListRight),
        fitSequence({feedbackRow.courtesyLabel, feedbackRow.creditLink, feedbackRow.creditParen},
                    feedbackListRight));
    stackBelow(feedbackRow.negativeOnlyBox,
               {feedbackRow.courtesyLabel, feedbackRow.creditLink, feedbackRow.creditParen});

    const int feedbackLeftListRight =
        fitSequence({m_tabs.tab(FeedbackLeftTab)->toolbar(), feedbackLeftRow.perPageLabel,
                     feedbackLeftRow.perPageBox},
                    noneBefore);
    m_rowRight[FeedbackLeftTab] =
        qMax(fitSequence({feedbackLeftRow.negativeOnlyBox}, feedbackLeftListRight),
             fitSequence({feedbackLeftRow.courtesyLabel, feedbackLeftRow.creditLink,
                          feedbackLeftRow.creditParen},
                         feedbackLeftListRight));
    stackBelow(
        feedbackLeftRow.negativeOnlyBox,
        {feedbackLeftRow.courtesyLabel, feedbackLeftRow.creditLink, feedbackLeftRow.creditParen});

    m_rowRight[HomeTab] =
        fitSequence({m_tabs.tab(HomeTab)->toolbar(), m_tabs.tab(HomeTab)->addressEdit(),
                     m_tabs.tab(HomeTab)->goButton()},
                    noneBefore);

    for (int index = 0; index < TabCount; ++index)
        placeMarker(index);
    placeBrowsers();
    m_fittedInputs = fitInputs();
    m_fittedResults = fitResults();
    m_fitting = false;
}

void WindowLayout::placeMarker(int tabIndex)
{
    // The marker stays right of its row, so no option runs under it.
    QLabel *marker = m_tabs.tab(tabIndex)->marker();
    placeOnPage(marker, QRect(m_markerLeft, markerTop, 420, 405));
    const int rowRight = m_rowRight[static_cast<size_t>(tabIndex)];
    if (marker->x() < rowRight + gap)
        marker->move(rowRight + gap, marker->y());
}

void WindowLayout::placeBrowsers()
{
    // The browsers start below the lowest option row of any page, at the same height on all.
    int top = m_browserTop;
    for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it) {
        if (it.key()->parentWidget() != m_central)
            top = qMax(top, it.key()->geometry().bottom() + 1);
    }
    for (const BrowserTab *tab : m_tabs)
        top = qMax(top, tab->marker()->geometry().bottom() + 1);
    const int height = qMax(0, m_browserHeight - m_cardShift - (top - m_browserTop));
    for (const BrowserTab *tab : m_tabs) {
        QWidget *browser = tab->browser()->widget();
        // A hint bar takes the top of its browser's room, as wide as the browser.
        int barHeight = 0;
        if (hintBarOf(tab) && !hintBarOf(tab)->isHidden()) {
            const int width = browser->width();
            barHeight = hintBarOf(tab)->hasHeightForWidth() ? hintBarOf(tab)->heightForWidth(width)
                                                            : hintBarOf(tab)->sizeHint().height();
            barHeight = qBound(0, barHeight, height);
            hintBarOf(tab)->setGeometry(browser->x(), top, width, barHeight);
        }
        browser->setGeometry(browser->x(), top + barHeight, browser->width(), height - barHeight);
    }
}

void WindowLayout::placeCard()
{
    MemberCard *card = m_band.memberCard;
    const int top = Twips::toPixels(tabSetTop);
    int shift = 0;
    if (!card->isHidden()) {
        const int height = card->heightForWidth(m_clientWidth);
        card->setGeometry(0, top, m_clientWidth, height);
        shift = height + gap;
    }
    if (shift == m_cardShift)
        return;
    // The pages give up the card's room.
    m_cardShift = shift;
    QTabWidget *tabSet = m_tabs.widget();
    tabSet->setGeometry(tabSet->x(), top + shift, tabSet->width(), qMax(0, m_tabSetHeight - shift));
    placeBrowsers();
}

int WindowLayout::fittingOuterWidth() const
{
    int pageRight = 0;
    for (const BrowserTab *tab : m_tabs)
        pageRight = qMax(pageRight, tab->marker()->geometry().right() + 1);
    const int frame = 2 * m_tabs.widget()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int tabSetWidth =
        qMax(pageRight + frame, m_tabs.widget()->tabBar()->sizeHint().width()) + frame;
    // The tab set is 80 twips narrower than the window and starts just left of it.
    return qMax(Twips::toPixels(Twips::fromPixels(tabSetWidth) + 80),
                m_topBandRight + Twips::toPixels(150));
}

int WindowLayout::smallestClientHeight()
{
    // The bands above the pages take 1810 twips; a page keeps 1500, a few lines of text.
    return Twips::toPixels(1810 + 1500);
}

void WindowLayout::fitToWindow(int outerWidth, int clientWidth, int clientHeight)
{
    const ResizeGeometry g =
        computeResizeGeometry(Twips::fromPixels(outerWidth), Twips::fromPixels(clientWidth),
                              Twips::fromPixels(clientHeight));

    m_band.whiteLine->resize(Twips::toPixels(g.lineRight), m_band.whiteLine->height());
    m_band.greyLine->resize(Twips::toPixels(g.lineRight), m_band.greyLine->height());
    // Sizes that would come out negative shrink to nothing instead.
    m_clientWidth = clientWidth;
    m_tabSetHeight = qMax(0, Twips::toPixels(g.tabSetHeight));
    m_tabs.widget()->resize(qMax(0, Twips::toPixels(g.tabSetWidth)),
                            qMax(0, m_tabSetHeight - m_cardShift));
    for (BrowserTab *tab : m_tabs)
        tab->browser()->widget()->resize(qMax(0, Twips::toPixels(g.browserWidth)),
                                         tab->browser()->widget()->height());
    m_browserHeight = qMax(0, Twips::toPixels(g.browserHeight));
    placeCard();
    placeBrowsers();
    if (g.moveMarkers) {
        m_markerLeft = g.markerLeft;
        for (int index : {FeedbackTab, FeedbackLeftTab, SellerTab, BidderTab, HomeTab})
            placeMarker(index);
    }
}
