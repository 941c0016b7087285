/*
 * Draws lines and value bands over a shared row of x labels and lets the user pick a point by
 * mouse or keyboard. The constructor turns the options into axes and series once; afterwards only
 * the hovered point and the layout change. Mouse and key events both end in setHoveredIndex(),
 * which moves the hover dots, updates the accessible description and places the tooltip. curves_
 * and hoverDots_ hold one entry per line in the order of options_.lines, and the hover code relies
 * on that.
 */
#include "charts/LineChartView.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

#include "charts/ChartStyle.h"
#include "widgets/MonotoneCurve.h"
#include "widgets/Palette.h"

namespace saldovyn {

namespace {

// Enough samples for a smooth curve at chart sizes, without drawing thousands of
// segments for a long history.
int stepsPerSegment(qsizetype points) {
    // Fewer than two points have no segment, and one point would divide by zero below.
    if (points < 2) return 1;
    // About 1200 samples are shared among the segments: 13 points give 100, cut to 16; 201 points
    // give 6; 1300 points give 0, raised to 1.
    return static_cast<int>(std::clamp<qsizetype>(1200 / (points - 1), 1, 16));
}

}  // namespace

LineChartView::LineChartView(LineChartOptions options, QWidget* parent)
    : LineChart(parent), options_(std::move(options)), chart_(new QChart) {
    // What QChartView does: the chart is the scene's one item and fills the view.
    auto* scene = new QGraphicsScene(this);
    // The scene takes ownership of the chart, and the view owns the scene as its parent.
    scene->addItem(chart_);
    setScene(scene);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // work.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(theme::colour(theme::Colour::Surface));
    setFocusPolicy(options_.keyboard ? Qt::StrongFocus : Qt::NoFocus);

    QChart* c = chart();
    chart::styleChart(c);

    const auto count = options_.xLabels.size();
    double low = 0.0;
    double high = 0.0;
    bool any = false;
    // The first finite value replaces both starting zeros, so values from 5 to 9 give that range
    // and not 0 to 9. NaN and infinity stand for missing points and must not stretch the axis.
    auto cover = [&](double v) {
        if (!std::isfinite(v)) return;
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    };
    for (const ChartLine& line : options_.lines)
        for (double v : line.values) cover(v);
    for (const ChartBand& band : options_.bands) {
        for (double v : band.low) cover(v);
        for (double v : band.high) cover(v);
    }
    if (options_.fromZero) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    // At least one tick is needed here, as front() and back() are read below.
    const std::vector<double> ticks = axisTicks(low, high, options_.axisText);

    auto* xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart::styleAxis(xAxis);
    if (count > 1) {
        // A little room at both ends so the first and last dots are whole.
        const double pad = 0.02 * (xAt(count - 1) - xAt(0));
        // Positions 0 to 10 give a range of -0.2 to 10.2.
        xAxis->setRange(xAt(0) - pad, xAt(count - 1) + pad);
        xAxis->setStartValue(xAt(0) - pad);
    } else {
        // One label has no span to take a share of, and a range of zero width could not be drawn.
        // Without a position of its own the point is at 0, the middle.
        xAxis->setRange(-1, 1);
        xAxis->setStartValue(-1);
    }
    // Rounds up so the labels stay within the limit: 30 labels with a limit of 12 give (30 + 11) /
    // 12 = 3, so every third is tried and 10 remain at most.
    const int every = static_cast<int>(std::max<qsizetype>(
        1, (count + options_.maxXLabels - 1) / std::max(1, options_.maxXLabels)));
    QSet<QString> used;
    for (qsizetype i = 0; i < count; i += every) {
        // Category labels must be unique; a repeated date keeps its first label.
        if (used.contains(options_.xLabels[i])) continue;
        used.insert(options_.xLabels[i]);
        xAxis->append(options_.xLabels[i], xAt(i));
    }

    auto* yAxis = new QCategoryAxis;
    yAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart::styleAxis(yAxis);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    // Each category runs from the end of the one before it, and the label sits on its end value.
    // Starting a millionth of a step below the first tick keeps the first category from being
    // empty: ticks 0, 50, 100 start at -0.00005.
    yAxis->setStartValue(ticks.front() - step * 1e-6);
    for (double v : ticks) {
        yAxis->append(options_.axisText ? options_.axisText(v) : QString::number(v), v);
    }
    yAxis->setRange(ticks.front(), ticks.back());

    c->addAxis(xAxis, Qt::AlignBottom);
    c->addAxis(yAxis, Qt::AlignLeft);
    auto add = [&](QAbstractSeries* series, bool inLegend) {
        // The order matters: a series can be attached only to axes of the chart it is already in,
        // and its legend markers exist only once it has been added.
        c->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        if (!inLegend)
            for (QLegendMarker* marker : c->legend()->markers(series)) marker->setVisible(false);
    };

    // Bands first, so that the lines are drawn over them.
    for (const ChartBand& band : options_.bands) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        for (qsizetype i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // A point goes into both edges or into neither, so the edges keep the same x values.
            // The band spans a gap straight from one complete point to the next.
            if (at >= band.low.size() || at >= band.high.size() || !std::isfinite(band.low[at]) ||
                !std::isfinite(band.high[at]))
                continue;
            upper->append(xAt(i), band.high[at]);
            lower->append(xAt(i), band.low[at]);
        }
        auto* area = new QAreaSeries(upper, lower);
        // An area series does not own its edges; the area takes them, so they go with the chart.
        upper->setParent(area);
        lower->setParent(area);
        area->setName(band.name);
        area->setColor(band.colour);
        area->setBorderColor(band.colour);
        area->setPen(Qt::NoPen);
        add(area, true);
        // The legend would draw the area's marker with a default outline.
        QColor edge = band.colour;
        // The edge is three times as opaque as the fill, up to the maximum: alpha 40 gives 120,
        // alpha 100 gives 255.
        edge.setAlpha(std::min(255, band.colour.alpha() * 3));
        for (QLegendMarker* marker : c->legend()->markers(area)) {
            marker->setShape(QLegend::MarkerShapeRectangle);
            marker->setBrush(band.colour);
            marker->setPen(QPen(edge, 1));
        }
    }

