#pragma once

#include <QColor>
#include <QGraphicsView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace saldovyn {

// The charts of the views. They are drawn with Qt Charts, which lives in a
// plugin (ui/charts, loaded with the first chart: widgets/ChartPlugin.h), so
// that a start without a chart loads neither Qt Charts nor its OpenGL
// libraries. Views make their charts with makeLineChart()/makePieChart() and
// see them through the types below.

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
class LineChart : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;

    virtual int pointCount() const = 0;
    // The point under the mouse, or −1.
    virtual int hoveredIndex() const = 0;
    // Shows the hover state of a point (−1 clears it); the mouse does the same.
    virtual void setHoveredIndex(int index) = 0;
    virtual QString tooltipText() const = 0;
    // The names of the lines drawn, in legend order.
    virtual QStringList lineNames() const = 0;
};

// One slice of a pie, clockwise from the top.
struct PieChartSlice {
    QString label;  // written just outside the rim
    double value = 0.0;
    QColor colour;
    QString hoverText;  // the tooltip while the mouse is over the slice
};

struct PieChartOptions {
    std::vector<PieChartSlice> slices;
    int radius = 80;  // the outer radius in pixels, whatever the widget's size
};

// A line chart, or when the chart plugin cannot be loaded, a LineChart without
// points that says so in its place.
LineChart* makeLineChart(LineChartOptions options, QWidget* parent = nullptr);
// A pie without legend, its labels outside the rim; or the same notice.
QWidget* makePieChart(PieChartOptions options, QWidget* parent = nullptr);

// What a chart says in its place when the plugin is missing or broken.
QString chartMissingText();

// Round tick values covering [min, max] (about five intervals of 1, 2 or 5 times
// a power of ten), coarser where needed so that no two ticks get the same label.
std::vector<double> axisTicks(double min, double max, const std::function<QString(double)>& text);

}  // namespace saldovyn
