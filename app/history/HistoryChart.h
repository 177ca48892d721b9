#pragma once

#include "MemberHistory.h"

#include <QChartView>
#include <QList>

class QLineSeries;

// A member's feedback score (left axis) and positive share (right axis) over time. A fact
// not read at a lookup leaves no point, so a gap is never drawn as a fall to zero.
class HistoryChart final : public QChartView
{
    Q_OBJECT

public:
    explicit HistoryChart(const QList<MemberLookup> &lookups, QWidget *parent = nullptr);

    // False when no lookup read a score or a share: there is nothing to draw.
    bool hasPoints() const { return m_hasPoints; }

private:
    bool m_hasPoints = false;
};