    for (const ChartLine& line : options_.lines) {
        std::vector<CurvePoint> points;
        points.reserve(line.values.size());
        // Missing values are left out, so the curve bridges them, and values beyond the last label
        // are ignored. From here on a position in points is no longer a label index.
        for (std::size_t i = 0; i < line.values.size() && i < std::size_t(count); ++i) {
            if (std::isfinite(line.values[i]))
                points.push_back({xAt(qsizetype(i)), line.values[i]});
        }

        auto* curve = new QLineSeries;
        curve->setName(line.name);
        QPen pen(line.colour, options_.lineWidth);
        pen.setStyle(line.style);
        // A round cap would lengthen each dash by half the pen's width at both ends and eat into
        // the gaps.
        pen.setCapStyle(line.style == Qt::SolidLine ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        curve->setPen(pen);
        QList<QPointF> samples;
        for (const CurvePoint& p :
             sampleMonotoneCurve(points, stepsPerSegment(qsizetype(points.size())))) {
            samples.append(QPointF(p.x, p.y));
        }
        // Sets all samples in one go, which spares the chart an update for each point.
        curve->replace(samples);
        add(curve, true);

        if (line.dots) {
            auto* dots = new QScatterSeries;
            dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            dots->setMarkerSize(6);  // radius 3
            dots->setColor(line.colour);
            dots->setBorderColor(line.colour);
            QList<QPointF> dotPoints;
            for (const CurvePoint& p : points) dotPoints.append(QPointF(p.x, p.y));
            dots->replace(dotPoints);
            add(dots, false);
        }

        // Stays empty until setHoveredIndex() gives it its one point. It is added even for a line
        // without values, so that the index into hoverDots_ still matches options_.lines.
        auto* hover = new QScatterSeries;
        hover->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        hover->setMarkerSize(10);  // radius 5
        hover->setColor(line.colour);
        hover->setBorderColor(theme::colour(theme::Colour::Surface));
        add(hover, false);
        curves_.append(curve);
        hoverDots_.append(hover);
    }

    QStringList names;
    for (const ChartLine& line : options_.lines) names << line.name;
    for (const ChartBand& band : options_.bands) names << band.name;
    setAccessibleName(names.join(QStringLiteral(", ")));
    // A child of the view and not of the chart, so its anchor is given in widget coordinates.
    tooltip_ = new chart::Tooltip(this);
}

void LineChartView::resizeEvent(QResizeEvent* event) {
    LineChart::resizeEvent(event);
    // Chart and scene rectangle follow the view's size together, so there is nothing to scroll.
    chart_->resize(size());
    setSceneRect(chart_->geometry());
}

double LineChartView::xAt(qsizetype index) const {
    const auto at = static_cast<std::size_t>(index);
    // Without a given position the index itself is the x value, which spaces the points evenly.
    return at < options_.xPositions.size() ? options_.xPositions[at] : static_cast<double>(index);
}

int LineChartView::indexAt(QPointF widgetPos) const {
    // mapToValue() below needs a curve to refer to, so a chart with bands alone has no hovered
    // point.
    if (curves_.isEmpty() || options_.xLabels.isEmpty()) return -1;
    const QPointF inChart = chart()->mapFromScene(mapToScene(widgetPos.toPoint()));
    // Six pixels of slack keep points on the edge of the plot within reach of the mouse.
    const QRectF plot = chart()->plotArea().adjusted(-6, -6, 6, 6);
    if (!plot.contains(inChart)) return -1;
    const double x = chart()->mapToValue(inChart, curves_.front()).x();
    // The nearest point: the first at or after x, or the one before it.
    int lo = 0;
    int hi = pointCount() - 1;
    // The binary search needs the x positions in ascending order. Past the last point it stops at
    // the last index.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (xAt(mid) < x) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // With positions 0, 10, 20 and x = 14 the search ends at 20; 14 is 4 from 10 and 6 from 20, so
    // index 1 wins. A tie stays with the later point.
    if (lo > 0 && x - xAt(lo - 1) < xAt(lo) - x) --lo;
    return lo;
}

void LineChartView::setHoveredIndex(int index) {
    if (index >= pointCount()) index = -1;
    // Mouse moves near the same point end here, without placing the tooltip again.
    if (index == hovered_) return;
    hovered_ = index;
    std::optional<double> anchorY;
    for (qsizetype i = 0; i < hoverDots_.size(); ++i) {
        const std::vector<double>& values = options_.lines[static_cast<std::size_t>(i)].values;
        const auto at = static_cast<std::size_t>(index);
        if (index >= 0 && at < values.size() && std::isfinite(values[at])) {
            hoverDots_[i]->replace(QList<QPointF>{QPointF(xAt(index), values[at])});
            // The first line with a value at this index sets the tooltip's height; if none has
            // one, the tooltip is placed at 0.
            if (!anchorY) anchorY = values[at];
        } else {
            hoverDots_[i]->clear();
        }
    }
    if (options_.keyboard) {
        // The description is saved at the first change of hover, not in the constructor, so one
        // set in between is kept and comes back when the hover ends.
        if (!description_) description_ = accessibleDescription();
        setAccessibleDescription(index < 0 ? *description_ : tooltipText());
    }
    if (index < 0 || curves_.isEmpty()) {
        tooltip_->hide();
        return;
    }
    const QPointF scenePos = chart()->mapToScene(
        chart()->mapToPosition(QPointF(xAt(index), anchorY.value_or(0.0)), curves_.front()));
    // tooltipText() reads hovered_, which is why that is set before anything else above.
    tooltip_->showAt(tooltipText(), mapFromScene(scenePos));
}

QString LineChartView::tooltipText() const {
    if (hovered_ < 0) return {};
    // A ready-made hover text replaces the whole tooltip. Otherwise a heading comes first, then a
    // row for each line with a finite value here.
    if (hovered_ < options_.hoverTexts.size()) return options_.hoverTexts[hovered_];
    QStringList lines{hovered_ < options_.hoverLabels.size() ? options_.hoverLabels[hovered_]
                                                             : options_.xLabels[hovered_]};
    for (const ChartLine& line : options_.lines) {
        if (static_cast<std::size_t>(hovered_) >= line.values.size()) continue;
        const double v = line.values[hovered_];
        if (!std::isfinite(v)) continue;
        const QString value = options_.valueText ? options_.valueText(v) : QString::number(v);
        // A lone line needs no name: "120" instead of "Food: 120".
        lines << (options_.lines.size() == 1 ? value : line.name + QStringLiteral(": ") + value);
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList LineChartView::lineNames() const {
    QStringList names;
    for (const QLineSeries* curve : curves_) names << curve->name();
    return names;
}

void LineChartView::mouseMoveEvent(QMouseEvent* event) {
    setHoveredIndex(indexAt(event->position()));
    LineChart::mouseMoveEvent(event);
}

void LineChartView::leaveEvent(QEvent* event) {
    setHoveredIndex(-1);
    LineChart::leaveEvent(event);
}

void LineChartView::keyPressEvent(QKeyEvent* event) {
    const int last = pointCount() - 1;
    // Keys that the chart cannot use go to the base class, as do the unhandled ones in the switch.
    if (!options_.keyboard || last < 0) return LineChart::keyPressEvent(event);
    // Without a hovered point the keys start at the latest one.
    const int from = hovered_ < 0 ? last : hovered_;
    switch (event->key()) {
        case Qt::Key_Left:
            // The first press only shows the latest point: with 5 points Left selects index 4, and
            // the next Left goes to 3.
            setHoveredIndex(hovered_ < 0 ? last : std::max(0, from - 1));
            break;
        case Qt::Key_Right:
            setHoveredIndex(hovered_ < 0 ? last : std::min(last, from + 1));
            break;
        case Qt::Key_Home:
            setHoveredIndex(0);
            break;
        case Qt::Key_End:
            setHoveredIndex(last);
            break;
        default:
            return LineChart::keyPressEvent(event);
    }
    event->accept();
}

void LineChartView::focusOutEvent(QFocusEvent* event) {
    // A point picked by keyboard would otherwise stay marked after the focus has moved on.
    setHoveredIndex(-1);
    LineChart::focusOutEvent(event);
}

}  // namespace saldovyn
