#include "WindowLayout.h"

#include "MemberCard.h"

#include <limits>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {
constexpr int tabSetLeft = -15;
constexpr int tabSetTop = 765;
// Start of a sequence with nothing before it.
constexpr int noneBefore = std::numeric_limits<int>::min();
// Room between a control that has grown and the one it pushes along.
constexpr int gap = 4;
} // namespace

ResizeGeometry computeResizeGeometry(int outerWidth, int clientWidth, int clientHeight)
{
    ResizeGeometry g;
    g.lineRight = clientWidth;
    g.tabSetWidth = outerWidth - 80;
    g.tabSetHeight = clientHeight - 1010;
    return g;
}

WindowLayout::WindowLayout(const TopBand &band, QTabWidget *tabSet, QWidget *central)
    : m_band(band)
    , m_tabSet(tabSet)
    , m_central(central)
{
}

void WindowLayout::remember(QWidget *control)
{
    m_designed.insert(control, control->geometry());
}

void WindowLayout::placeDesigned()
{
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
    place(m_tabSet, tabSetLeft, tabSetTop, 8715, 4350);
    place(m_band.greyLine, 0, 345, 8895, 15);
    place(m_band.whiteLine, 0, 355, 8895, 15);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_band.mainToolbar, m_band.userIdLabel, m_band.userIdBox, m_band.checkFrame,
             m_band.checkToolbar, m_band.refreshLabel, m_band.refreshStateLabel, m_band.flagLabel})
        remember(w);

    m_tabSetHeight = m_tabSet->height();
    m_clientWidth = m_band.whiteLine->width();
    fitTexts();
    connect(m_band.memberCard, &MemberCard::shapeChanged, this, &WindowLayout::placeCard);

    // A caption set later (a site, a refresh period) asks its parent for a new layout.
    m_central->installEventFilter(this);
    // Only the page in front hears that the tab set's size changed.
    for (int index = 0; index < m_tabSet->count(); ++index)
        m_tabSet->widget(index)->installEventFilter(this);
}

bool WindowLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_central) {
        // A page: the one in front was resized, or one out of sight asks for a new layout (a
        // caption of it changed), which Qt gives a hidden page only once it is shown.
        auto *page = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Resize)
            layOutPagesOutOfSight();
        else if (event->type() == QEvent::LayoutRequest && page->isHidden() && page->layout())
            page->layout()->activate();
        return QObject::eventFilter(watched, event);
    }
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
    hints.reserve(m_designed.size());
    for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it)
        hints.append(it.key()->sizeHint());
    return hints;
}

QList<QRect> WindowLayout::fitResults() const
{
    QList<QRect> geometries;
    geometries.reserve(m_designed.size() + 1);
    for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it)
        geometries.append(it.key()->geometry());
    geometries.append(m_band.checkFrame->geometry());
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

    m_fittedInputs = fitInputs();
    m_fittedResults = fitResults();
    m_fitting = false;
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
    m_tabSet->setGeometry(m_tabSet->x(), top + shift, m_tabSet->width(),
                          qMax(0, m_tabSetHeight - shift));
}

void WindowLayout::layOutPagesOutOfSight()
{
    // The tab set sizes only the page in front, and a hidden page lays itself out only once
    // shown: a page loading behind the one in front gets the size it will be shown at now, so
    // that it need not lay out twice.
    const QWidget *front = m_tabSet->currentWidget();
    if (!front)
        return;
    for (int index = 0; index < m_tabSet->count(); ++index) {
        QWidget *page = m_tabSet->widget(index);
        if (!page->isHidden() || !page->layout())
            continue;
        page->setGeometry(front->geometry());
        page->layout()->setGeometry(page->rect());
    }
}

int WindowLayout::fittingOuterWidth() const
{
    // The tab set needs what its widest page asks for and room for every tab's caption.
    const int frame = 2 * m_tabSet->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int tabSetWidth =
        qMax(m_tabSet->minimumSizeHint().width(), m_tabSet->tabBar()->sizeHint().width() + frame);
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
    m_tabSet->resize(qMax(0, Twips::toPixels(g.tabSetWidth)),
                     qMax(0, m_tabSetHeight - m_cardShift));
    placeCard();
}
