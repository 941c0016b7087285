#include "finance/finance_changes.h"

#include <algorithm>

#include "base/lists.h"

namespace saldovyn {

using nlohmann::json;

void putAccount(FinanceData& data, const Account& account) {
    upsertBy(data.accounts, account, byId<Account>);
}

void removeAccount(FinanceData& data, const std::string& accountId) {
    std::erase_if(data.accounts, [&](const Account& a) { return a.id == accountId; });
    std::erase_if(data.balances, [&](const json& element) {
        if (!element.is_object()) return false;
        const auto it = element.find("accountId");
        return it != element.end() && it->is_string() &&
               it->get_ref<const std::string&>() == accountId;
    });
    for (auto& snapshot : data.snapshots)
        std::erase_if(snapshot.balances,
                      [&](const BalanceEntry& e) { return e.accountId == accountId; });
}

void putSnapshotByDate(FinanceData& data, const Snapshot& snapshot) {
    upsertBy(data.snapshots, snapshot,
             [](const Snapshot& s) -> const std::string& { return s.date; });
    sortSnapshots(data.snapshots);
}

Status replaceSnapshot(FinanceData& data, const Snapshot& snapshot) {
    Snapshot* stored = findById(data.snapshots, snapshot.id);
    if (!stored) return fail("Snapshot not found");
    *stored = snapshot;
    sortSnapshots(data.snapshots);
    return {};
}

void removeSnapshot(FinanceData& data, const std::string& snapshotId) {
    std::erase_if(data.snapshots, [&](const Snapshot& s) { return s.id == snapshotId; });
}

void putGoal(FinanceData& data, const Goal& goal) {
    Goal* stored = findById(data.goals, goal.id);
    if (!stored) {
        data.goals.push_back(goal);
        return;
    }
    nlohmann::json extra = std::move(stored->extra);
    *stored = goal;
    stored->extra = std::move(extra);
}

void removeGoal(FinanceData& data, const std::string& goalId) {
    std::erase_if(data.goals, [&](const Goal& g) { return g.id == goalId; });
}

}  // namespace saldovyn
