#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "base/result.h"
#include "finance/finance_data.h"

namespace saldovyn {

// The changes the finance store makes, on a document in memory.
//
// The whole-object forms (putAccount, replaceSnapshot) write what the caller
// holds. The changes of one thing below name what they change by id and
// touch nothing else, so that applied to the document as it is on disk now
// they keep what another writer changed meanwhile (another cell of the same
// record, another field of the same account). Each fails with
// ErrorCode::NotFound when the thing it names is no longer in the document.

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
// The fields of one goal that an edit changes; the others stay as they are in
// the document, so that what another computer changed in the same goal stays.
struct GoalChange {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::optional<std::string>> accountId;  // none inside: net worth
    std::optional<double> target;
    std::optional<std::optional<std::string>> date;  // none inside: no day
};
// The fields in which `edited` differs from `shown`, the goal as the edit began.
GoalChange goalChange(const Goal& shown, const Goal& edited);
Status changeGoal(FinanceData& data, const GoalChange& change);

// One account's amount in one record: replaces the first entry for the
// account in place, or appends one; none removes the account's entries.
Status setSnapshotAmount(FinanceData& data, const std::string& snapshotId,
                         const std::string& accountId, std::optional<double> amount);
// Where an amount was taken from when it was filled from a bank's file: the
// file's name and the booking day whose closing balance it is. Kept in the
// entry under a member of its own (kAmountSourceKey), which a reader that
// does not know it keeps as it is; an amount typed or pasted afterwards drops
// it (setAmount).
struct AmountSource {
    std::string file;
    std::string date;  // YYYY-MM-DD

    bool operator==(const AmountSource&) const = default;
};
inline constexpr const char* kAmountSourceKey = "source";
// The entry's source, when it has one that reads as such.
std::optional<AmountSource> amountSource(const BalanceEntry& entry);
void setAmountSource(BalanceEntry& entry, const AmountSource& source);
void dropAmountSource(BalanceEntry& entry);
// One account's amount in one record, taken from a file: as setSnapshotAmount,
// with the source kept beside it.
Status setSnapshotAmountFromFile(FinanceData& data, const std::string& snapshotId,
                                 const std::string& accountId, double amount,
                                 const AmountSource& source);

// The record's date; the records are sorted newest first again.
Status setSnapshotDate(FinanceData& data, const std::string& snapshotId, const std::string& date);

// One cell of the monthly table as the user typed it.
struct CellChange {
    std::string snapshotId;
    std::string field;             // "date" or an account id
    std::string date;              // the new date, for "date"
    std::optional<double> amount;  // the new amount, for an account; none clears the cell
};
Status applyCellChange(FinanceData& data, const CellChange& change);

// The fields of one account that an edit changes; the others stay as they
// are in the document. A liability has no subtype: changing the type to
// "liability" drops it, and a subtype is only taken while the account (after
// the change of type) is an asset.
struct AccountChange {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> type;
    std::optional<std::string> subtype;
    std::optional<bool> hidden;
};
Status changeAccount(FinanceData& data, const AccountChange& change);

// Appends a new account as the last of its type (its `order` one more than
// the largest of that type in this document).
void addAccount(FinanceData& data, Account account);
// Gives the accounts without `order` one (see fillMissingOrders); true when
// any had none.
bool numberAccounts(FinanceData& data);
// Moves the account one step up or down among the visible accounts of its
// type, by exchanging its order with its neighbour's as they are in this
// document. Nothing moves at an end or for a hidden account.
Status moveAccountOneStep(FinanceData& data, const std::string& accountId, bool up);

// A new monthly record dated by nextSnapshotDate over this document's
// records: empty amounts for every account, or a copy of the latest record's
// amounts (ErrorCode::NotFound when there is no record to copy).
Snapshot addNewMonth(FinanceData& data, std::chrono::year_month_day today);
Result<Snapshot> addCopyOfLatest(FinanceData& data, std::chrono::year_month_day today);
// The same copy of the latest record's amounts under a given date (a record
// made for the last day of a bank's file); a record with only an id and the
// date when there is none to copy.
Snapshot addCopyOfLatestOn(FinanceData& data, const std::string& date);

}  // namespace saldovyn
