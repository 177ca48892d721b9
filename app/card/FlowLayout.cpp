/*
 * Arranges layout items in lines, with the height depending on the width given. The measuring and
 * the placing share one routine, arrange, so the height promised to Qt matches the lines later
 * laid out. It works from shownEntries, which drops empty items and works out how much room each
 * item must reserve for those kept with it. The layout owns its items until takeAt hands them
 * over.
 */
#include "FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
{
}

// Deletes the items but not their widgets, which belong to the parent widget. takeAt gives null
// once the list is empty, and that ends the loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append({item, false});
}

// Call it after the widget is added, since it marks an existing entry.
void FlowLayout::keepWithPrevious(QWidget *widget)
{
    for (Entry &entry : m_items) {
        if (entry.item->widget() == widget)
            entry.keptWithPrevious = true;
    }
    invalidate();
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).item : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index).item : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), true);
}

// With spacing 12 and widths A 50, B 40 and C 30, B and C both kept, A ends with 94, B with 42 and
// C with 0. The pointers lead into m_items, so the list must not change while the result is in
// use. A kept item whose predecessor is hidden joins the last shown item before it.
QList<std::pair<const FlowLayout::Entry *, int>> FlowLayout::shownEntries(bool minimum) const
{
    QList<std::pair<const Entry *, int>> shown;
    for (const Entry &entry : m_items) {
        if (entry.item->isEmpty())
            continue;
        if (entry.keptWithPrevious) {
            const int width =
                minimum ? entry.item->minimumSize().width() : entry.item->sizeHint().width();
            // Every item before it in its run needs room for it too.
            for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
                it->second += m_horizontalSpacing + width;
                if (!it->first->keptWithPrevious)
                    break;
            }
        }
        shown.append({&entry, 0});
    }
    return shown;
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item and those kept with it: the rest can go to lines of their
    // own.
    QSize size;
    for (const auto &[entry, keptWidth] : shownEntries(true)) {
        const QSize item = entry->item->minimumSize();
        // The first item of a run already counts the whole run, so a kept item adds just its own
        // width.
        size = size.expandedTo(QSize(
            entry->keptWithPrevious ? item.width() : item.width() + keptWidth, item.height()));
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All on one line.
    int width = 0;
    int height = 0;
    for (const Entry &entry : m_items) {
        const QLayoutItem *item = entry.item;
        if (item->isEmpty())
            continue;
        if (width > 0)
            width += m_horizontalSpacing;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(),
                 height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, false);
}

int FlowLayout::arrange(const QRect &rect, bool testOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // One past the last pixel, unlike QRect::right(), so an item that ends exactly here still
    // fits.
    const int right = area.x() + area.width();
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (const auto &[entry, keptWidth] : shownEntries(false)) {
        QLayoutItem *item = entry->item;
        QSize size = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // In an area 300 wide, a text of 280 followed by 62 of kept width narrows to 238, provided
        // its minimum allows it, and the two fill the line exactly.
        if (item->hasHeightForWidth()) {
            // A text that wraps narrows to leave room for what is kept with it, and grows
            // downwards when it has to narrow.
            if (keptWidth > 0)
                size.setWidth(qMin(size.width(),
                                   qMax(area.width() - keptWidth, item->minimumSize().width())));
            size.setHeight(item->heightForWidth(size.width()));
        }
        // An item kept with the one before goes to a new line only when it alone does not fit.
        const int needed = size.width() + (entry->keptWithPrevious ? 0 : keptWidth);
        // The first test keeps an item at the start of a line where it is, however wide, so no
        // empty line arises.
        if (x > area.x() && x + needed > right) {
            x = area.x();
            y += lineHeight + m_verticalSpacing;
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_horizontalSpacing;
        lineHeight = qMax(lineHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    // y began below the top margin, so that margin is already counted. Two lines of 16 with
    // spacing 2 and margins of 3 give 40.
    return y + lineHeight - rect.y() + margins.bottom();
}
