// Merging two computers' versions of a document: the merge itself on read
// documents, and the whole way from the three stored texts to the merged
// text; and what a write adds to name the version it makes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "finance/finance_data.h"
#include "merge/finance_merge.h"
#include "merge/transaction_merge.h"
#include "migrations/envelope.h"
#include "transactions/transaction_data.h"

using namespace saldovyn;

namespace {

std::string dateOf(int year, int month, int day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

// 60 accounts and 360 monthly records (30 years), every account noted in
// every record.
FinanceData household() {
    FinanceData d;
    for (int a = 0; a < 60; ++a) {
        Account account;
        account.id = "account-" + std::to_string(a);
        account.name = "Konto " + std::to_string(a);
        account.type = a % 5 == 4 ? "liability" : "asset";
        if (account.type == "asset") account.subtype = a % 3 == 0 ? "equity" : "cash";
        account.order = a;
        d.accounts.push_back(std::move(account));
    }
    for (int m = 0; m < 360; ++m) {
        Snapshot s;
        s.id = "record-" + std::to_string(m);
        s.date = dateOf(2055 - m / 12, 12 - m % 12, 5);
        for (int a = 0; a < 60; ++a)
            s.balances.push_back({"account-" + std::to_string(a), 1000.0 * a + m, {}});
        d.snapshots.push_back(std::move(s));
    }
    return d;
}

// Each side's month apart: cells of its own records, a record, an account.
void financeEdits(FinanceData& d, unsigned seed, const std::string& side) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 100; ++i) {
        auto& s = d.snapshots[rng() % d.snapshots.size()];
        s.balances[rng() % s.balances.size()].amount += 1;
    }
    Snapshot fresh;
    fresh.id = side + "-record";
    fresh.date = side == "here" ? "2056-01-05" : "2056-02-05";
    for (const auto& a : d.accounts) fresh.balances.push_back({a.id, 1.0, {}});
    d.snapshots.insert(d.snapshots.begin(), std::move(fresh));
    Account account;
    account.id = side + "-account";
    account.name = "Nytt konto";
    account.type = "asset";
    account.subtype = "cash";
    d.accounts.push_back(std::move(account));
}

// 50,000 transactions in 20 categories, newest first.
TransactionDocument statement() {
    TransactionDocument d;
    d.categories = DEFAULT_CATEGORIES;
    for (int c = 0; c < 8; ++c)
        d.categories.push_back({"egen-" + std::to_string(c), "Egen", "expense"});
    std::mt19937 rng(11);
    for (int i = 0; i < 50000; ++i) {
        Transaction t;
        t.id = "transaction-" + std::to_string(i);
        t.date = dateOf(2026 - i / 5000, 12 - (i / 400) % 12, 28 - (i / 15) % 27);
        t.amount = -static_cast<double>(rng() % 100000) / 100.0;
        t.description = "KORTKÖP " + std::to_string(rng() % 500);
        t.accountId = "account-" + std::to_string(rng() % 3);
        if (rng() % 3) t.categoryId = d.categories[rng() % d.categories.size()].id;
        d.transactions.push_back(std::move(t));
    }
    sortNewestFirst(d.transactions);
    return d;
}

void transactionEdits(TransactionDocument& d, unsigned seed, const std::string& side) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 500; ++i)
        d.transactions[rng() % d.transactions.size()].categoryId = "cat-mat";
    for (int i = 0; i < 200; ++i) {
        Transaction t = d.transactions[rng() % d.transactions.size()];
        t.id = side + "-" + std::to_string(i);
        d.transactions.push_back(std::move(t));
    }
    for (int i = 0; i < 100; ++i)
        d.transactions.erase(d.transactions.begin() + rng() % d.transactions.size());
    sortNewestFirst(d.transactions);
}

struct FinanceCase {
    FinanceData base = household(), local = base, copy = base;
    FinanceCase() {
        financeEdits(local, 1, "here");
        financeEdits(copy, 2, "there");
    }
};

