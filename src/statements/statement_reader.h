#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/header_names.h"
#include "statements/statement_rows.h"
#include "text/swedish_number.h"

namespace saldovyn {

// Reads the rows of a statement below its header into transactions, with a
// warning for each row that cannot be read.

// One data line of a bank statement that could be read.
struct ParsedRow {
    std::string date;  // YYYY-MM-DD
    double amount = 0;
    std::string description;

    bool operator==(const ParsedRow&) const = default;
};

struct BankCsvResult {
    std::vector<ParsedRow> transactions;  // newest first
    std::vector<std::string> errors;      // Swedish warnings, one per refused row or file
};

struct StatementOptions {
    // Off: only the plain CSV rules (first line is the header, the basic
    // column names, the three date forms). On: the header is searched for,
    // further column names and known bank layouts are used, a file written
    // with YYYY/MM/DD dates throughout is read, a file whose names settle
    // nothing has its columns found from their content, a fee column is
    // counted, and rows that are not booked (pending, reserved, reverted,
    // declined, failed) are left out and counted.
    bool bankRules = true;
    // The user's choice of columns; ignored when it does not fit the header.
    std::optional<StatementColumns> columns;
    // Keep every row's date, amount and balance in the file's order, and the
    // balance stated above the header (`StatementReading::ledger`). Off for a
    // caller that wants the transactions alone.
    bool ledger = true;
};

// One data row in the file's order, as the balances need it
// (statement_balances): the transactions are sorted newest first, which loses
// the order in which the bank booked a day's rows.
struct LedgerRow {
    // The day as the number YYYYMMDD (20250930): a long statement's ledger
    // stays small and its days compare as numbers. 0 for a row not booked
    // whose date does not read.
    std::uint32_t day = 0;
    std::int64_t amountOre = 0;  // after the fee; 0 for a row not booked whose amount does not read
    // The row's running balance as the file writes it, trimmed ("": none).
    // It is read where it is needed (ledgerBalance): a long statement's
    // days need only their last balances while the chain holds.
    std::string balance;
    bool booked = true;  // false: reserved, pending, reverted, declined or failed

    bool operator==(const LedgerRow&) const = default;
};

// What was understood of a statement, beside the rows and warnings.
struct StatementReading {
    BankCsvResult result;
    // The header's fields as written, trimmed; empty names when the file has
    // no header row and its columns were guessed.
    std::vector<std::string> header;
    int headerLine = 0;                       // its line number; 0 when there is none
    int skippedLines = 0;                     // lines above the header or the first row
    std::optional<StatementColumns> columns;  // the columns used, when all three were found
    bool columnsChosen = false;               // the user's choice was used
    bool columnsGuessed = false;              // found from the content, not the names
    std::string bank;                         // the bank whose layout was recognised, or ""
    bool slashedDates = false;                // dates read as YYYY/MM/DD
    std::string feeColumn;                    // the column of fees taken off the amounts, or ""
    // Every data row read, in the file's order (rows refused with a warning
    // are not here), when the options asked for them.
    std::vector<LedgerRow> ledger;
    // The running balance's column, or -1 when the rows carry none, and what
    // it says of its marks.
    int balanceColumn = -1;
    NumberMarks balanceMarks;
    // The balance an account block above the header states (its `Saldo`, the
    // balance when the file was made), in öre; none without such a block, or
    // when it lists more than one account.
    std::optional<std::int64_t> statedBalanceOre;

    // Lower-case trimmed header fields joined by ";", trailing empty ones
    // left out: the same export layout gives the same key. A file without a
    // header row is known by its number of columns.
    std::string headerKey() const;
};

// A pasted text or a decoded file (a byte-order mark at the start is ignored).
StatementReading readStatementText(std::string_view text, const StatementOptions& options = {});
// The rows of a worksheet.
StatementReading readStatementTable(const CellTable& table, const StatementOptions& options = {});

// A date field as the plain rules read it: YYYY-MM-DD, DD/MM/YYYY, YYYYMMDD or
// a date and time, on the calendar; YYYY/MM/DD only in a file that writes every
// date so.
std::optional<std::string> plainRowDate(std::string_view text);

// A ledger row's running balance in öre, read by its column's marks; none
// when the row states none. A field that does not read as a number states
// none either: the row then sets no balance rather than a wrong one.
std::optional<std::int64_t> ledgerBalance(const StatementReading& reading, const LedgerRow& row);

// YYYY-MM-DD and the number YYYYMMDD of a ledger row's day, both ways.
std::uint32_t ledgerDay(std::string_view isoDate);
std::string ledgerDayText(std::uint32_t day);

// "{k} rader före rubrikraden hoppades över" ("1 rad …"), or none when nothing was skipped.
std::optional<std::string> skippedLinesText(const StatementReading& reading);

}  // namespace saldovyn
