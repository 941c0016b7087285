#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "statements/bank_statement.h"
#include "statements/statement_balances.h"
#include "statements/statement_file.h"
#include "support/xlsx_writer.h"
#include "text/csv_fields.h"

using namespace saldovyn;

namespace {

const char* const kTexts[] = {"ICA NÄRA SÖDERMALM", "Lön",        "Anna Åberg", "SL ACCESS", "Hyra",
                              "Systembolaget",      "Vattenfall", "Apoteket"};

// The day of row i of n listed newest first over 2025, several rows a day:
// "2025-12-31" down to "2025-01-01", with `separator` between the parts.
std::string dayOfRow(int i, int n, char separator) {
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = 364 - static_cast<int>(static_cast<long long>(i) * 365 / n);
    int month = 0;
    while (day >= kMonthDays[month]) day -= kMonthDays[month++];
    char text[32];
    std::snprintf(text, sizeof text, "2025%c%02d%c%02d", separator, month + 1, separator, day + 1);
    return text;
}

// "-1234.56" or "-1234,56" for öre.
std::string kronor(long long ore, char mark) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld%c%02lld", ore < 0 ? "-" : "", std::llabs(ore) / 100,
                  mark, std::llabs(ore) % 100);
    return text;
}

// A Swedbank export as it is downloaded: Windows-1252, CRLF, one preamble
// line, newest first with a running balance.
std::string swedbankFile(int lines) {
    std::mt19937 rng(5);
    long long balance = 100000000;
    std::string text =
        "* Transaktioner Period 2025-01-01\x96"
        "2025-12-31 Skapad 2026-01-01 08:12 CET\r\n"
        "Radnummer,Clearingnummer,Kontonummer,Produkt,Valuta,Bokf\xF6ringsdag,Transaktionsdag,"
        "Valutadag,Referens,Beskrivning,Belopp,Bokf\xF6rt saldo\r\n";
    for (int i = 0; i < lines; ++i) {
        const std::string date = dayOfRow(i, lines, '-');
        const long long amount = -static_cast<long long>(rng() % 500000);
        text += std::to_string(i + 1) + ",8327,9123456789,\"Privatkonto\",\"SEK\"," + date + "," +
                date + "," + date + ",\"" + kTexts[rng() % 8] + " " + std::to_string(rng() % 1000) +
                "\",\"Kortk\xF6p/uttag\"," + kronor(amount, '.') + "," + kronor(balance, '.') +
                "\r\n";
        balance -= amount;
    }
    return text;
}

// A Nordea export: UTF-8 with a byte-order mark, slashed dates, newest first
// with a running balance.
std::string nordeaFile(int lines) {
    std::mt19937 rng(6);
    long long balance = 100000000;
    std::string text =
        "\xEF\xBB\xBF"
        "Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n";
    for (int i = 0; i < lines; ++i) {
        const long long amount = -static_cast<long long>(rng() % 500000);
        text += dayOfRow(i, lines, '/') + ";" + kronor(amount, ',') + ";;1234 56 78901;;Kortköp " +
                kTexts[rng() % 8] + ";" + kronor(balance, ',') + ";SEK;\n";
        balance -= amount;
    }
    return text;
}

// A savings bank's export without a header row: text; booking day; value
// day; amount; running balance, newest first. The columns are found from the
// content.
std::string headerlessFile(int lines) {
    std::mt19937 rng(8);
    std::string text;
    long long balanceOre = 100000000;
    for (int i = 0; i < lines; ++i) {
        const std::string day = dayOfRow(i, lines, '-');
        const char* date = day.c_str();
        const long long amountOre = -static_cast<long long>(rng() % 500000);
        char line[160];
        std::snprintf(line, sizeof line, "%s %u;%s;%s;-%lld,%02lld;%lld,%02lld\r\n",
                      kTexts[rng() % 8], static_cast<unsigned>(rng() % 1000), date, date,
                      -amountOre / 100, -amountOre % 100, balanceOre / 100, balanceOre % 100);
        text += line;
        balanceOre -= amountOre;
    }
    return text;
}

