#pragma once

#include <string>

#include "base/result.h"
#include "finance/finance_data.h"

namespace saldovyn {

// The changes the finance store makes, on a document in memory.
void putAccount(FinanceData& data, const Account& account);
void removeAccount(FinanceData& data, const std::string& accountId);
void putSnapshotByDate(FinanceData& data, const Snapshot& snapshot);
Status replaceSnapshot(FinanceData& data, const Snapshot& snapshot);
void removeSnapshot(FinanceData& data, const std::string& snapshotId);
// Adds the goal, or gives the stored goal with its id the goal's name, what it
// counts, target and date; the stored goal's members this code does not know
// stay as they are.
void putGoal(FinanceData& data, const Goal& goal);
void removeGoal(FinanceData& data, const std::string& goalId);

}  // namespace saldovyn
