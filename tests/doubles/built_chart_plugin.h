#pragma once

#include <QString>

#include "widgets/ChartPlugin.h"

namespace saldovyn::test {

// Points the chart loader at the plugin of this build tree: the tests, the
// benchmarks and the screenshot tool are not beside it as the executable is.
inline void useBuiltChartPlugin() {
    setChartPluginFolders({QStringLiteral(SALDOVYN_BUILT_CHART_PLUGIN_DIR)});
}

}  // namespace saldovyn::test
