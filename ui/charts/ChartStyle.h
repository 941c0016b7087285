#pragma once

#include <QFont>
#include <QLabel>
#include <QPen>

class QAbstractAxis;
class QChart;

namespace saldovyn::chart {

// The look every chart of the interface shares.

// Grid lines: dashes of 3 pixels with gaps of 3, light grey.
QPen gridPen();
// Axis labels and legend: 0.875 of the application's font size.
QFont smallFont();
// The panel colour as background, no title, no animation, legend at the bottom in smallFont().
void styleChart(QChart* chart);
// Small labels, dashed grid, a quiet axis line.
void styleAxis(QAbstractAxis* axis);

// The hover box of a chart: the panel colour, a 1 px grey border, 4 px rounded corners. It
// is a child of the chart's widget and never takes the mouse.
class Tooltip : public QLabel {
public:
    explicit Tooltip(QWidget* parent);
    // Shows `text` (plain lines) with its top-left corner near `anchor` (in the
    // parent's coordinates), kept inside the parent.
    void showAt(const QString& text, QPointF anchor);
};

}  // namespace saldovyn::chart
