// Reading a long column of amounts: what the statement import and the balance
// paste do for every cell of a 100,000-line file.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "text/date_text.h"
#include "text/swedish_number.h"

using namespace saldovyn;

namespace {

// Amounts as the banks write them, one form per column.
std::vector<std::string> makeColumn(int form, int cells) {
    // A fixed seed gives the same amounts on each call, so the three forms are measured on equal
    // values.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> cents(-5'000'000, 5'000'000);
    std::vector<std::string> column;
    column.reserve(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        const int value = cents(rng);
        // Sign, whole part and fraction are taken apart first: -24590 gives "-", 245 and 90. The
        // sign comes from value itself, since -50 has whole 0 and would otherwise lose its minus
        // in "-0,50".
        const int whole = std::abs(value) / 100;
        const int fraction = std::abs(value) % 100;
        std::string digits = std::to_string(whole);
        char tail[8];
        std::snprintf(tail, sizeof tail, "%02d", fraction);
        std::string cell = value < 0 ? "-" : "";
        switch (form) {
            case 0:  // -245,90
                cell += digits + "," + tail;
                break;
            case 1:  // -1 079,40 kr
                // whole is at most 50000, five digits, so a single separator is enough: 50000
                // becomes "50 000".
                if (digits.size() > 3) digits.insert(digits.size() - 3, " ");
                cell += digits + "," + tail + " kr";
                break;
            default:  // "-1.249,00"
                if (digits.size() > 3) digits.insert(digits.size() - 3, ".");
                cell += digits + "," + tail;
                break;
        }
        column.push_back(std::move(cell));
    }
    return column;
}

void BM_ReadColumn(benchmark::State& state) {
    const auto column = makeColumn(static_cast<int>(state.range(0)), 100'000);
    for (auto _ : state) {
        NumberMarks marks;
        // The marks are learnt from the whole column before its first cell is parsed, and afresh
        // in each iteration, so both passes count in the time.
        for (const auto& cell : column) learnMarks(marks, cell);
        double sum = 0;
        // A cell that cannot be read adds 0 to the sum.
        for (const auto& cell : column) sum += parseSwedishNumber(cell, marks).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(column.size()));
}
BENCHMARK(BM_ReadColumn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ReadDates(benchmark::State& state) {
    std::vector<std::string> column;
    for (int i = 0; i < 100'000; ++i) {
        char date[32];
        // Days stop at 28, so each date exists in its month: i = 27 gives 2002-04-28.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d 08:00:00", 2000 + i % 25, 1 + i % 12,
                      1 + i % 28);
        column.emplace_back(date);
    }
    for (auto _ : state) {
        std::size_t read = 0;
        // has_value() adds 1 or 0, so read counts the dates understood.
        for (const auto& cell : column) read += parseBankDate(cell).has_value();
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(column.size()));
}
BENCHMARK(BM_ReadDates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
