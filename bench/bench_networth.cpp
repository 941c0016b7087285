// Net-worth domain logic at realistic and large sizes, and the whole
// load-change-save cycle of one cell edit against the real backend.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "base/json_read.h"
#include "client/FinanceStore.h"
#include "crypto/uuid.h"
#include "finance/balance_import.h"
#include "finance/monthly_table.h"
#include "finance/overview_figures.h"

using namespace saldovyn;

namespace {

// `accounts` accounts (a quarter liabilities, some equity, some hidden) and
// `months` monthly records holding an amount for every account.
FinanceData makeDocument(int accounts, int months) {
    // The fixed seed repeats the same amounts from run to run, which keeps timings comparable.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> amount(0, 2'000'000);
    FinanceData d;
    for (int a = 0; a < accounts; ++a) {
        Account acc;
        acc.id = new_uuid();
        acc.name = "Konto " + std::to_string(a);
        // With 10 accounts, numbers 3 and 7 become liabilities, 0, 6 and 9 equity, the other
        // assets cash, and 6 is also hidden. Only assets get a subtype.
        acc.type = a % 4 == 3 ? "liability" : "asset";
        if (acc.isAsset()) acc.subtype = a % 3 == 0 ? "equity" : "cash";
        if (a % 7 == 6) acc.hidden = true;
        acc.order = a;
        d.accounts.push_back(std::move(acc));
    }
    for (int m = 0; m < months; ++m) {
        Snapshot s;
        s.id = new_uuid();
        // Months are counted as year × 12 + month from zero, and going down from January 2100 puts
        // the newest record first: m = 0 gives 2100-01-05, and m = 1 gives 25199, which is
        // 2099-12-05.
        const int index = 2100 * 12 - m;
        char date[32];
        std::snprintf(date, sizeof date, "%04d-%02d-05", index / 12, index % 12 + 1);
        s.date = date;
        for (const auto& acc : d.accounts)
            s.balances.push_back({acc.id, std::round(amount(rng) * 100) / 100, {}});
        d.snapshots.push_back(std::move(s));
    }
    return d;
}

// A tab-separated paste with decimal commas, under the same account names that makeDocument gives.
// Account 2 in row 3 reads 1000 + 74 + 3, written "1077,50".
std::string makeImportText(int accounts, int months) {
    std::string text = "Datum";
    for (int a = 0; a < accounts; ++a) text += "\tKonto " + std::to_string(a);
    text += '\n';
    for (int m = 0; m < months; ++m) {
        // Rows run oldest first from January 2000. At the 600 months of the longest size in
        // sizes() they end at 2049-12, while makeDocument's records reach back only to 2050-02, so
        // in BM_ImportMerge each imported date is new to the document.
        const int index = 2000 * 12 + m;
        char date[32];
        std::snprintf(date, sizeof date, "%04d-%02d-05", index / 12, index % 12 + 1);
        text += date;
        for (int a = 0; a < accounts; ++a) text += "\t" + std::to_string(1000 + a * 37 + m) + ",50";
        text += '\n';
    }
    return text;
}

// The first number is the accounts and the second the months; the benchmarks read them in that
// order as range(0) and range(1). The sizes hold 600, 30,000 and 21,600 amounts.
void sizes(benchmark::internal::Benchmark* b) {
    b->Args({10, 60})->Args({50, 600})->Args({60, 360});
}

// One iteration covers the whole history, so at 50 × 600 the reported time is that of 600
// computeTotals calls.
void BM_ComputeTotalsAllRecords(benchmark::State& state) {
    const FinanceData d =
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        for (const auto& s : d.snapshots) benchmark::DoNotOptimize(computeTotals(s, d.accounts));
}
BENCHMARK(BM_ComputeTotalsAllRecords)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_MonthlyTable(benchmark::State& state) {
    const FinanceData d =
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(buildMonthlyTable(d));
}
BENCHMARK(BM_MonthlyTable)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The reported time is the sum of the figures and the chart points, both computed from the same
// document.
void BM_Overview(benchmark::State& state) {
    const FinanceData d =
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeOverview(d));
        benchmark::DoNotOptimize(chartPoints(d));
    }
}
BENCHMARK(BM_Overview)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_ImportParse(benchmark::State& state) {
    const std::string text =
        makeImportText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(parseImportText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ImportParse)->Apply(sizes)->Unit(benchmark::kMicrosecond);
// A 5,000-line paste: the balance import reads it again on every change.
BENCHMARK(BM_ImportParse)->Args({10, 5000})->Args({60, 5000})->Unit(benchmark::kMillisecond);

void BM_ImportMerge(benchmark::State& state) {
    const FinanceData base =
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Parsed once before the loop, which leaves the parsing to BM_ImportParse. The loop
    // dereferences the table, so the generated text has to stay one that the parser accepts.
    const auto table = parseImportText(
        makeImportText(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) {
        // applyImport changes the document it is given, so each iteration needs a fresh copy;
        // without it, the second would merge into a document already holding the imported months.
        // The copying is part of the measured time.
        FinanceData d = base;
        applyImport(d, *table.table, {});
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_ImportMerge)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// Reads the text and writes it out again in one iteration. BM_DocumentRead and BM_DocumentWrite
// time the two halves separately, so a change here can be traced to one of them.
void BM_DocumentTextRoundTrip(benchmark::State& state) {
    const FinanceData d =
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string text = financeDataToText(d);
    for (auto _ : state) {
        auto parsed = financeDataFromText(text);
        benchmark::DoNotOptimize(financeDataToText(*parsed));
    }
    // A plain count, not a rate: it shows how large the document's text is at each size.
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DocumentTextRoundTrip)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_DocumentRead(benchmark::State& state) {
    const std::string text = financeDataToText(
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) benchmark::DoNotOptimize(financeDataFromText(text));
}
BENCHMARK(BM_DocumentRead)->Apply(sizes)->Unit(benchmark::kMillisecond);

// What each JSON library needs just to check the document, keeping nothing:
// no reader built on it can be faster. nlohmann's accept() runs its SAX
// parser with a handler that does nothing; the other reads the text through
// the application's reading path on simdjson's On-Demand API.
void BM_JsonAcceptOnly(benchmark::State& state) {
    const std::string text = financeDataToText(
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::accept(text));
}
BENCHMARK(BM_JsonAcceptOnly)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_JsonReadThroughOnly(benchmark::State& state) {
    const std::string text = financeDataToText(
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state)
        benchmark::DoNotOptimize(read_json(text, [](JsonValue& root) { root.skip(); }).ok());
}
BENCHMARK(BM_JsonReadThroughOnly)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_DocumentWrite(benchmark::State& state) {
    const FinanceData d =
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(financeDataToText(d));
}
BENCHMARK(BM_DocumentWrite)->Apply(sizes)->Unit(benchmark::kMillisecond);

// A throw-away HOME for the backend, removed at exit.
struct BenchHome {
    std::filesystem::path path;
    // setenv acts on the whole process, so a BenchHome has to exist before the client that is to
    // work under it.
    BenchHome() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "bench-networth-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
        ::setenv("HOME", path.c_str(), 1);
        ::setenv("XDG_STATE_HOME", (path / ".local/state").c_str(), 1);
    }
    ~BenchHome() {
        // Taking an error_code means a failed removal is ignored instead of thrown from the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// One cell edit as the monthly table makes it: setSnapshotAmount (strict read,
// the one cell changed, write); with `reload`, also the view's fresh
// loadFinanceData.
void cellEditCycle(benchmark::State& state, bool protectedProfile, bool reload) {
    // Declared first so that the environment is set before the settings and client are made, and
    // so that the directory is removed last, after they are destroyed. The library may call the
    // function several times for one benchmark, and each call then starts from a new home and
    // document.
    BenchHome home;
    QSettings settings(QString::fromStdString((home.path / "settings.ini").string()),
                       QSettings::IniFormat);
    Session session(settings);
    InProcessClient client{AppConfig{}};
    const StoreContext ctx{client, session};
    const FinanceData d =
        makeDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Saved while the profile is still open; the password, if wanted, is set on the stored
    // document afterwards.
    if (!saveFinanceData(ctx, d).ok()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    if (protectedProfile) {
        if (!client
                 .callCommand("set_user_password", {{"userName", "default"}, {"password", "bänk"}})
                 .ok()) {
            state.SkipWithError("cannot protect the profile");
            return;
        }
        // The session must hold the same password as the profile, since the store calls below get
        // only the client and the session through `ctx`.
        session.setSessionPassword("bänk");
    }
    // A record in the middle of the history, index 180 of 360, so the edited cell lies at neither
    // end of the document. The reference stays valid because `d` is not changed again.
    const std::string& edited = d.snapshots[d.snapshots.size() / 2].id;
    // Raised before each edit, giving 1, 2, 3 and so on, so that no edit repeats the amount the
    // previous one stored.
    double value = 0;
    for (auto _ : state) {
        if (!setSnapshotAmount(ctx, edited, d.accounts[0].id, ++value).ok()) {
            state.SkipWithError("setSnapshotAmount failed");
            return;
        }
        // Loaded inside the timed loop, so the difference from BM_CellEditOpenProfile is the cost
        // of reading the document again.
        if (reload) benchmark::DoNotOptimize(loadFinanceData(ctx));
    }
}

void BM_CellEditOpenProfile(benchmark::State& state) { cellEditCycle(state, false, false); }
BENCHMARK(BM_CellEditOpenProfile)->Args({10, 60})->Args({60, 360})->Unit(benchmark::kMillisecond);

void BM_CellEditAndReloadOpenProfile(benchmark::State& state) { cellEditCycle(state, false, true); }
BENCHMARK(BM_CellEditAndReloadOpenProfile)
    ->Args({10, 60})
    ->Args({60, 360})
    ->Unit(benchmark::kMillisecond);

void BM_CellEditProtectedProfile(benchmark::State& state) { cellEditCycle(state, true, false); }
// Iterations(5) fixes the number of edits instead of letting the library choose it, which bounds
// the running time. Setting the password happens before the loop and is not counted.
BENCHMARK(BM_CellEditProtectedProfile)
    ->Args({60, 360})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
