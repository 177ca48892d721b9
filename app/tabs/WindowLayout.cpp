#include "WindowLayout.h"

#include "WebBrowser.h"

#include <limits>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtMath>
#include <QToolBar>

namespace {
constexpr int tabSetLeft = -15;
constexpr int tabSetTop = 765;
constexpr int browserLeft = 90;
constexpr int browserTop = 780;
constexpr int markerTop = 360;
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

WindowLayout::WindowLayout(MainControls &controls)
    : m_controls(controls)
{
}

void WindowLayout::placeOnPage(QWidget *control, const QRect &twipsInTabSet)
{
    // Page controls are designed relative to the tab set; the page starts below the tabs.
    QRect pixels = Twips::toPixels(twipsInTabSet);
    pixels.translate(-2, -m_tabRowHeight);
    control->setGeometry(pixels);
}

void WindowLayout::placeDesigned()
{
    MainControls &c = m_controls;
    m_tabRowHeight = c.tabWidget->tabBar()->sizeHint().height() + 2;
    const LookupOptionControls &o = c.options;
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
    };

    place(c.mainToolbar, 30, 0, 8115, 330);
    place(c.userIdLabel, 150, 450, 600, 210);
    place(c.userIdBox, 765, 405, 2145, 315);
    place(c.checkFrame, 2940, 375, 1590, 375);
    c.checkToolbar->setGeometry(Twips::toPixels(QRect(0, 25, 1260, 330)));
    place(c.refreshLabel, 4665, 435, 915, 240);
    place(c.refreshStateLabel, 5580, 435, 2775, 225);
    place(c.flagLabel, 8325, 90, 480, 420);
    place(c.tabWidget, tabSetLeft, tabSetTop, 8715, 4350);
    place(c.greyLine, 0, 345, 8895, 15);
    place(c.whiteLine, 0, 355, 8895, 15);

    for (TabPage &tab : c.tabs) {
        placeOnPage(tab.toolbar, QRect(90, 390, 2175, 345));
        placeOnPage(tab.browser->widget(), QRect(browserLeft, browserTop, 8490, 3930));
        placeOnPage(tab.marker, QRect(m_markerLeft, markerTop, 420, 405));
    }

    const int listTop = 420;
    const int listHeight = 315;
    const int labelTop = 465;
    const int labelHeight = 240;
    const int firstRow = 375;
    const int secondRow = 570;
    const int checkHeight = 200;

    placeOnPage(o.historyLabel, QRect(2280, labelTop, 555, labelHeight));
    placeOnPage(o.historyBox, QRect(2835, listTop, 1020, listHeight));
    placeOnPage(o.sellerPerPageLabel, QRect(4050, labelTop, 720, labelHeight));
    placeOnPage(o.sellerPerPageBox, QRect(4770, listTop, 750, listHeight));
    placeOnPage(o.sellerSortLabel, QRect(5595, labelTop, 360, labelHeight));
    placeOnPage(o.sellerSortBox, QRect(5955, listTop, 2145, listHeight));

    placeOnPage(o.bidderCompletedBox, QRect(2340, firstRow, 1700, checkHeight + 40));
    placeOnPage(o.evenIfNotHighBidderBox, QRect(2340, secondRow, 1700, checkHeight + 40));
    placeOnPage(o.bidderPerPageLabel, QRect(4050, labelTop, 720, labelHeight));
    placeOnPage(o.bidderPerPageBox, QRect(4770, listTop, 750, listHeight));
    placeOnPage(o.bidderSortLabel, QRect(5595, labelTop, 360, labelHeight));
    placeOnPage(o.bidderSortBox, QRect(5955, listTop, 2145, listHeight));

    placeOnPage(o.feedbackPerPageLabel, QRect(2355, labelTop, 1485, labelHeight));
    placeOnPage(o.feedbackPerPageBox, QRect(3840, listTop, 1230, listHeight));
    placeOnPage(o.feedbackNegativeOnlyBox, QRect(5220, firstRow - 30, 2220, checkHeight + 40));
    placeOnPage(o.feedbackCourtesyLabel, QRect(5490, secondRow + 30, 885, labelHeight));
    placeOnPage(o.feedbackCreditLink, QRect(6375, secondRow + 30, 1140, labelHeight));
    placeOnPage(o.feedbackCreditParen, QRect(7515, secondRow + 30, 150, labelHeight));

