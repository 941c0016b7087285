/*
 * Times category suggestions, bank CSV parsing and duplicate search on generated household data.
 * history() draws shops from one table and puts the categorised transactions first; mixed()
 * shuffles such a list so that the uncategorised ones lie scattered. statement() writes the same
 * shops as semicolon-separated text, which is parsed on its own and also supplies the candidates
 * for the duplicate search. The input is generated from fixed seeds before each timed loop, so the
 * figures cover only the calls under test.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "statements/bank_statement.h"
#include "transactions/category_suggestions.h"

using namespace saldovyn;

namespace {

// `income` alone settles the sign of an amount, both in history() and in statement().
struct Shop {
    const char* text;
    const char* category;
    bool income;
};

// Bank texts as they repeat in a household's history: a shop name, card
// numbers and dates that change every time, sometimes a city.
const std::vector<Shop> kShops = {
    {"ICA MAXI", "cat-mat", false},
    {"ICA NÄRA", "cat-mat", false},
    {"COOP KONSUM", "cat-mat", false},
    {"WILLYS", "cat-mat", false},
    {"LIDL", "cat-mat", false},
    {"HEMKÖP", "cat-mat", false},
    {"SL ACCESS", "cat-transport", false},
    {"CIRCLE K", "cat-transport", false},
    {"PREEM", "cat-transport", false},
    {"SJ RESOR", "cat-transport", false},
    {"SPOTIFY", "cat-noje", false},
    {"NETFLIX", "cat-noje", false},
    {"SF BIO", "cat-noje", false},
    {"SYSTEMBOLAGET", "cat-noje", false},
    {"HM SVERIGE", "cat-klader", false},
    {"KAPPAHL", "cat-klader", false},
    {"LINDEX", "cat-klader", false},
    {"APOTEK HJÄRTAT", "cat-halsa", false},
    {"APOTEKET", "cat-halsa", false},
    {"FRISKIS SVETTIS", "cat-halsa", false},
    {"HYRA BOSTADSBOLAGET", "cat-boende", false},
    {"VATTENFALL", "cat-boende", false},
    {"TELIA", "cat-boende", false},
    {"IF FÖRSÄKRING", "cat-boende", false},
    {"LÖN ARBETSGIVAREN", "cat-lon", true},
    {"FÖRSÄKRINGSKASSAN", "cat-bidrag", true},
    {"SKATTEVERKET", "cat-aterbetalning", true},
    {"RÄNTA", "cat-ranta", true},
    {"SWISH FRÅN ANNA", "cat-ovrigt-income", true},
    {"CLAS OHLSON", "cat-ovrigt-expense", false},
};
// Two of the ten entries are empty, so about a fifth of the texts end without a town.
const std::vector<const char*> kTowns = {"",     "STOCKHOLM", "GÖTEBORG", "MALMÖ", "UPPSALA",
                                         "UMEÅ", "LUND",      "",         "SOLNA", "NACKA"};
// history() picks from this list with rng() % 3, so it must keep at least three entries.
const std::vector<const char*> kOtherCategories = {"cat-mat", "cat-noje", "cat-ovrigt-expense"};

// `categorised` transactions with a category (about one in twenty differs
// from its shop's usual one) followed by `fresh` ones without.
std::vector<Transaction> history(int categorised, int fresh, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::vector<Transaction> all;
    all.reserve(static_cast<size_t>(categorised + fresh));
    for (int i = 0; i < categorised + fresh; ++i) {
        const Shop& shop = kShops[rng() % kShops.size()];
        Transaction t;
        // Ids follow the position and are unique within one list only; a second call starts again
        // at "t0".
        t.id = "t" + std::to_string(i);
        t.date = "2024-03-15";
        t.accountId = "acc";
        t.description = std::string(rng() % 3 == 0 ? "KORTKÖP " : "") + shop.text + " " +
                        std::to_string(rng() % 100000) + " " + kTowns[rng() % kTowns.size()];
        // rng() is unsigned, so the value is made a double before the minus; negating it first
        // would wrap. Expenses run from -1 to -2000, the 1 + keeping them from being zero.
        t.amount = shop.income ? double(rng() % 30000) : -double(1 + rng() % 2000);
        // Later transactions keep the categoryId they were constructed with; they are the ones
        // awaiting a suggestion.
        if (i < categorised) {
            t.categoryId = rng() % 20 == 0 ? kOtherCategories[rng() % 3] : shop.category;
        }
        all.push_back(std::move(t));
    }
    return all;
}

// A mixed history in which about one in six is still uncategorised.
std::vector<Transaction> mixed(int n) {
    // Taking n / 6 from n rather than computing both shares keeps the total exact despite
    // rounding: n = 1000 gives 834 categorised and 166 fresh.
    std::vector<Transaction> all = history(n - n / 6, n / 6);
    std::shuffle(all.begin(), all.end(), std::mt19937(3));
    return all;
}

void BM_SuggestCategories(benchmark::State& state) {
    const auto all = mixed(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(suggestCategories(all));
    state.counters["transactions"] = static_cast<double>(all.size());
}
BENCHMARK(BM_SuggestCategories)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Uses the same mixed(n) as BM_SuggestCategories, so the two can be compared at 1,000, 10,000 and
// 50,000 transactions.
void BM_SuggestCategoriesPairwise(benchmark::State& state) {
    const auto all = mixed(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(suggestCategoriesPairwise(all));
}
// Each size runs its loop once instead of repeating until the library has gathered enough time.
BENCHMARK(BM_SuggestCategoriesPairwise)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// History x new transactions, as after an import.
void BM_SuggestCategoriesAfterImport(benchmark::State& state) {
    // Not shuffled: the new transactions stay together after the categorised history, range(0) of
    // the latter and range(1) of the former.
    const auto all = history(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(suggestCategories(all));
}
BENCHMARK(BM_SuggestCategoriesAfterImport)
    ->Args({2000, 100})
    ->Args({20000, 1000})
    ->Unit(benchmark::kMillisecond);

std::string statement(int lines) {
    std::mt19937 rng(11);
    std::string text = "Bokföringsdatum;Valutadatum;Verifikationsnummer;Text;Belopp;Saldo\n";
    for (int i = 0; i < lines; ++i) {
        const Shop& shop = kShops[rng() % kShops.size()];
        // Stopping at day 28 gives a valid date in whichever month is drawn below.
        const int day = 1 + static_cast<int>(rng() % 28);
        char date[16];
        std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + static_cast<int>(rng() % 12), day);
        // Adding 10 to the decimals keeps them at two digits without padding. The balance is the
        // same on every row and does not follow from the amounts.
        text += std::string(date) + ";" + date + ";" + std::to_string(rng() % 1000000) + ";\"" +
                shop.text + " " + kTowns[rng() % kTowns.size()] + "\";" + (shop.income ? "" : "-") +
                std::to_string(rng() % 20000) + " " + std::to_string(rng() % 1000) + "," +
                std::to_string(10 + rng() % 90) + ";12 345,67\n";
    }
    return text;
}

void BM_ParseBankCsv(benchmark::State& state) {
    const std::string text = statement(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(parseBankCsv(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseBankCsv)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindDuplicates(benchmark::State& state) {
    // Parsing and conversion happen once, ahead of the loop, so only findDuplicates is timed.
    const auto parsed = parseBankCsv(statement(static_cast<int>(state.range(0))));
    const auto candidates = toTransactions(parsed.transactions, "acc");
    // The stored history holds half of the statement already.
    std::vector<Transaction> existing = history(static_cast<int>(state.range(1)), 0);
    // Copies candidates 0, 2, 4 and so on. With 5,000 lines, all of them parsed, 2,500 copies join
    // the 20,000 unrelated transactions.
    for (size_t i = 0; i < candidates.size(); i += 2) existing.push_back(candidates[i]);
    for (auto _ : state) benchmark::DoNotOptimize(findDuplicates(candidates, existing));
}
// The first number is the lines in the statement, the second the stored transactions before the
// copies are added.
BENCHMARK(BM_FindDuplicates)
    ->Args({5000, 20000})
    ->Args({100000, 100000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
