#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

#include "widgets/Charts.h"

namespace saldovyn {

// What the chart plugin (ui/charts, libsaldovyn_charts.so) offers: the charts
// of widgets/Charts.h, drawn with Qt Charts. The plugin is built with the
// application and calls back into it for the look (theme::…); the executables
// that load it export the project's own symbols for that
// (cmake/ChartHostSymbols.list).
class ChartPlugin {
public:
    virtual ~ChartPlugin() = default;
    virtual LineChart* makeLineChart(LineChartOptions options, QWidget* parent) = 0;
    virtual QWidget* makePieChart(PieChartOptions options, QWidget* parent) = 0;
};

inline constexpr char kChartPluginFile[] = "libsaldovyn_charts.so";

struct LoadedChartPlugin {
    ChartPlugin* plugin = nullptr;  // null when none of the folders had a usable one
    QString error;                  // English, for the log, when null
};

// Loads the plugin from the first of `folders` that holds its file. The
// library stays loaded for the rest of the process.
LoadedChartPlugin loadChartPlugin(const QStringList& folders);

// Where an executable looks for the plugin: its own folder (the build tree,
// where the plugin is built beside the executable) and the installed plugin
// folder relative to it (<prefix>/bin → <prefix>/lib/saldovyn).
QStringList installedChartPluginFolders();

// The process's plugin, loaded when the first chart is made; null when it
// could not be loaded (the reason is logged once).
ChartPlugin* chartPlugin();

// Changes where chartPlugin() looks, and makes it look again at its next
// call. For the programs of the build tree that are not beside the plugin
// (tests, benchmarks, the screenshot tool).
void setChartPluginFolders(QStringList folders);

}  // namespace saldovyn

#define SALDOVYN_CHART_PLUGIN_IID "se.norrlyse.Saldovyn.ChartPlugin/1"
Q_DECLARE_INTERFACE(saldovyn::ChartPlugin, SALDOVYN_CHART_PLUGIN_IID)
