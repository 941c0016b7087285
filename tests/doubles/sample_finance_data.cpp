/*
 * Fills a finance document by arithmetic on the account and month indexes alone, with no clock or
 * random numbers. Accounts come first, since each record's entries take their ids from them.
 */
#include "doubles/sample_finance_data.h"

#include <cstdio>

namespace saldovyn {

FinanceData sampleFinanceData(int accounts, int months) {
    FinanceData data;
    for (int a = 0; a < accounts; ++a) {
        Account account;
        char id[32];
        std::snprintf(id, sizeof id, "account-%03d", a);
        account.id = id;
        // Indexes 0 and 1 of every three are assets and 2 is a liability, which gets no subtype.
        const bool asset = a % 3 != 2;
        account.type = asset ? "asset" : "liability";
        if (asset) account.subtype = a % 4 == 1 ? "equity" : "cash";
        account.name =
            (asset ? (a % 4 == 1 ? "Fond " : "Sparkonto ") : "Lån ") + std::to_string(a + 1);
        if (a % 10 == 9) account.hidden = true;
        account.order = a;
        data.accounts.push_back(std::move(account));
    }
    for (int m = 0; m < months; ++m) {
        // Counts back from December 2025: m = 11 gives 2025-01 and m = 12 gives 2024-12.
        const int year = 2025 - m / 12;
        const int month = 12 - m % 12;
        Snapshot s;
        char id[32];
        char date[32];
        std::snprintf(id, sizeof id, "record-%04d", m);
        std::snprintf(date, sizeof date, "%04d-%02d-05", year, month);
        s.id = id;
        s.date = date;
        const int age = months - m;  // grows towards the newest record
        for (int a = 0; a < accounts; ++a) {
            const bool asset = a % 3 != 2;
            // With 12 months, account 0 starts its newest record at 10000 + 12 * 150 = 11800;
            // liabilities shrink towards the newest record instead.
            const double amount = asset ? 10'000.0 + age * (150.0 + a * 7) + (m % 7) * 310.5
                                        : 900'000.0 - age * (1'200.0 + a * 3);
            s.balances.push_back(
                BalanceEntry{data.accounts[static_cast<std::size_t>(a)].id, amount, {}});
        }
        data.snapshots.push_back(std::move(s));
    }
    return data;
}

}  // namespace saldovyn
