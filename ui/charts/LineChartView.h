#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "widgets/Charts.h"

class QChart;
class QLineSeries;
class QScatterSeries;

namespace saldovyn {

namespace chart {
class Tooltip;
}

// The LineChart of widgets/Charts.h on Qt Charts: a graphics view that shows
// one QChart across its whole area, as QChartView does.
class LineChartView : public LineChart {
public:
    explicit LineChartView(LineChartOptions options, QWidget* parent = nullptr);

    int pointCount() const override { return static_cast<int>(options_.xLabels.size()); }
    int hoveredIndex() const override { return hovered_; }
    void setHoveredIndex(int index) override;
    QString tooltipText() const override;
    QStringList lineNames() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QChart* chart() const { return chart_; }
    int indexAt(QPointF widgetPos) const;
    double xAt(qsizetype index) const;

    LineChartOptions options_;
    QChart* chart_;
    QList<QLineSeries*> curves_;
    QList<QScatterSeries*> hoverDots_;
    std::optional<QString> description_;  // the accessible description while nothing is hovered
    chart::Tooltip* tooltip_;
    int hovered_ = -1;
};

}  // namespace saldovyn
