/*
 * Creates the line and pie views behind the plugin interface, so callers handle only LineChart and
 * QWidget pointers.
 */
#include "charts/QtChartsPlugin.h"

#include "charts/LineChartView.h"
#include "charts/PieChartView.h"

namespace saldovyn {

LineChart* QtChartsPlugin::makeLineChart(LineChartOptions options, QWidget* parent) {
    return new LineChartView(std::move(options), parent);
}

QWidget* QtChartsPlugin::makePieChart(PieChartOptions options, QWidget* parent) {
    return new PieChartView(options, parent);
}

}  // namespace saldovyn
