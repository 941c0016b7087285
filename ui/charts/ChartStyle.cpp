/*
 * Gives charts, their axes and their hover box one common look. The style functions set colours
 * and fonts once on the object they are handed, reading the theme and the application font at that
 * moment, so a chart built earlier does not follow a later change.
 */
#include "charts/ChartStyle.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>

#include "widgets/Theme.h"

namespace saldovyn::chart {

using theme::Colour;

QPen gridPen() {
    QPen pen(theme::colour(Colour::Grey200));
    pen.setWidth(1);
    pen.setDashPattern({3, 3});
    pen.setCosmetic(true);
    return pen;
}

QFont smallFont() {
    QFont font = QApplication::font();
    // A QFont sized in points reports a pixel size of -1, so the size that is really set gets
    // scaled. 16 px becomes 14 px, and qMax keeps a tiny font from rounding to 0.
    if (font.pixelSize() > 0) {
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * 0.875)));
    } else {
        font.setPointSizeF(font.pointSizeF() * 0.875);
    }
    return font;
}

void styleChart(QChart* chart) {
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(theme::colour(Colour::Surface));
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 8, 8, 4));
    // The background is drawn inside the layout's margins; without them the
    // chart fills its view edge to edge.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(smallFont());
    chart->legend()->setLabelColor(theme::colour(Colour::InkHeader));
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
}

void styleAxis(QAbstractAxis* axis) {
    axis->setLabelsFont(smallFont());
    axis->setLabelsColor(theme::colour(Colour::Muted));
    axis->setGridLinePen(gridPen());
    axis->setLinePen(QPen(theme::colour(Colour::Grey400), 1));
    axis->setMinorGridLineVisible(false);
    axis->setTruncateLabels(false);
}

Tooltip::Tooltip(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("chartTooltip"));
    setTextFormat(Qt::PlainText);
    // Lets the mouse reach the chart below, so a box under the pointer does not end the hover that
    // shows it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    theme::applyStyle(this, theme::Sheet::ChartTooltip);
    hide();
}

void Tooltip::showAt(const QString& text, QPointF anchor) {
    setText(text);
    // The placement below needs the size for the new text, not for the previous one.
    adjustSize();
    const QWidget* area = parentWidget();
    int x = qRound(anchor.x()) + 12;
    int y = qRound(anchor.y()) - height() - 10;
    // Flips to the left of the anchor when the right side is full: in a parent 300 wide, an 80
    // wide box at anchor 250 would end at 342, so x becomes 158.
    if (x + width() > area->width() - 2) x = qRound(anchor.x()) - width() - 12;
    if (y < 2) y = qRound(anchor.y()) + 12;
    move(qMax(2, x), qMax(2, y));
    show();
    raise();
}

}  // namespace saldovyn::chart
