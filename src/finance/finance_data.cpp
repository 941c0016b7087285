/*
 * Writes the finance document as JSON text and works out what is derived from it: lookups, totals,
 * usage counts and dates for new records. The enveloped and the bare text share one document
 * writer, so they differ only in the wrapper. Members the types do not know are written after the
 * known ones, which lets them survive a read and a write. Dates are compared as text throughout,
 * and generated ones fall on the 5th of a month.
 */
#include "finance/finance_data.h"

#include <algorithm>
#include <ostream>
#include <unordered_set>

#include "crypto/uuid.h"
#include "text/calendar.h"
#include "text/json_text.h"

namespace saldovyn {

using nlohmann::json;

// Gives str() something to refer to when an id holds no text, so a default id equals one made from
// "". The static lives on after the call, which a local string would not.
const std::string& AccountId::noText() {
    static const std::string none;
    return none;
}

std::ostream& operator<<(std::ostream& out, const AccountId& id) { return out << id.str(); }

// With duplicate entries the first wins. The pointer leads into `balances` and is good only until
// that list changes.
const BalanceEntry* Snapshot::entryFor(std::string_view accountId) const {
    for (const auto& entry : balances)
        if (entry.accountId == accountId) return &entry;
    return nullptr;
}

// No entry gives none, which callers can tell from a recorded amount of 0.
std::optional<double> Snapshot::amountFor(std::string_view accountId) const {
    if (const auto* entry = entryFor(accountId)) return entry->amount;
    return std::nullopt;
}

const Account* FinanceData::accountById(std::string_view id) const {
    for (const auto& account : accounts)
        if (account.id == id) return &account;
    return nullptr;
}

const Goal* FinanceData::goalById(std::string_view id) const {
    for (const auto& goal : goals)
        if (goal.id == id) return &goal;
    return nullptr;
}

namespace {

void writeAccount(JsonTextWriter& w, const Account& a) {
    w.beginObject();
    w.member("id", a.id);
    w.member("name", a.name);
    w.member("type", a.type);
    if (a.subtype) {
        w.member("subtype", *a.subtype);
    }
    // Tests whether the member is present, not its value: a stored false is written back as false.
    // The same goes for an order of 0.
    if (a.hidden) {
        w.member("hidden", *a.hidden);
    }
    if (a.order) {
        w.member("order", *a.order);
    }
    w.members(a.extra);
    w.endObject();
}

// The id, date, account id and amount are written unconditionally, because the reader refuses a
// record or entry that lacks one.
void writeSnapshot(JsonTextWriter& w, const Snapshot& s) {
    w.beginObject();
    w.member("id", s.id);
    w.member("date", s.date);
    w.key("balances");
    w.beginArray();
    for (const auto& entry : s.balances) {
        w.beginObject();
        w.member("accountId", entry.accountId.str());
        w.member("amount", entry.amount);
        w.members(entry.extra);
        w.endObject();
    }
    w.endArray();
    w.members(s.extra);
    w.endObject();
}

void writeGoal(JsonTextWriter& w, const Goal& g) {
    w.beginObject();
    w.member("id", g.id);
    w.member("name", g.name);
    // Left out when the goal counts net worth; the reader turns a missing member back into none.
    if (g.accountId) {
        w.member("accountId", *g.accountId);
    }
    w.member("target", g.target);
    if (g.date) {
        w.member("date", *g.date);
    }
    w.members(g.extra);
    w.endObject();
}

void writeDocument(JsonTextWriter& w, const FinanceData& data) {
    w.beginObject();
    w.key("accounts");
    w.beginArray();
    for (const auto& account : data.accounts) writeAccount(w, account);
    w.endArray();
    w.key("balances");
    w.beginArray();
    // These elements are raw JSON and pass through without being interpreted.
    for (const auto& element : data.balances) w.value(element);
    w.endArray();
    w.key("snapshots");
    w.beginArray();
    for (const auto& snapshot : data.snapshots) writeSnapshot(w, snapshot);
    w.endArray();
    if (!data.goals.empty()) {
        w.key("goals");
        w.beginArray();
        for (const auto& goal : data.goals) writeGoal(w, goal);
        w.endArray();
    }
    w.endObject();
}

// Only a size to reserve, so a wrong guess costs time or memory, never correctness. For 4 accounts
// and 36 records of 4 entries it gives 256 + 640 + 5760 + 144 * 110 = 22496 bytes.
std::size_t estimatedTextSize(const FinanceData& data) {
    std::size_t entries = 0;
    for (const auto& s : data.snapshots) entries += s.balances.size();
    return 256 + data.accounts.size() * 160 + data.snapshots.size() * 160 + entries * 110 +
           data.goals.size() * 160;
}

}  // namespace

std::string financeDataToText(const FinanceData& data) {
    std::string out;
    out.reserve(estimatedTextSize(data));
    JsonTextWriter w(out);
    w.beginObject();
    w.member("version", 1.0);
    w.key("data");
    writeDocument(w, data);
    w.endObject();
    return out;
}

std::string financeDataBareText(const FinanceData& data) {
    std::string out;
    out.reserve(estimatedTextSize(data));
    JsonTextWriter w(out);
    writeDocument(w, data);
    return out;
}

// Text order equals date order because the dates are zero-padded YYYY-MM-DD. Records with the same
// date keep their relative order.
void sortSnapshots(std::vector<Snapshot>& snapshots) {
    std::stable_sort(snapshots.begin(), snapshots.end(),
                     [](const Snapshot& a, const Snapshot& b) { return a.date > b.date; });
}

// Hidden accounts count in the main sums and are also summed apart. Cash 1000, hidden equity 500
// and a liability of 300 give assets 1500, hiddenAssets 500, liabilities 300 and netWorth 1200.
// Liabilities are subtracted, so a debt is held as a positive amount.
SnapshotTotals computeTotals(const Snapshot& snapshot, const std::vector<Account>& accounts) {
    SnapshotTotals t;
    for (std::size_t i = 0; i < snapshot.balances.size(); ++i) {
        const BalanceEntry& entry = snapshot.balances[i];
        // Records usually list their entries in account order; try that first.
        const Account* account = nullptr;
        // The bounds check comes first because a record can have more entries than there are
        // accounts.
        if (i < accounts.size() && accounts[i].id == entry.accountId) {
            account = &accounts[i];
        } else {
            for (const auto& candidate : accounts)
                if (candidate.id == entry.accountId) {
                    account = &candidate;
                    break;
                }
        }
        // An entry whose account is not in the list adds to no sum.
        if (!account) continue;
        if (account->isAsset()) {
            t.assets += entry.amount;
            if (account->isHidden()) t.hiddenAssets += entry.amount;
            (account->isEquity() ? t.equity : t.cash) += entry.amount;
        } else if (account->isLiability()) {
            t.liabilities += entry.amount;
            if (account->isHidden()) t.hiddenLiabilities += entry.amount;
        }
    }
    t.netWorth = t.assets - t.liabilities;
    return t;
}

namespace {

std::string fifthOf(std::chrono::year_month month) {
    return dateText(month / std::chrono::day{5});
}

}  // namespace

std::string nextSnapshotDate(const std::vector<std::string>& dates,
                             std::chrono::year_month_day today) {
    // The set views the strings in `dates`, which outlives it. The loop ends because a finite list
    // cannot take every month: on 2025-12-20 with 2025-12-05 and 2026-01-05 taken, the result is
    // 2026-02-05. A record dated 2025-12-06 would not block 2025-12-05.
    const std::unordered_set<std::string_view> taken(dates.begin(), dates.end());
    for (std::chrono::year_month month = today.year() / today.month();;
         month = monthAfter(month, 1)) {
        std::string candidate = fifthOf(month);
        if (!taken.contains(candidate)) return candidate;
    }
}

std::string nextSnapshotDate(const std::vector<Snapshot>& snapshots,
                             std::chrono::year_month_day today) {
    std::vector<std::string> dates;
    dates.reserve(snapshots.size());
    for (const auto& s : snapshots) dates.push_back(s.date);
    return nextSnapshotDate(dates, today);
}

// Counts records, not entries: duplicates in one record count once, and an entry with amount 0
// still counts.
int accountUsageCount(std::string_view accountId, const std::vector<Snapshot>& snapshots) {
    return static_cast<int>(
        std::count_if(snapshots.begin(), snapshots.end(),
                      [&](const Snapshot& s) { return s.entryFor(accountId) != nullptr; }));
}

FinanceData initialFinanceData(std::chrono::year_month_day today) {
    using namespace std::chrono;
    FinanceData data;
    const year_month current{today.year(), today.month()};
    // Counting back from the current month yields newest first without a sort. For a day in
    // January 2025 the dates are 2025-01-05, 2024-12-05 and 2024-11-05.
    for (int back = 0; back < 3; ++back) {
        Snapshot s;
        s.id = new_uuid();
        s.date = fifthOf(monthAfter(current, -back));
        data.snapshots.push_back(std::move(s));
    }
    return data;
}

}  // namespace saldovyn
