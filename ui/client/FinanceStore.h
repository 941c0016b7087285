#pragma once

#include <chrono>
#include <string>

#include "base/result.h"
#include "client/StoreContext.h"
#include "finance/balance_import.h"
#include "finance/finance_changes.h"
#include "finance/finance_data.h"

namespace saldovyn {

// Every operation reads the whole document through the backend with the
// session's profile name and password, changes it and writes it back whole.

// For views: the document, or three empty lists when it cannot be read, with
// the reason in `failure` (when given) for the caller to report. Never use its
// result as the base of a write.
FinanceData loadFinanceData(const StoreContext& ctx, std::string* failure = nullptr);
// The document, or the reason it could not be read (the backend's error
// text, or what is wrong with the text). Every changing operation starts here.
Result<FinanceData> loadFinanceDataStrict(const StoreContext& ctx);
// Writes the document in its version envelope.
Status saveFinanceData(const StoreContext& ctx, const FinanceData& data);

// Writes the starting document of a new profile (bare, no password); the
// backend creates the profile with it.
Status createInitialFinanceData(BackendClient& client, const std::string& userName,
                                std::chrono::year_month_day today);

// Replaces the account with the same id as a whole, or appends it.
Status saveAccount(const StoreContext& ctx, const Account& account);
// Removes the account and every amount recorded for it.
Status deleteAccount(const StoreContext& ctx, const std::string& accountId);
// Replaces the first record with the same date (id included), or appends it.
Status saveSnapshotByDate(const StoreContext& ctx, const Snapshot& snapshot);
// Replaces the record with the same id; "Snapshot not found" when there is none.
Status updateSnapshot(const StoreContext& ctx, const Snapshot& snapshot);
Status deleteSnapshot(const StoreContext& ctx, const std::string& snapshotId);

// Reads the document afresh, merges the pasted table and writes it once.
// Nothing is written when the document cannot be read.
Status importBalances(const StoreContext& ctx, const ImportTable& table,
                      const AccountTypeChoices& choices);

// The backup of the stored document, read afresh. Fails when the document
// cannot be read, rather than handing out an empty backup.
Result<std::string> readJsonBackupText(const StoreContext& ctx);

}  // namespace saldovyn
