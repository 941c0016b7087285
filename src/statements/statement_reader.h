#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/bank_statement.h"

namespace saldovyn {

// One line of a statement as cells: a CSV line split at its separator, or a
// worksheet row. `line` is the number an editor or spreadsheet shows for it.
struct CellRow {
    int line = 0;
    std::vector<std::string> cells;

    bool operator==(const CellRow&) const = default;
};
using CellTable = std::vector<CellRow>;

// The error for a file that is neither text nor a workbook or table that can be read.
inline constexpr const char* kStatementNotReadable =
    "Filen är varken text eller en läsbar Excel-arbetsbok (.xlsx)";

// Positions (from 0) in the header of the columns a statement is read from.
struct StatementColumns {
    int date = -1;
    int amount = -1;
    int description = -1;

    bool operator==(const StatementColumns&) const = default;
};

struct StatementOptions {
    // Off: only the plain CSV rules (first line is the header, the basic
    // column names, the three date forms). On: the header is searched for,
    // further column names and known bank layouts are used, a file written
    // with YYYY/MM/DD dates throughout is read, a file whose names settle
    // nothing has its columns found from their content, and rows that are
    // not booked (pending, reserved, reverted, declined, failed) are left out
    // and counted.
    bool bankRules = true;
    // The user's choice of columns; ignored when it does not fit the header.
    std::optional<StatementColumns> columns;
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

    // Lower-case trimmed header fields joined by ";", trailing empty ones
    // left out: the same export layout gives the same key. A file without a
    // header row is known by its number of columns.
    std::string headerKey() const;
};

// A pasted text or a decoded file (a byte-order mark at the start is ignored).
StatementReading readStatementText(std::string_view text, const StatementOptions& options = {});
// The rows of a worksheet.
StatementReading readStatementTable(const CellTable& table, const StatementOptions& options = {});

// "{k} rader före rubrikraden hoppades över" ("1 rad …"), or none when nothing was skipped.
std::optional<std::string> skippedLinesText(const StatementReading& reading);

// splitCsvLine into `fields`, reusing its strings' buffers from line to line;
// returns the number of fields (the vector may hold more, left from before).
size_t splitCsvLineInto(std::string_view line, char separator, std::vector<std::string>& fields);

}  // namespace saldovyn
