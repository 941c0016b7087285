#pragma once

#include <QFrame>
#include <QList>
#include <QPointF>

class QAbstractAxis;
class QChart;
class QLabel;

namespace saldovyn {

// The look every chart of the interface shares: white background, no frame,
// axis labels at 0.875 of the font size in grey, a dashed grid (dashes of 3,
// gaps of 3, #e9ecef), the legend at the bottom.
void styleChart(QChart* chart);
void styleAxis(QAbstractAxis* axis);

// Samples of a monotone cubic curve through the points (x increasing): it
// never rises above or falls below its neighbouring points, so a smooth line
// shows no value that was never there (Fritsch-Carlson tangents).
// `samplesPerSegment` points are drawn between each pair of points.
QList<QPointF> monotoneCurve(const QList<QPointF>& points, int samplesPerSegment = 12);

// The box shown while hovering a chart point or slice: white, a 1 px #ccc
// border with 4 px corners, plain text lines.
class ChartTooltip : public QFrame {
public:
    explicit ChartTooltip(QWidget* chartView);
    // Shows the lines near `at` (in the chart view's coordinates), inside the view.
    void showAt(const QPoint& at, const QStringList& lines);

private:
    QLabel* text_;
};

}  // namespace saldovyn