std::string handelsbankenWorkbook(int rows) {
    using namespace test;
    std::mt19937 rng(7);
    std::vector<std::vector<XlsxCell>> sheet = {{text("Handelsbanken")},
                                                {text("Kontoutdrag")},
                                                {},
                                                {},
                                                {},
                                                {},
                                                {},
                                                {},
                                                {text("Reskontradatum"), text("Transaktionsdatum"),
                                                 text("Text"), text("Belopp"), text("Saldo")}};
    long long balance = 100000000;
    for (int i = 0; i < rows; ++i) {
        const std::string ymd = dayOfRow(i, rows, '-');
        const long long amount = -static_cast<long long>(rng() % 500000);
        sheet.push_back({date(ymd), date(ymd),
                         text(std::string(kTexts[rng() % 8]) + " " + std::to_string(rng() % 1000)),
                         number(kronor(amount, '.')), number(kronor(balance, '.'))});
        balance -= amount;
    }
    return makeXlsx(sheet);
}

// What the import dialog does between choosing a file and showing its
// preview; with `balances` also what the balances add: the reader keeps each
// row's balance, and the preview works out the closing balance of every day
// and checks the chain. Each file is measured both ways, so the share the
// balances add reads from one run.
void openAndPreview(benchmark::State& state, const std::string& bytes, bool balances) {
    StatementOptions options;
    options.ledger = balances;
    size_t rows = 0;
    size_t days = 0;
    for (auto _ : state) {
        auto content = openStatement(bytes);
        const StatementReading reading = readStatement(*content, options);
        const StatementPreview preview =
            buildImportPreview(reading, "acc", [] { return std::vector<Transaction>{}; });
        benchmark::DoNotOptimize(preview);
        rows = preview.rows.size();
        days = preview.balances.days.size() + preview.balances.gaps.size() * 1000000;
    }
    // The rows previewed, so a file that stopped reading shows here; the days
    // with a balance (a million per gap: the fixtures have none).
    state.counters["rows"] = static_cast<double>(rows);
    if (balances) state.counters["days"] = static_cast<double>(days);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

// The floor under opening a text statement: its bytes decoded as the reader
// must decode them (a Windows-1252 file converted to UTF-8, a UTF-8 one
// checked and copied: no reading can skip it), split into records and fields
// by the one CSV record rule, and nothing kept.
void splitFields(benchmark::State& state, const std::string& bytes, char separator) {
    size_t fields = 0;
    for (auto _ : state) {
        const auto text = decodeStatementText(bytes);
        std::vector<std::string_view> row;
        std::deque<std::string> unquoted;
        fields = 0;
        for (const CsvRecord& record : csvRecords(*text)) {
            row.clear();
            unquoted.clear();
            splitCsvRecord(record.text, separator, row, unquoted);
            fields += row.size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.counters["fields"] = static_cast<double>(fields);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

#define TEXT_FLOOR_BENCHMARK(Name, file, separator, rows)                              \
    void BM_SplitFields##Name(benchmark::State& state) {                              \
        splitFields(state, file(static_cast<int>(state.range(0))), separator);        \
    }                                                                                 \
    BENCHMARK(BM_SplitFields##Name)->Arg(rows)->Unit(benchmark::kMillisecond)

TEXT_FLOOR_BENCHMARK(SwedbankCsv, swedbankFile, ',', 100000);
TEXT_FLOOR_BENCHMARK(NordeaCsv, nordeaFile, ';', 100000);
TEXT_FLOOR_BENCHMARK(HeaderlessCsv, headerlessFile, ';', 100000);

#undef TEXT_FLOOR_BENCHMARK

#define STATEMENT_BENCHMARKS(Name, file, rows)                                        \
    void BM_OpenAndPreview##Name(benchmark::State& state) {                           \
        openAndPreview(state, file(static_cast<int>(state.range(0))), false);         \
    }                                                                                 \
    BENCHMARK(BM_OpenAndPreview##Name)->Arg(rows)->Unit(benchmark::kMillisecond);     \
    void BM_OpenAndPreviewWithBalances##Name(benchmark::State& state) {               \
        openAndPreview(state, file(static_cast<int>(state.range(0))), true);          \
    }                                                                                 \
    BENCHMARK(BM_OpenAndPreviewWithBalances##Name)->Arg(rows)->Unit(benchmark::kMillisecond)

STATEMENT_BENCHMARKS(SwedbankCsv, swedbankFile, 100000);
STATEMENT_BENCHMARKS(NordeaCsv, nordeaFile, 100000);
STATEMENT_BENCHMARKS(HeaderlessCsv, headerlessFile, 100000);
STATEMENT_BENCHMARKS(Workbook, handelsbankenWorkbook, 20000);

#undef STATEMENT_BENCHMARKS

}  // namespace

BENCHMARK_MAIN();
