#include "HistoryChart.h"

#include <memory>

#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The score's round points are drawn by the chart at three times its line's width.
constexpr int scoreLineWidth = 3;
constexpr int squareSize = 12;

struct AxisRange
{
    double min;
    double max;
    double step;
};

// 1, 2 or 5 times a power of ten, at least `rough`: ticks people read at a glance.
double niceStep(double rough)
{
    if (rough <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    if (fraction <= 1)
        return power;
    if (fraction <= 2)
        return 2 * power;
    if (fraction <= 5)
        return 5 * power;
    return 10 * power;
}

// Padded so that no point sits on the edge, also when every value is the same.
AxisRange rangeAround(double lowest, double highest, double smallestStep)
{
    const double span = highest - lowest;
    const double pad = span > 0 ? span * 0.1 : std::max(std::abs(highest) * 0.02, smallestStep);
    const double low = lowest - pad;
    const double high = highest + pad;
    const double step = std::max(niceStep((high - low) / 4), smallestStep);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// ceiling: the most a value can be (a share's 100 %); the axis never runs past it.
void applyRange(QValueAxis *axis, const QLineSeries *series, double smallestStep,
                double ceiling = std::numeric_limits<double>::infinity())
{
    const QList<QPointF> points = series->points();
    if (points.isEmpty()) {
        axis->setVisible(false);
        return;
    }
    const auto [lowest, highest] =
        std::minmax_element(points.cbegin(), points.cend(),
                            [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    const AxisRange range = rangeAround(lowest->y(), highest->y(), smallestStep);
    axis->setRange(range.min, std::min(range.max, ceiling));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(range.step);
    axis->setLabelFormat(range.step < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
}

// An open square, so the share's points differ from the score's round ones in shape too,
// and a score point under a share point still shows through.
QImage squareMarker(const QColor &color, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int border = 2;
    painter.fillRect(QRect(0, 0, size, border), color);
    painter.fillRect(QRect(0, size - border, size, border), color);
    painter.fillRect(QRect(0, 0, border, size), color);
    painter.fillRect(QRect(size - border, 0, border, size), color);
    return image;
}

} // namespace

HistoryChart::HistoryChart(const QList<MemberLookup> &lookups, QWidget *parent)
    : QChartView(parent)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    // Room goes to the plot, which is small on a small screen.
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    // The view comes with an empty chart of its own, which it gives up, not deletes.
    std::unique_ptr<QChart> empty(QChartView::chart());
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setAccessibleName(tr("Feedback score and positive share over time"));

    auto *score = new QLineSeries(chart);
    score->setObjectName(QStringLiteral("scoreSeries"));
    score->setName(tr("Feedback score"));
    auto *positive = new QLineSeries(chart);
    positive->setObjectName(QStringLiteral("positiveSeries"));
    positive->setName(tr("Positive %"));

    qint64 first = 0;
    qint64 last = 0;
    for (const MemberLookup &lookup : lookups) {
        const qint64 when = lookup.when.toMSecsSinceEpoch();
        const std::optional<qint64> scored = lookup.facts.count(MemberFact::FeedbackScore);
        const std::optional<double> share = lookup.facts.percent(MemberFact::PositivePercent);
        const bool read = scored || share;
        if (!read)
            continue;
        if (!m_hasPoints || when < first)
            first = when;
        if (!m_hasPoints || when > last)
            last = when;
        m_hasPoints = true;
        const auto x = static_cast<qreal>(when);
        if (scored)
            score->append(x, static_cast<qreal>(*scored));
        if (share)
            positive->append(x, *share);
    }

    chart->addSeries(score);
    chart->addSeries(positive);
    // Each point is marked, so a single lookup still shows: the score's round, the share's
    // square on a dashed line.
    QPen solid = score->pen();
    solid.setWidth(scoreLineWidth);
    score->setPen(solid);
    score->setPointsVisible(true);
    QPen dashed = positive->pen();
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(2);
    positive->setPen(dashed);
    positive->setMarkerSize(squareSize);
    positive->setLightMarker(squareMarker(positive->color(), squareSize));

    auto *time = new QDateTimeAxis(chart);
    const qint64 day = 24 * 60 * 60 * 1000;
    const qint64 pad = first == last ? day : std::max<qint64>((last - first) / 20, 60 * 1000);
    time->setRange(QDateTime::fromMSecsSinceEpoch(first - pad),
                   QDateTime::fromMSecsSinceEpoch(last + pad));
    const QLocale locale;
    if (first == last) {
        // The day before, the lookup's own day in the middle, the day after.
        time->setTickCount(3);
        time->setFormat(locale.dateFormat(QLocale::ShortFormat));
    } else if (last - first > 2 * day) {
        time->setTickCount(4);
        time->setFormat(locale.dateFormat(QLocale::ShortFormat));
    } else if (QDateTime::fromMSecsSinceEpoch(first - pad).date() ==
               QDateTime::fromMSecsSinceEpoch(last + pad).date()) {
        // All on one day: the table says which; the hour is what tells them apart.
        time->setTickCount(3);
        time->setFormat(locale.timeFormat(QLocale::ShortFormat));
    } else {
        // Lookups within a day or two differ only by the hour; fewer, longer labels.
        time->setTickCount(3);
        time->setFormat(locale.dateTimeFormat(QLocale::ShortFormat));
    }
    chart->addAxis(time, Qt::AlignBottom);

    auto *scoreAxis = new QValueAxis(chart);
    scoreAxis->setTitleText(tr("Feedback score"));
    chart->addAxis(scoreAxis, Qt::AlignLeft);
    auto *positiveAxis = new QValueAxis(chart);
    positiveAxis->setTitleText(tr("Positive %"));
    chart->addAxis(positiveAxis, Qt::AlignRight);

    score->attachAxis(time);
    score->attachAxis(scoreAxis);
    positive->attachAxis(time);
    positive->attachAxis(positiveAxis);
    applyRange(scoreAxis, score, 1);
    applyRange(positiveAxis, positive, 0.1, 100);

    // A fact never read gets neither an axis nor a legend entry.
    for (QLineSeries *series : {score, positive}) {
        if (series->count() > 0)
            continue;
        const QList<QLegendMarker *> markers = chart->legend()->markers(series);
        for (QLegendMarker *marker : markers)
            marker->setVisible(false);
    }
}
