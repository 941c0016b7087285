#pragma once

// The entry of the benchmarks that drive widgets: one offscreen QApplication
// around Google Benchmark's run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "doubles/built_chart_plugin.h"

namespace saldovyn::bench {

inline int runWidgetBenchmarks(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    test::useBuiltChartPlugin();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace saldovyn::bench
