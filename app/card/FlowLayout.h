#pragma once

#include <QLayout>
#include <QList>

#include <utility>

// Lays its items out left to right and starts a new line where the width ends, so a row of
// short texts fits any window and any scale. An item can be kept with the one before it: the
// two start a new line together rather than part.
class FlowLayout final : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 12,
                        int verticalSpacing = 2);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    // The widget, already added, stays on the line of the item before it.
    void keepWithPrevious(QWidget *widget);
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry
    {
        QLayoutItem *item;
        bool keptWithPrevious;
    };

    // Places the items in rect, or only measures when testOnly; returns the height used.
    int arrange(const QRect &rect, bool testOnly) const;
    // The visible items, each with the width the items kept with it need after it.
    QList<std::pair<const Entry *, int>> shownEntries(bool minimum) const;

    QList<Entry> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