struct TransactionCase {
    TransactionDocument base = statement(), local = base, copy = base;
    TransactionCase() {
        transactionEdits(local, 1, "here");
        transactionEdits(copy, 2, "there");
    }
};

void BM_MergeFinance(benchmark::State& state) {
    const FinanceCase c;
    for (auto _ : state) benchmark::DoNotOptimize(mergeFinanceData(&c.base, c.local, c.copy));
}
BENCHMARK(BM_MergeFinance)->Unit(benchmark::kMillisecond);

// From the three stored texts to the merged one, as merging a copy does.
void BM_MergeFinanceTexts(benchmark::State& state) {
    const FinanceCase c;
    const std::string base = financeDataToText(c.base), local = financeDataToText(c.local),
                      copy = financeDataToText(c.copy);
    for (auto _ : state) {
        const auto b = financeDataFromText(base), l = financeDataFromText(local),
                   o = financeDataFromText(copy);
        benchmark::DoNotOptimize(financeDataToText(mergeFinanceData(&*b, *l, *o).doc));
    }
}
BENCHMARK(BM_MergeFinanceTexts)->Unit(benchmark::kMillisecond);

void BM_MergeTransactions(benchmark::State& state) {
    const TransactionCase c;
    for (auto _ : state)
        benchmark::DoNotOptimize(mergeTransactionDocuments(&c.base, c.local, c.copy));
}
BENCHMARK(BM_MergeTransactions)->Unit(benchmark::kMillisecond);

// The stored texts of the three versions. The documents stay in memory
// beside them, as other data does in the application, so that the reads
// cannot simply take over the memory they leave.
struct TransactionTexts {
    const TransactionCase docs;
    const std::string base = text(docs.base), local = text(docs.local), copy = text(docs.copy);

    static std::string text(const TransactionDocument& d) {
        return serialiseTransactionDocument(d.transactions, d.categories).value();
    }
};

// The parts of BM_MergeTransactionTexts: the three reads here, the merge in
// BM_MergeTransactions, and a write in BM_TextOfAWrite.
void BM_ParseTransactionTexts(benchmark::State& state) {
    const TransactionTexts t;
    for (auto _ : state) {
        for (const std::string* text : {&t.base, &t.local, &t.copy})
            benchmark::DoNotOptimize(parseTransactionDocument(*text));
    }
}
BENCHMARK(BM_ParseTransactionTexts)->Unit(benchmark::kMillisecond);

void BM_MergeTransactionTexts(benchmark::State& state) {
    const TransactionTexts t;
    const std::string &base = t.base, &local = t.local, &copy = t.copy;
    for (auto _ : state) {
        const auto b = parseTransactionDocument(base), l = parseTransactionDocument(local),
                   o = parseTransactionDocument(copy);
        const auto merged = mergeTransactionDocuments(&*b, *l, *o).doc;
        benchmark::DoNotOptimize(
            serialiseTransactionDocument(merged.transactions, merged.categories));
    }
}
BENCHMARK(BM_MergeTransactionTexts)->Unit(benchmark::kMillisecond);

// What every write adds to the text it is given: reading the envelope (the
// document itself is passed over) and writing the ancestry in, with a full
// history of ancestors. Beside it, writing the document's text at all.
void BM_AncestryOfAWrite(benchmark::State& state) {
    const TransactionDocument d = statement();
    const std::string text = serialiseTransactionDocument(d.transactions, d.categories).value();
    Ancestry ancestry{"00000000000000ff", {"00000000000000fe"}, {}};
    ancestry.ancestors.assign(kMaxAncestors, "00000000000000fe");
    for (auto _ : state) {
        const auto envelope = read_envelope(text);
        benchmark::DoNotOptimize(with_ancestry(text, *envelope, ancestry));
    }
}
BENCHMARK(BM_AncestryOfAWrite)->Unit(benchmark::kMillisecond);

void BM_TextOfAWrite(benchmark::State& state) {
    const TransactionDocument d = statement();
    for (auto _ : state)
        benchmark::DoNotOptimize(serialiseTransactionDocument(d.transactions, d.categories));
}
BENCHMARK(BM_TextOfAWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
