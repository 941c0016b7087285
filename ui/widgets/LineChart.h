#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QCategoryAxis;
class QLineSeries;
class QScatterSeries;

namespace saldovyn {

namespace chart {
class Tooltip;
}

// One line of a LineChart: a value for every point of the x axis.
struct ChartLine {
    QString name;  // shown in the legend and, with several lines, in the tooltip
    QColor color;
    std::vector<double> values;
};

struct LineChartOptions {
    QStringList xLabels;  // one per point, left to right
    QStringList hoverLabels;  // the tooltip's heading per point; the x label when empty
    std::vector<ChartLine> lines;
    std::function<QString(double)> axisText;   // y-axis labels
    std::function<QString(double)> valueText;  // values in the tooltip
    qreal lineWidth = 3;
    bool fromZero = false;  // the value axis starts at 0 (amounts that are never negative)
    int maxXLabels = 8;  // labels are thinned out evenly beyond this
};

// A line chart drawn as a monotone cubic through the points (it never
// overshoots: a smooth spline would show values that never occurred), with dots
// at the points, a dashed grid, and on hover a bigger dot and a tooltip with
// the point's x label and values.
class LineChart : public QChartView {
public:
    explicit LineChart(LineChartOptions options, QWidget* parent = nullptr);

    // The point under the mouse, or −1.
    int hoveredIndex() const { return hovered_; }
    // Shows the hover state of a point (−1 clears it); the mouse does the same.
    void setHoveredIndex(int index);
    QString tooltipText() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int indexAt(QPointF widgetPos) const;

    LineChartOptions options_;
    QList<QLineSeries*> curves_;
    QList<QScatterSeries*> hoverDots_;
    chart::Tooltip* tooltip_;
    int hovered_ = -1;
};

// Round tick values covering [min, max] (about five intervals of 1, 2 or 5 times
// a power of ten), coarser where needed so that no two ticks get the same label.
std::vector<double> axisTicks(double min, double max,
                              const std::function<QString(double)>& text);

}  // namespace saldovyn
