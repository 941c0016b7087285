// "Förmögenhetsöversikt" as a PDF for 60 accounts with 30 years of records:
// the figures of the latest record, the pages drawn with QPdfWriter, and the
// file written atomically, as the export does. Should stay under 300 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "doubles/sample_finance_data.h"
#include "finance/net_worth_statement.h"
#include "networth/NetWorthStatementPdf.h"
#include "widget_bench_main.h"
#include "widgets/Dialogs.h"

using namespace saldovyn;

namespace {

void BM_StatementPdf(benchmark::State& state) {
    const FinanceData data = sampleFinanceData(60, 360);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Förmögenhetsöversikt.pdf"));
    QtDialogs files;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto statement =
            netWorthStatement(data, data.snapshots.front().id, "Bänk", "2025-12-20");
        if (!statement) return state.SkipWithError("no statement");
        const QByteArray pdf = netWorthStatementPdf(*statement);
        if (!files.writeBinaryFile(path, pdf)) return state.SkipWithError("cannot write");
        bytes = pdf.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StatementPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return saldovyn::bench::runWidgetBenchmarks(argc, argv); }
