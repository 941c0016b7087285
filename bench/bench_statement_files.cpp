#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "statements/bank_statement.h"
#include "statements/statement_file.h"
#include "support/xlsx_writer.h"

using namespace saldovyn;

namespace {

const char* const kTexts[] = {"ICA NÄRA SÖDERMALM", "Lön",        "Anna Åberg", "SL ACCESS", "Hyra",
                              "Systembolaget",      "Vattenfall", "Apoteket"};

// A Swedbank export as it is downloaded: Windows-1252, CRLF, one preamble line.
std::string swedbankFile(int lines) {
    std::mt19937 rng(5);
    std::string text =
        "* Transaktioner Period 2025-01-01\x96"
        "2025-12-31 Skapad 2026-01-01 08:12 CET\r\n"
        "Radnummer,Clearingnummer,Kontonummer,Produkt,Valuta,Bokf\xF6ringsdag,Transaktionsdag,"
        "Valutadag,Referens,Beskrivning,Belopp,Bokf\xF6rt saldo\r\n";
    for (int i = 0; i < lines; ++i) {
        char date[16];
        std::snprintf(date, sizeof date, "2025-%02d-%02d", 1 + static_cast<int>(rng() % 12),
                      1 + static_cast<int>(rng() % 28));
        text += std::to_string(i + 1) + ",8327,9123456789,\"Privatkonto\",\"SEK\"," + date + "," +
                date + "," + date + ",\"" + kTexts[rng() % 8] + " " + std::to_string(rng() % 1000) +
                "\",\"Kortk\xF6p/uttag\",-" + std::to_string(rng() % 5000) + "." +
                std::to_string(10 + rng() % 90) + ",12345.67\r\n";
    }
    return text;
}

// A Nordea export: UTF-8 with a byte-order mark, slashed dates.
std::string nordeaFile(int lines) {
    std::mt19937 rng(6);
    std::string text =
        "\xEF\xBB\xBF"
        "Bokföringsdag;Belopp;Avsändare;Mottagare;Namn;Rubrik;Saldo;Valuta;\n";
    for (int i = 0; i < lines; ++i) {
        char date[16];
        std::snprintf(date, sizeof date, "2025/%02d/%02d", 1 + static_cast<int>(rng() % 12),
                      1 + static_cast<int>(rng() % 28));
        text += std::string(date) + ";-" + std::to_string(rng() % 5000) + "," +
                std::to_string(10 + rng() % 90) + ";;1234 56 78901;;Kortköp " + kTexts[rng() % 8] +
                ";10 254,10;SEK;\n";
    }
    return text;
}

// A savings bank's export without a header row: text; booking day; value
// day; amount; running balance. The columns are found from the content.
std::string headerlessFile(int lines) {
    std::mt19937 rng(8);
    std::string text;
    long long balanceOre = 100000000;
    for (int i = 0; i < lines; ++i) {
        char date[32];
        std::snprintf(date, sizeof date, "2025-%02d-%02d", 12 - (i * 12 / lines),
                      28 - static_cast<int>(rng() % 28));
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
    for (int i = 0; i < rows; ++i) {
        char ymd[16];
        std::snprintf(ymd, sizeof ymd, "2025-%02d-%02d", 1 + static_cast<int>(rng() % 12),
                      1 + static_cast<int>(rng() % 28));
        sheet.push_back({date(ymd), date(ymd),
                         text(std::string(kTexts[rng() % 8]) + " " + std::to_string(rng() % 1000)),
                         number("-" + std::to_string(rng() % 5000) + ".25"), number("12345.67")});
    }
    return makeXlsx(sheet);
}

// What the import dialog does between choosing a file and showing its preview.
void openAndPreview(benchmark::State& state, const std::string& bytes) {
    size_t rows = 0;
    for (auto _ : state) {
        auto content = openStatement(bytes);
        const StatementReading reading = readStatement(*content);
        const StatementPreview preview =
            buildImportPreview(reading, "acc", [] { return std::vector<Transaction>{}; });
        benchmark::DoNotOptimize(preview);
        rows = preview.rows.size();
    }
    // The rows previewed, so a file that stopped reading shows here.
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

void BM_OpenAndPreviewSwedbankCsv(benchmark::State& state) {
    openAndPreview(state, swedbankFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenAndPreviewSwedbankCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenAndPreviewNordeaCsv(benchmark::State& state) {
    openAndPreview(state, nordeaFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenAndPreviewNordeaCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenAndPreviewHeaderlessCsv(benchmark::State& state) {
    openAndPreview(state, headerlessFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenAndPreviewHeaderlessCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenAndPreviewWorkbook(benchmark::State& state) {
    openAndPreview(state, handelsbankenWorkbook(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenAndPreviewWorkbook)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
