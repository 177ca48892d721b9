#pragma once

#include "TabList.h"
#include "TopBand.h"

#include <array>
#include <initializer_list>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>

class QMainWindow;

// Window geometry in twips (15 twips per device-independent pixel).
namespace Twips {
inline constexpr int perPixel = 15;
int toPixels(int twips);
int fromPixels(int pixels);
QRect toPixels(const QRect &twips);
} // namespace Twips

// The sizes that follow the window, computed from its outer width and client area (twips).
struct ResizeGeometry
{
    int lineRight = 0;
    int tabSetWidth = 0;
    int tabSetHeight = 0;
    int browserWidth = 0;
    int browserHeight = 0;
    bool moveMarkers = false;
    int markerLeft = 0;
};

ResizeGeometry computeResizeGeometry(int outerWidth, int clientWidth, int clientHeight);

// Places the controls at their designed positions and lets the tab set, the browsers and
// the loading markers follow the window's size. Texts that need more room than designed get
// it, again whenever a text changes.
class WindowLayout final : public QObject
{
public:
    WindowLayout(const TopBand &band, const TabList &tabs, QWidget *central);

    void placeDesigned();
    // outerWidth, clientWidth and clientHeight in pixels, the status bar included.
    void fitToWindow(int outerWidth, int clientWidth, int clientHeight);
    // The outer width (pixels) at which every row of controls fits into the window.
    int fittingOuterWidth() const;
    // The client height (pixels, the status bar included) below which the pages would have no
    // room left to show anything.
    static int smallestClientHeight();
    // Places the hint bars that show and moves their browsers below them.
    void placeBrowsers();
    // Places the member card above the tab set, which moves down while the card shows.
    void placeCard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOnPage(QWidget *control, const QRect &twipsInTabSet);
    void remember(QWidget *control);
    void fitTexts();
    // The size hints the fit works from and the geometry it leaves behind.
    QList<QSize> fitInputs() const;
    QList<QRect> fitResults() const;
    void placeMarker(int tabIndex);
    static int fitSequence(std::initializer_list<QWidget *> sequence, int startAfter);
    const TopBand &m_band;
    const TabList &m_tabs;
    QWidget *m_central;
    int m_markerLeft = 8160;
    int m_tabRowHeight = 0;
    // Designed geometry (pixels) of the controls that texts may widen or move.
    QHash<QWidget *, QRect> m_designed;
    std::array<int, TabCount> m_rowRight{};
    int m_topBandRight = 0;
    int m_browserTop = 0;
    int m_browserHeight = 0;
    int m_clientWidth = 0;
    // The tab set's height without the card, and how far the card pushes it down (pixels).
    int m_tabSetHeight = 0;
    int m_cardShift = 0;
    bool m_fitting = false;
    QList<QSize> m_fittedInputs;
    QList<QRect> m_fittedResults;
};
