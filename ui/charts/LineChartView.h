#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QCategoryAxis;
class QLineSeries;
class QScatterSeries;

namespace saldovyn {

namespace chart {
class Tooltip;
}

// One line of a LineChart: a value for every point of the x axis; NaN where
// the line has no value (it is drawn through the others).
struct ChartLine {
    QString name;  // shown in the legend and, with several lines, in the tooltip
    QColor colour;
    std::vector<double> values;
    Qt::PenStyle style = Qt::SolidLine;
    bool dots = true;  // a dot at every value (the hovered one gets a dot anyway)
};

// A shaded range between two values per point (NaN where it has none), drawn
// under the lines and named in the legend.
struct ChartBand {
    QString name;
    QColor colour;
    std::vector<double> low;
    std::vector<double> high;
};

struct LineChartOptions {
    QStringList xLabels;  // one per point, left to right
    // Where each point stands on the x axis, increasing; 0, 1, 2, … when empty.
    std::vector<double> xPositions;
    QStringList hoverLabels;  // the tooltip's heading per point; the x label when empty
    // The whole tooltip per point; when empty it is the heading and the values.
    QStringList hoverTexts;
    std::vector<ChartLine> lines;
    std::vector<ChartBand> bands;
    std::function<QString(double)> axisText;   // y-axis labels
    std::function<QString(double)> valueText;  // values in the tooltip
    qreal lineWidth = 3;
    bool fromZero = false;  // the value axis starts at 0 (amounts that are never negative)
    int maxXLabels = 8;     // labels are thinned out evenly beyond this
    // The chart takes the keyboard focus: the arrow keys, Home and End move the
    // hovered point, and its tooltip text becomes the accessible description.
    bool keyboard = false;
};

// A line chart drawn as a monotone cubic through the points (it never
// overshoots: a smooth spline would show values that never occurred), with dots
// at the points, a dashed grid, and on hover a bigger dot and a tooltip with
// the point's x label and values (or the text given for the point).
class LineChart : public QChartView {
public:
    explicit LineChart(LineChartOptions options, QWidget* parent = nullptr);

    int pointCount() const { return static_cast<int>(options_.xLabels.size()); }
    // The point under the mouse, or −1.
    int hoveredIndex() const { return hovered_; }
    // Shows the hover state of a point (−1 clears it); the mouse does the same.
    void setHoveredIndex(int index);
    QString tooltipText() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int indexAt(QPointF widgetPos) const;
    double xAt(qsizetype index) const;

    LineChartOptions options_;
    QList<QLineSeries*> curves_;
    QList<QScatterSeries*> hoverDots_;
    std::optional<QString> description_;  // the accessible description while nothing is hovered
    chart::Tooltip* tooltip_;
    int hovered_ = -1;
};

// Round tick values covering [min, max] (about five intervals of 1, 2 or 5 times
// a power of ten), coarser where needed so that no two ticks get the same label.
std::vector<double> axisTicks(double min, double max, const std::function<QString(double)>& text);

}  // namespace saldovyn
