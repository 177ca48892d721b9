#pragma once

#include "TopBand.h"
#include "Twips.h"

#include <initializer_list>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>

class QTabWidget;

// The sizes that follow the window, computed from its outer width and client area (twips).
struct ResizeGeometry
{
    int lineRight = 0;
    int tabSetWidth = 0;
    int tabSetHeight = 0;
};

ResizeGeometry computeResizeGeometry(int outerWidth, int clientWidth, int clientHeight);

// Places the top band's controls at their designed positions and lets the tab set follow the
// window's size; each tab lays out its own page. Texts that need more room than designed get
// it, again whenever a text changes.
class WindowLayout final : public QObject
{
public:
    WindowLayout(const TopBand &band, QTabWidget *tabSet, QWidget *central);

    void placeDesigned();
    // outerWidth, clientWidth and clientHeight in pixels, the status bar included.
    void fitToWindow(int outerWidth, int clientWidth, int clientHeight);
    // The outer width (pixels) at which the top band and every tab's page fit into the window.
    int fittingOuterWidth() const;
    // The client height (pixels, the status bar included) below which the pages would have no
    // room left to show anything.
    static int smallestClientHeight();
    // Places the member card above the tab set, which moves down while the card shows.
    void placeCard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remember(QWidget *control);
    void layOutPagesOutOfSight();
    void fitTexts();
    // The size hints the fit works from and the geometry it leaves behind.
    QList<QSize> fitInputs() const;
    QList<QRect> fitResults() const;
    static int fitSequence(std::initializer_list<QWidget *> sequence, int startAfter);
    const TopBand &m_band;
    QTabWidget *m_tabSet;
    QWidget *m_central;
    // Designed geometry (pixels) of the controls that texts may widen or move.
    QHash<QWidget *, QRect> m_designed;
    int m_topBandRight = 0;
    int m_clientWidth = 0;
    // The tab set's height without the card, and how far the card pushes it down (pixels).
    int m_tabSetHeight = 0;
    int m_cardShift = 0;
    bool m_fitting = false;
    QList<QSize> m_fittedInputs;
    QList<QRect> m_fittedResults;
};
