#pragma once

#include "MainControls.h"

#include <initializer_list>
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
// the loading markers follow the window's size.
class WindowLayout final
{
public:
    explicit WindowLayout(MainControls &controls);

    void placeDesigned();
    // outerWidth, clientWidth and clientHeight in pixels, the status bar included.
    void fitToWindow(int outerWidth, int clientWidth, int clientHeight);

private:
    void placeOnPage(QWidget *control, const QRect &twipsInTabSet);
    static void fitRow(std::initializer_list<QWidget *> row);

    MainControls &m_controls;
    int m_markerLeft = 8160;
    int m_tabRowHeight = 0;
};
