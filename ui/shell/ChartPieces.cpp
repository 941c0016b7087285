/*
 * Gives charts a common look, smooths a line through its data points and shows a small text box
 * beside a position in the chart.
 */
#include "shell/ChartPieces.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLegend>
#include <QVBoxLayout>
#include <cmath>

namespace saldovyn {

void styleChart(QChart* chart) {
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setAnimationOptions(QChart::NoAnimation);
    QFont legendFont = chart->legend()->font();
    // Scales the legend's present font, so a second call on the same chart shrinks it again: 12
    // points become 10.5, then about 9.2. styleAxis() starts from the default font and can be
    // repeated.
    legendFont.setPointSizeF(legendFont.pointSizeF() * 0.875);
    chart->legend()->setFont(legendFont);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

void styleAxis(QAbstractAxis* axis) {
    QFont font = axis->labelsFont();
    font.setPointSizeF(QFont().pointSizeF() * 0.875);
    axis->setLabelsFont(font);
    axis->setLabelsColor(QColor(0x6c, 0x75, 0x7d));
    axis->setLinePen(QPen(QColor(0xce, 0xd4, 0xda), 1));
    QPen grid(QColor(0xe9, 0xec, 0xef), 1, Qt::CustomDashLine);
    grid.setDashPattern({3, 3});
    axis->setGridLinePen(grid);
    axis->setMinorGridLineVisible(false);
}

// Samples a cubic Hermite curve that passes through every point and does not overshoot between
// neighbours. The points must be in ascending x; fewer than three, or fewer than two samples per
// segment, come back unchanged.
QList<QPointF> monotoneCurve(const QList<QPointF>& p, int samplesPerSegment) {
    const qsizetype n = p.size();
    if (n < 3 || samplesPerSegment < 2) return p;
    QList<double> slope(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = p[i + 1].x() - p[i].x();
        slope[i] = dx == 0 ? 0 : (p[i + 1].y() - p[i].y()) / dx;
    }
    QList<double> tangent(n);
    tangent[0] = slope[0];
    tangent[n - 1] = slope[n - 2];
    for (qsizetype i = 1; i + 1 < n; ++i) {
        // Slopes 2 and 4 give the tangent 3; 2 and -1 give 0, so a peak stays at its data point.
        tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0 : (slope[i - 1] + slope[i]) / 2;
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // Keeps a level segment level, and avoids dividing by zero below.
        if (slope[i] == 0) {
            tangent[i] = tangent[i + 1] = 0;
            continue;
        }
        const double a = tangent[i] / slope[i];
        const double b = tangent[i + 1] / slope[i];
        const double h = a * a + b * b;
        // Too steep tangents would overshoot. With a = 4 and b = 3, h is 25 and t is 0.6, which
        // scales them to 2.4 and 1.8 times the slope.
        if (h > 9) {
            const double t = 3 / std::sqrt(h);
            tangent[i] = t * a * slope[i];
            tangent[i + 1] = t * b * slope[i];
        }
    }
    QList<QPointF> out;
    out.reserve((n - 1) * samplesPerSegment + 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double x0 = p[i].x();
        const double dx = p[i + 1].x() - x0;
        // Each segment leaves out its end point, which the next one starts with; the last point is
        // added after the loop. Four points at 10 samples give 31.
        for (int s = 0; s < samplesPerSegment; ++s) {
            const double t = double(s) / samplesPerSegment;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const double h00 = 2 * t3 - 3 * t2 + 1;
            const double h10 = t3 - 2 * t2 + t;
            const double h01 = -2 * t3 + 3 * t2;
            const double h11 = t3 - t2;
            out << QPointF(x0 + t * dx, h00 * p[i].y() + h10 * dx * tangent[i] +
                                            h01 * p[i + 1].y() + h11 * dx * tangent[i + 1]);
        }
    }
    out << p.back();
    return out;
}

ChartTooltip::ChartTooltip(QWidget* chartView) : QFrame(chartView) {
    setObjectName(QStringLiteral("chartTooltip"));
    setStyleSheet(QStringLiteral("QFrame#chartTooltip { background: white; border: 1px solid #ccc;"
                                 " border-radius: 4px; } QLabel { color: #212529; }"));
    // Keeps hover events going to the chart when the box lies under the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    layout->addWidget(text_);
    hide();
}

void ChartTooltip::showAt(const QPoint& at, const QStringList& lines) {
    text_->setText(lines.join(QLatin1Char('\n')));
    adjustSize();
    QPoint top = at + QPoint(12, 12);
    const QWidget* view = parentWidget();
    // Needs the size from adjustSize(). In a view 400 wide, a box 100 wide at x 350 would end at
    // 462, so it moves left to 238.
    if (top.x() + width() > view->width()) top.setX(at.x() - width() - 12);
    if (top.y() + height() > view->height()) top.setY(at.y() - height() - 12);
    move(top);
    show();
    raise();
}

}  // namespace saldovyn
