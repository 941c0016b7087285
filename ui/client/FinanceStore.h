#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/result.h"
#include "client/DocumentCache.h"
#include "client/StoreContext.h"
#include "finance/balance_import.h"
#include "finance/finance_changes.h"
#include "finance/finance_data.h"
#include "statements/record_update.h"

namespace saldovyn {

// Every operation addresses the session's profile with its password. A read
// goes to the file only when it changed since the session last read or wrote
// it (a stamp check, no key derived); every change writes the whole document
// back over the version it read and hands back what it wrote, with the stamp
// of the file it wrote. A Result of a change converts to a Status for callers
// that only need the outcome.

// For views: the document, or three empty lists when it cannot be read, with
// the reason in `failure` (when given) for the caller to report. Never use its
// result as the base of a write.
FinanceData loadFinanceData(const StoreContext& ctx, std::string* failure = nullptr);
// The document, or the reason it could not be read (the backend's error
// text, or what is wrong with the text).
Result<FinanceData> loadFinanceDataStrict(const StoreContext& ctx);
// The same with the stamp of the version read. Every changing operation starts here.
Result<Stamped<FinanceData>> loadFinanceDataStamped(const StoreContext& ctx);
// Writes the document whole in its version envelope, only over the version
// the session read last, which the caller's document came from (read first
// when the session holds none); ErrorCode::DocumentChanged, nothing written,
// when another program wrote the file since (see saveOverRead in StoreOps.h).
Result<Stamped<FinanceData>> saveFinanceData(const StoreContext& ctx, const FinanceData& data);
// Writes it only over the version with `expectedStamp` (the stamp a load or
// an earlier write handed back), to put back an earlier document: fails with
// ErrorCode::DocumentChanged, writing nothing, when the file has changed since.
Result<Stamped<FinanceData>> saveFinanceDataIfUnchanged(const StoreContext& ctx,
                                                        const FinanceData& data,
                                                        const std::string& expectedStamp);

// Writes the starting document of a new profile (bare, no password); the
// backend creates the profile with it. Refused (ErrorCode::DocumentChanged)
// where the profile has a document already.
Status createInitialFinanceData(BackendClient& client, const std::string& userName,
                                std::chrono::year_month_day today);

// Replaces the account with the same id as a whole, or appends it.
Result<Stamped<FinanceData>> saveAccount(const StoreContext& ctx, const Account& account);
// Removes the account and every amount recorded for it.
Result<Stamped<FinanceData>> deleteAccount(const StoreContext& ctx, const std::string& accountId);
// Replaces the first record with the same date (id included), or appends it.
Result<Stamped<FinanceData>> saveSnapshotByDate(const StoreContext& ctx, const Snapshot& snapshot);
// Replaces the record with the same id; "Snapshot not found" when there is none.
Result<Stamped<FinanceData>> updateSnapshot(const StoreContext& ctx, const Snapshot& snapshot);
Result<Stamped<FinanceData>> deleteSnapshot(const StoreContext& ctx, const std::string& snapshotId);
// Adds the goal, or changes the stored goal with its id (its name, what it
// counts, target and date) in the document as it is read now.
Result<Stamped<FinanceData>> saveGoal(const StoreContext& ctx, const Goal& goal);
// The fields an edit changed in one goal; ErrorCode::NotFound when the goal
// is no longer stored.
Result<Stamped<FinanceData>> changeGoal(const StoreContext& ctx, const GoalChange& change);
Result<Stamped<FinanceData>> deleteGoal(const StoreContext& ctx, const std::string& goalId);

// The changes the views make: each changes one thing (a cell, an account's
// fields, an account's place) on the document as it is on disk at that
// moment, never on a copy the view holds, so that what another writer (the
// other computer through a synced folder, a script) changed meanwhile stays.
// When the thing named has been removed meanwhile, they fail with
// ErrorCode::NotFound and write nothing.

// One account's amount in one record (none removes it), or the record's date.
Result<Stamped<FinanceData>> setSnapshotAmount(const StoreContext& ctx,
                                               const std::string& snapshotId,
                                               const std::string& accountId,
                                               std::optional<double> amount);
Result<Stamped<FinanceData>> setSnapshotDate(const StoreContext& ctx, const std::string& snapshotId,
                                             const std::string& date);
Result<Stamped<FinanceData>> applyCellChange(const StoreContext& ctx, const CellChange& change);
// The fields of one account that the change names.
Result<Stamped<FinanceData>> changeAccount(const StoreContext& ctx, const AccountChange& change);
// A new account, last of its type in the stored document.
Result<Stamped<FinanceData>> addAccount(const StoreContext& ctx, const Account& account);
// Numbers the stored accounts that have no order yet.
Result<Stamped<FinanceData>> numberAccounts(const StoreContext& ctx);
// One step up or down among the visible accounts of its type, in one write.
Result<Stamped<FinanceData>> moveAccount(const StoreContext& ctx, const std::string& accountId,
                                         bool up);
// "+ Lägg till rad" and "Kopiera senaste raden", dated after the stored
// records; the copy fails with ErrorCode::NotFound when none is stored.
Result<Stamped<FinanceData>> addNewMonth(const StoreContext& ctx,
                                         std::chrono::year_month_day today);
Result<Stamped<FinanceData>> addCopyOfLatest(const StoreContext& ctx,
                                             std::chrono::year_month_day today);

// Merges the pasted table into the stored document and writes it once.
// Nothing is written when the document cannot be read. Hands back the
// document as it was before, so that the import can be taken back.
Result<Replaced<FinanceData>> importBalances(const StoreContext& ctx, const ImportTable& table,
                                             const AccountTypeChoices& choices);
// Writes the lines of "Uppdatera månadskollen" that the user checked, each as
// a change of one cell of the stored document, with the file as the amounts'
// source, and remembers the matches of an account overview's accounts
// (statements/record_update.h); one write. Hands back the document it
// replaced, so that the update can be taken back.
Result<Replaced<FinanceData>> updateRecordsFromFile(
    const StoreContext& ctx, const std::vector<RecordUpdateLine>& checked,
    const std::string& fileName, const std::vector<std::pair<std::string, std::string>>& matches);
// Replaces the whole document with `backup` in one write (restoring a
// backup), over the version it read: a stored document that cannot be read is
// left as it is, and nothing is written. Hands back the document it replaced.
Result<Replaced<FinanceData>> replaceFinanceData(const StoreContext& ctx,
                                                 const FinanceData& backup);

// The backup of the stored document as it is now. Fails when the document
// cannot be read, rather than handing out an empty backup.
Result<std::string> readJsonBackupText(const StoreContext& ctx);

}  // namespace saldovyn
