#pragma once

#include <QChartView>
#include <QList>

#include "widgets/Charts.h"

class QGraphicsSimpleTextItem;
class QPieSeries;

namespace saldovyn {

// A pie of a fixed outer radius whatever the plot area's size, its slices
// labelled just outside the rim without connector lines (Qt's own outside
// labels always draw one), and the slice's text in a tooltip on hover.
class PieChartView : public QChartView {
public:
    explicit PieChartView(const PieChartOptions& options, QWidget* parent = nullptr);

private:
    void place(const QRectF& plot);

    int radius_;
    QPieSeries* series_;
    QList<QGraphicsSimpleTextItem*> labels_;
};

}  // namespace saldovyn
