/*
 * Builds a random finance or transaction document and then changes it one small step at a time, so
 * that tests can grow diverging versions from one base. Each choice is drawn from the object's
 * single engine, so within one build a seed and a sequence of calls give the same documents again.
 * The builders add accounts or categories first, because the records made after them refer to
 * their ids. Edits restore the sort order wherever a record is added or its date moves, and a case
 * that finds nothing to work on leaves the document as it was.
 */
#pragma once

// Random documents and random edits of them, as the stores make them, for
// the merge's properties.

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "finance/finance_data.h"
#include "transactions/transaction_data.h"

namespace saldovyn::test {

// Two objects that edit copies of one base need different `side` texts. Both counters start at 0,
// so the sides "l" and "c" name their first transactions "lt1" and "ct1", where a shared text
// would give two unrelated records one id.
class RandomEdits {
public:
    // `side` keeps the ids that two sides make apart.
    RandomEdits(unsigned seed, std::string side) : rng_(seed), side_(std::move(side)) {}

    // The bounds are inclusive, hence n - 1. `n` must be at least 1, which is why callers check
    // for an empty list before they draw an index.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // True for the draws 0 to percent - 1 out of 0 to 99, so chance(20) holds for 0 to 19.
    bool chance(int percent) { return below(100) < percent; }
    // All kinds share the counter: with side "b", an account followed by a snapshot get "ba1" and
    // "bs2".
    std::string newId(const char* kind) { return side_ + kind + std::to_string(++made_); }
    std::string date() {
        char buf[32];
        // Years 2020 to 2027 with the day fixed give just 96 dates, so records often share one and
        // sorting has ties to deal with.
        std::snprintf(buf, sizeof buf, "20%02d-%02d-05", 20 + below(8), 1 + below(12));
        return buf;
    }

    FinanceData finance(int accounts, int records) {
        FinanceData d;
        for (int i = 0; i < accounts; ++i) d.accounts.push_back(account());
        for (int i = 0; i < records; ++i) d.snapshots.push_back(snapshot(d));
        sortSnapshots(d.snapshots);
        return d;
    }

    // One change, as a view or the import makes it.
    void edit(FinanceData& d) {
        // The default takes the draws 7, 8 and 9, so three edits in ten go to a single cell.
        switch (below(10)) {
            case 0:
                d.accounts.push_back(account());
                return;
            case 1:
                if (!d.accounts.empty()) {
                    // As deleteAccount does: the account and its amounts.
                    const std::string gone = d.accounts[below(int(d.accounts.size()))].id;
                    // `gone` is a copy, since erasing moves the accounts and a reference into the
                    // list would no longer name the deleted one.
                    std::erase_if(d.accounts, [&](const Account& a) { return a.id == gone; });
                    for (auto& s : d.snapshots)
                        std::erase_if(s.balances,
                                      [&](const BalanceEntry& e) { return e.accountId == gone; });
                    std::erase_if(d.balances, [&](const nlohmann::json& b) {
                        return b.value("accountId", "") == gone;
                    });
                }
                return;
            case 2:
                if (!d.accounts.empty()) {
                    Account& a = d.accounts[below(int(d.accounts.size()))];
                    switch (below(4)) {
                        case 0:
                            a.name = "Konto " + std::to_string(below(50));
                            break;
                        case 1:
                            a.hidden = !a.isHidden();
                            break;
                        case 2:
                            a.order = below(10);
                            break;
                        default:
                            // A number here, but a text in account(), so one key can hold values
                            // of different types in two versions.
                            a.extra["färg"] = below(3);
                    }
                }
                return;
            case 3:
                d.snapshots.push_back(snapshot(d));
                sortSnapshots(d.snapshots);
                return;
            case 4:
                // Erasing keeps the order of the rest, so this case needs no sort, unlike a new or
                // redated snapshot.
                if (!d.snapshots.empty())
                    d.snapshots.erase(d.snapshots.begin() + below(int(d.snapshots.size())));
                return;
            case 5:
                if (!d.snapshots.empty()) {
                    d.snapshots[below(int(d.snapshots.size()))].date = date();
                    sortSnapshots(d.snapshots);
                }
                return;
            case 6:
                // Without accounts the entry names "x", which no account has. Nothing looks for an
                // earlier entry, so one account can get several.
                d.balances.push_back(
                    {{"accountId", d.accounts.empty() ? "x" : d.accounts[0].id}, {"n", below(3)}});
                return;
            default:
                if (!d.snapshots.empty() && !d.accounts.empty()) {
                    // One cell: set, change or empty it.
                    Snapshot& s = d.snapshots[below(int(d.snapshots.size()))];
                    const std::string& account = d.accounts[below(int(d.accounts.size()))].id;
                    auto it =
                        std::find_if(s.balances.begin(), s.balances.end(),
                                     [&](const BalanceEntry& e) { return e.accountId == account; });
                    // A missing cell is filled, and one that exists is removed one time in five or
                    // else given a new amount.
                    if (it == s.balances.end()) {
                        s.balances.push_back({account, double(below(1000)), {}});
                    } else if (chance(20)) {
                        s.balances.erase(it);
                    } else {
                        // Halves such as 12.5 are exact in binary, so amounts can be compared for
                        // equality.
                        it->amount = below(1000) + 0.5 * below(2);
                    }
                }
        }
    }

