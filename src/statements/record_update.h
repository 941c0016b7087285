#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "finance/finance_data.h"
#include "statements/statement_balances.h"

namespace saldovyn {

// "Uppdatera månadskollen": the monthly records filled from the balances a
// bank's file states. What the panel offers is planned here from the
// document as the view read it; what the user checked is applied as changes
// of one cell each to the document as it is on disk when it is written.

// The balances of one account of the file, and the profile's account they
// belong to ("" while none is chosen).
struct FileAccountBalances {
    std::string accountId;
    StatementBalances balances;
};

// One line of the panel: an amount of a record, or of the record the file's
// last day makes.
struct RecordUpdateLine {
    std::string snapshotId;  // empty: the new record dated `date`
    std::string date;        // the record's date
    std::string accountId;
    double amount = 0.0;     // as stored: a liability as the positive size of the debt
    std::string balanceDay;  // the booking day whose closing balance it is
    bool differs = true;     // checked at first; equal amounts "stämmer"
    std::string text;

    bool isNewRecord() const { return snapshotId.empty(); }
    bool operator==(const RecordUpdateLine&) const = default;
};

struct RecordUpdatePlan {
    std::vector<RecordUpdateLine> lines;  // new record first, then the records newest first
    // Under a new record's line: where its other accounts' amounts come
    // from; "" when there is no such line.
    std::string newRecordNote;
};

// One line per record whose date lies inside each file account's period
// (its first to its last booking day) and has a closing balance on that day
// or the last booking day before it; one line more for the file's last day
// when it is after the newest record. Accounts the document does not hold
// (or none chosen) give no lines.
RecordUpdatePlan planRecordUpdate(const FinanceData& data,
                                  const std::vector<FileAccountBalances>& accounts);

// The balance of a statement of one account, as the panel takes it.
FileAccountBalances statementAccountBalances(std::string accountId, StatementBalances balances);

// The bank's figure in öre as the account stores it: a liability holds the
// positive size of its debt, which a bank writes as a negative balance.
double storedAmount(const Account& account, std::int64_t ore);

// An account overview: each account of the file with the profile's account
// it belongs to. The match is remembered on the profile's account (the
// bank's account number under a member of its own, kStatementAccountKey);
// without one, the account of the same name, else of the same name in any
// case, is proposed, and `asked` says that the user should confirm it.
struct OverviewMatch {
    OverviewAccount file;
    std::string accountId;  // "" when nothing matches
    bool asked = true;      // false: remembered from an earlier file
};
inline constexpr const char* kStatementAccountKey = "statementAccount";
std::vector<OverviewMatch> matchOverview(const FinanceData& data, const AccountOverview& overview);
// The overview's balances, each for the account it is matched to, as the
// closing balance of `date` (the overview's own date, or the day it is read
// for).
std::vector<FileAccountBalances> overviewBalances(const std::vector<OverviewMatch>& matches,
                                                  const std::string& date);
// Whether a file is taken as an account overview: it lists accounts with
// their balances, and more than one, or no balance per day besides.
bool readAsOverview(const AccountOverview& overview, const StatementBalances& statement);
// The day an overview's balances are for: the day it states, else the last
// booking day of its transactions, else `today`.
std::string overviewDay(const AccountOverview& overview, const StatementBalances& statement,
                        const std::string& today);

// Remembers in the document that the bank's account `number` is the
// profile's account `accountId` (and no other).
Status rememberStatementAccount(FinanceData& data, const std::string& accountId,
                                const std::string& number);

// Applies the checked lines, each as a change of one cell, with the file as
// the amount's source: a line's record is named by its id (ErrorCode::NotFound
// when it is gone), the new record by its date (made as "Kopiera senaste
// raden" makes a record, unless one of that date is there by now).
Status applyRecordUpdate(FinanceData& data, const std::vector<RecordUpdateLine>& checked,
                         const std::string& fileName);

// "Månadskollen uppdaterad från {file name} ({n} belopp)"
std::string recordUpdateDoneText(const std::string& fileName, std::size_t amounts);

}  // namespace saldovyn
