/*
 * Draws a pie of fixed radius with its own labels around the rim and a tooltip for the slice under
 * the mouse. The constructor creates slices and labels in the same order, and place() pairs them
 * by index. Sizes and positions are set whenever the chart reports a new plot area.
 */
#include "charts/PieChartView.h"

#include <QChart>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>
#include <cmath>

#include "charts/ChartStyle.h"
#include "widgets/Theme.h"

namespace saldovyn {

using theme::Colour;

// The chart is handed to the view's constructor: a view made without one makes
// a chart of its own, which a later setChart() would leave behind unowned.
PieChartView::PieChartView(const PieChartOptions& options, QWidget* parent)
    : QChartView(new QChart, parent), radius_(options.radius), series_(new QPieSeries) {
    for (const PieChartSlice& spec : options.slices) {
        auto* slice = series_->append(spec.label, spec.value);
        slice->setColor(spec.colour);
        slice->setBorderColor(theme::colour(Colour::Surface));
    }
    QChart* pie = chart();
    chart::styleChart(pie);
    pie->addSeries(series_);
    pie->legend()->hide();
    setRenderHint(QPainter::Antialiasing);
    for (QPieSlice* slice : series_->slices()) {
        // As a child of the chart the label is drawn in its coordinates and deleted with it.
        auto* label = new QGraphicsSimpleTextItem(slice->label(), pie);
        label->setBrush(theme::colour(Colour::InkBody));
        label->setFont(chart::smallFont());
        labels_ << label;
    }
    connect(pie, &QChart::plotAreaChanged, this, [this](const QRectF& plot) { place(plot); });

    auto* tooltip = new chart::Tooltip(this);
    for (qsizetype i = 0; i < series_->count(); ++i) {
        // Copied for the lambda, because options is only a reference and may be gone when the
        // mouse arrives.
        const QString text = options.slices[static_cast<std::size_t>(i)].hoverText;
        connect(series_->slices().at(i), &QPieSlice::hovered, this, [this, tooltip, text](bool on) {
            if (!on) {
                tooltip->hide();
                return;
            }
            tooltip->showAt(text, mapFromGlobal(QCursor::pos()));
        });
    }
}

void PieChartView::place(const QRectF& plot) {
    const double side = std::min(plot.width(), plot.height());
    if (side <= 0) return;
    // The pie size is a share of the shorter side: radius 80 in a side of 200 gives 0.8. A side
    // below twice the radius caps it at 1.
    series_->setPieSize(std::min(1.0, 2.0 * radius_ / side));
    const QPointF centre = plot.center();
    const double radius = radius_ + 6;
    for (qsizetype i = 0; i < labels_.size(); ++i) {
        const QPieSlice* slice = series_->slices().at(i);
        // Qt measures pie angles in degrees clockwise from the top, hence sine for x and negative
        // cosine for y. A slice from 0 to 90 has its label at 45, up and to the right.
        const double angle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
        const QPointF at = centre + QPointF(std::sin(angle) * radius, -std::cos(angle) * radius);
        const QRectF box = labels_[i]->boundingRect();
        // Labels on the right start at the rim and those on the left end there. The small
        // tolerance keeps a label at the very top or bottom from changing sides through rounding.
        const double x = std::sin(angle) >= -0.05 ? at.x() : at.x() - box.width();
        labels_[i]->setPos(x, at.y() - box.height() / 2);
    }
}

}  // namespace saldovyn
