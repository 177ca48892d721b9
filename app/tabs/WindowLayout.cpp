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
    m_tabRowHeight = c.SSTab1->tabBar()->sizeHint().height() + 2;
    const LookupOptionControls &o = c.options;
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
    };

    place(c.tbLookwell, 30, 0, 8115, 330);
    place(c.lblUserID, 150, 450, 600, 210);
    place(c.cmbUserID, 765, 405, 2145, 315);
    place(c.Picture1, 2940, 375, 1590, 375);
    c.tbCheck->setGeometry(Twips::toPixels(QRect(0, 25, 1260, 330)));
    place(c.lblRefresh, 4665, 435, 915, 240);
    place(c.lblOnOff, 5580, 435, 2775, 225);
    place(c.picFlag, 8325, 90, 480, 420);
    place(c.SSTab1, tabSetLeft, tabSetTop, 8715, 4350);
    place(c.linGrey, 0, 345, 8895, 15);
    place(c.linWhite, 0, 355, 8895, 15);

    for (TabPage &tab : c.tabs) {
        placeOnPage(tab.toolbar, QRect(90, 390, 2175, 345));
        placeOnPage(tab.browser->widget(), QRect(browserLeft, browserTop, 8490, 3930));
        placeOnPage(tab.star, QRect(m_markerLeft, markerTop, 420, 405));
    }

    const int listTop = 420;
    const int listHeight = 315;
    const int labelTop = 465;
    const int labelHeight = 240;
    const int firstRow = 375;
    const int secondRow = 570;
    const int checkHeight = 200;

    placeOnPage(o.lblHistory, QRect(2280, labelTop, 555, labelHeight));
    placeOnPage(o.cmbHistory, QRect(2835, listTop, 1020, listHeight));
    placeOnPage(o.lblAuctionsPerPage, QRect(4050, labelTop, 720, labelHeight));
    placeOnPage(o.cmbAuctionsPerPage, QRect(4770, listTop, 750, listHeight));
    placeOnPage(o.lblSortBy, QRect(5595, labelTop, 360, labelHeight));
    placeOnPage(o.cmbSellerSortBy, QRect(5955, listTop, 2145, listHeight));

    placeOnPage(o.chkBidderCompletedItems, QRect(2340, firstRow, 1700, checkHeight + 40));
    placeOnPage(o.chkEvenIfNotHighBidder, QRect(2340, secondRow, 1700, checkHeight + 40));
    placeOnPage(o.lblBidderAuctionsPerPage, QRect(4050, labelTop, 720, labelHeight));
    placeOnPage(o.cboBidderAuctionsPerPage, QRect(4770, listTop, 750, listHeight));
    placeOnPage(o.lblBidderSortBy, QRect(5595, labelTop, 360, labelHeight));
    placeOnPage(o.cmbBidderSortBy, QRect(5955, listTop, 2145, listHeight));

    placeOnPage(o.lblFeedbackPerPage, QRect(2355, labelTop, 1485, labelHeight));
    placeOnPage(o.cmbFeedbackPerPage, QRect(3840, listTop, 1230, listHeight));
    placeOnPage(o.chkFeedbackNegOnly, QRect(5220, firstRow - 30, 2220, checkHeight + 40));
    placeOnPage(o.lblCourtesyOf, QRect(5490, secondRow + 30, 885, labelHeight));
    placeOnPage(o.lblWendoverRobets1, QRect(6375, secondRow + 30, 1140, labelHeight));
    placeOnPage(o.lblParen1, QRect(7515, secondRow + 30, 150, labelHeight));

    placeOnPage(o.lblFeedbackLeftPerPage, QRect(2355, labelTop, 1485, labelHeight));
    placeOnPage(o.cmbFeedbackLeftPerPage, QRect(3840, listTop, 1230, listHeight));
    placeOnPage(o.chkFeedbackLeftNegOnly, QRect(5220, firstRow - 30, 2280, checkHeight + 40));
    placeOnPage(o.lblCourtesy2, QRect(5490, secondRow + 30, 885, labelHeight));
    placeOnPage(o.lblWendover2, QRect(6375, secondRow + 30, 1140, labelHeight));
    placeOnPage(o.lblParen2, QRect(7515, secondRow + 30, 150, labelHeight));

    placeOnPage(c.txtAddress, QRect(2280, listTop, 4920, listHeight));
    placeOnPage(c.cmdGo, QRect(7305, 405, 675, 345));

    // The designed widths were measured with another font; texts that need more room get it,
    // and the controls after them in the row move right rather than cover them.
    fitRow({o.lblHistory, o.cmbHistory, o.lblAuctionsPerPage, o.cmbAuctionsPerPage, o.lblSortBy,
            o.cmbSellerSortBy});
    fitRow({o.chkBidderCompletedItems, o.lblBidderAuctionsPerPage, o.cboBidderAuctionsPerPage,
            o.lblBidderSortBy, o.cmbBidderSortBy});
    fitRow({o.chkEvenIfNotHighBidder});
    fitRow({o.lblFeedbackPerPage, o.cmbFeedbackPerPage, o.chkFeedbackNegOnly});
    fitRow({o.lblCourtesyOf, o.lblWendoverRobets1, o.lblParen1});
    fitRow({o.lblFeedbackLeftPerPage, o.cmbFeedbackLeftPerPage, o.chkFeedbackLeftNegOnly});
    fitRow({o.lblCourtesy2, o.lblWendover2, o.lblParen2});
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

    c.linWhite->resize(Twips::toPixels(g.lineRight), c.linWhite->height());
    c.linGrey->resize(Twips::toPixels(g.lineRight), c.linGrey->height());
    // Sizes that would come out negative shrink to nothing instead.
    c.SSTab1->resize(qMax(0, Twips::toPixels(g.tabSetWidth)),
                     qMax(0, Twips::toPixels(g.tabSetHeight)));
    for (TabPage &tab : c.tabs)
        tab.browser->widget()->resize(qMax(0, Twips::toPixels(g.browserWidth)),
                                      qMax(0, Twips::toPixels(g.browserHeight)));
    if (g.moveMarkers) {
        m_markerLeft = g.markerLeft;
        for (int index : {FeedbackTab, FeedbackLeftTab, SellerTab, BidderTab, HomeTab})
            placeOnPage(c.tabs[static_cast<size_t>(index)].star,
                        QRect(m_markerLeft, markerTop, 420, 405));
    }
}