    TransactionDocument transactions(int count) {
        TransactionDocument d;
        // Documents from different objects start with the same category ids, so both sides can
        // change the same category.
        d.categories = DEFAULT_CATEGORIES;
        for (int i = 0; i < count; ++i) d.transactions.push_back(transaction(d));
        sortNewestFirst(d.transactions);
        return d;
    }

    void edit(TransactionDocument& d) {
        const int n = int(d.transactions.size());
        // The default takes the draws 7 and 8, so two edits in nine set or clear a category.
        switch (below(9)) {
            case 0:
                d.transactions.push_back(transaction(d));
                sortNewestFirst(d.transactions);
                return;
            case 1:
                if (n) d.transactions.erase(d.transactions.begin() + below(n));
                return;
            case 2:
                // Sets a drawn value instead of flipping the old one, so this edit may change
                // nothing.
                if (n) d.transactions[below(n)].isTransfer = chance(50);
                return;
            case 3:
                // The minus applies to an int, so a draw of 0 stores plain zero and not a negative
                // zero.
                if (n) d.transactions[below(n)].amount = -below(500);
                return;
            case 4:
                d.categories.push_back({newId("c"), "Egen " + std::to_string(below(9)),
                                        chance(50) ? "income" : "expense"});
                return;
            case 5:
                if (!d.categories.empty()) {
                    // As deleteCategory does: the category and its uses.
                    const std::string gone = d.categories[below(int(d.categories.size()))].id;
                    std::erase_if(d.categories, [&](const Category& c) { return c.id == gone; });
                    for (auto& t : d.transactions)
                        if (t.categoryId == gone) t.categoryId.reset();
                }
                return;
            case 6:
                if (!d.categories.empty())
                    d.categories[below(int(d.categories.size()))].name =
                        "Ny " + std::to_string(below(9));
                return;
            default:
                if (n) {
                    auto& t = d.transactions[below(n)];
                    // The test for an empty list comes first, so the draw of an index below always
                    // has something to choose from.
                    if (d.categories.empty() || chance(15)) {
                        t.categoryId.reset();
                    } else {
                        t.categoryId = d.categories[below(int(d.categories.size()))].id;
                    }
                }
        }
    }

private:
    Account account() {
        Account a;
        a.id = newId("a");
        a.name = "Konto " + std::to_string(below(50));
        a.type = chance(70) ? "asset" : "liability";
        if (a.type == "asset") a.subtype = chance(70) ? "cash" : "equity";
        if (chance(20)) a.order = below(10);
        if (chance(10)) a.extra = {{"färg", "blå"}};
        return a;
    }

    Snapshot snapshot(const FinanceData& d) {
        Snapshot s;
        s.id = newId("s");
        s.date = date();
        // Leaves out about one account in five, so that later edits find cells to fill as well as
        // cells to change.
        for (const auto& a : d.accounts)
            if (chance(80)) s.balances.push_back({a.id, double(below(100000)), {}});
        return s;
    }

    Transaction transaction(const TransactionDocument& d) {
        Transaction t;
        t.id = newId("t");
        t.date = date();
        // Four in five are spending, from -1999 to 0, and the rest income up to 29999.
        t.amount = chance(80) ? -below(2000) : below(30000);
        t.description = "Köp " + std::to_string(below(40));
        t.accountId = "konto" + std::to_string(below(3));
        // About four in ten transactions stay without a category, even when there are some to
        // choose from.
        if (!d.categories.empty() && chance(60))
            t.categoryId = d.categories[below(int(d.categories.size()))].id;
        t.isTransfer = chance(5);
        return t;
    }

    std::mt19937 rng_;
    std::string side_;
    int made_ = 0;
};

}  // namespace saldovyn::test