    placeOnPage(o.feedbackLeftPerPageLabel, QRect(2355, labelTop, 1485, labelHeight));
    placeOnPage(o.feedbackLeftPerPageBox, QRect(3840, listTop, 1230, listHeight));
    placeOnPage(o.feedbackLeftNegativeOnlyBox, QRect(5220, firstRow - 30, 2280, checkHeight + 40));
    placeOnPage(o.feedbackLeftCourtesyLabel, QRect(5490, secondRow + 30, 885, labelHeight));
    placeOnPage(o.feedbackLeftCreditLink, QRect(6375, secondRow + 30, 1140, labelHeight));
    placeOnPage(o.feedbackLeftCreditParen, QRect(7515, secondRow + 30, 150, labelHeight));

    placeOnPage(c.addressEdit, QRect(2280, listTop, 4920, listHeight));
    placeOnPage(c.goButton, QRect(7305, 405, 675, 345));

    // The designed widths were measured with another font; texts that need more room get it,
    // and the controls after them in the row move right rather than cover them.
    fitRow({o.historyLabel, o.historyBox, o.sellerPerPageLabel, o.sellerPerPageBox,
            o.sellerSortLabel, o.sellerSortBox});
    fitRow({o.bidderCompletedBox, o.bidderPerPageLabel, o.bidderPerPageBox, o.bidderSortLabel,
            o.bidderSortBox});
    fitRow({o.evenIfNotHighBidderBox});
    fitRow({o.feedbackPerPageLabel, o.feedbackPerPageBox, o.feedbackNegativeOnlyBox});
    fitRow({o.feedbackCourtesyLabel, o.feedbackCreditLink, o.feedbackCreditParen});
    fitRow({o.feedbackLeftPerPageLabel, o.feedbackLeftPerPageBox, o.feedbackLeftNegativeOnlyBox});
    fitRow({o.feedbackLeftCourtesyLabel, o.feedbackLeftCreditLink, o.feedbackLeftCreditParen});
}

void WindowLayout::fitRow(std::initializer_list<QWidget *> row)
{
    int previousRight = std::numeric_limits<int>::min();
    for (QWidget *control : row) {
        // Lists keep their width and show their text in the drop-down.
        const bool holdsText =
            qobject_cast<QLabel *>(control) || qobject_cast<QCheckBox *>(control);
        const int needed = control->sizeHint().width();
        if (holdsText && needed > control->width())
            control->resize(needed, control->height());
        const int gap = 4;
        if (control->x() < previousRight + gap)
            control->move(previousRight + gap, control->y());
        previousRight = control->x() + control->width();
    }
}

void WindowLayout::fitToWindow(int outerWidth, int clientWidth, int clientHeight)
{
    MainControls &c = m_controls;
    const ResizeGeometry g =
        computeResizeGeometry(Twips::fromPixels(outerWidth), Twips::fromPixels(clientWidth),
                              Twips::fromPixels(clientHeight));

    c.whiteLine->resize(Twips::toPixels(g.lineRight), c.whiteLine->height());
    c.greyLine->resize(Twips::toPixels(g.lineRight), c.greyLine->height());
    // Sizes that would come out negative shrink to nothing instead.
    c.tabWidget->resize(qMax(0, Twips::toPixels(g.tabSetWidth)),
                        qMax(0, Twips::toPixels(g.tabSetHeight)));
    for (TabPage &tab : c.tabs)
        tab.browser->widget()->resize(qMax(0, Twips::toPixels(g.browserWidth)),
                                      qMax(0, Twips::toPixels(g.browserHeight)));
    if (g.moveMarkers) {
        m_markerLeft = g.markerLeft;
        for (int index : {FeedbackTab, FeedbackLeftTab, SellerTab, BidderTab, HomeTab})
            placeOnPage(c.tabs[static_cast<size_t>(index)].marker,
                        QRect(m_markerLeft, markerTop, 420, 405));
    }
}
