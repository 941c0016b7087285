#pragma once

#include <string>

#include "base/json_input.h"
#include "base/result.h"
#include "finance/finance_data.h"

namespace saldovyn {

// The largest backup file the restore reads (bytes).
inline constexpr long long kMaxBackupBytes = 50LL * 1024 * 1024;

// Reads a JSON backup for restoring: the bare document that the export
// writes (`accounts`, `balances`, `snapshots`) or a stored document in its
// version envelope, with the document reader the store uses. A text that is
// no such document fails with a Swedish reason: not JSON, not an object, no
// `accounts` or `snapshots` list, or a list the reader refuses.
Result<FinanceData> readFinanceBackup(JsonInput text);

// What a backup holds: "4 konton, 36 månadskollar (2023-01-05 – 2025-12-05)";
// without dates when it holds no records.
std::string backupContentsText(const FinanceData& backup);

}  // namespace saldovyn
