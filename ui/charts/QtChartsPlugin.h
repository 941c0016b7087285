#pragma once

#include <QObject>

#include "widgets/ChartPlugin.h"

namespace saldovyn {

// The entry of the chart plugin (libsaldovyn_charts.so).
class QtChartsPlugin : public QObject, public ChartPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SALDOVYN_CHART_PLUGIN_IID)
    Q_INTERFACES(saldovyn::ChartPlugin)

public:
    LineChart* makeLineChart(LineChartOptions options, QWidget* parent) override;
    QWidget* makePieChart(PieChartOptions options, QWidget* parent) override;
};

}  // namespace saldovyn
