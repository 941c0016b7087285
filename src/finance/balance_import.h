#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "finance/finance_data.h"

namespace saldovyn {

// Balance history pasted from a spreadsheet: a header line ("Datum", then
// account names) and one line per date, tab- or comma-separated.

struct ImportRow {
    std::string date;
    // Account name → amount, for the non-empty cells, in header order; a name
    // standing twice keeps its first place and the later column's amount.
    std::vector<std::pair<std::string, double>> balances;
};

struct ImportTable {
    std::string format;                     // "TSV" or "CSV"
    std::vector<std::string> accountNames;  // header cells after the first, trimmed; "" = no name
    std::vector<ImportRow> rows;
};

// Blank text: neither table nor error. Otherwise exactly one of them.
struct ImportParseResult {
    std::optional<ImportTable> table;
    std::string error;
};
ImportParseResult parseImportText(std::string_view text);

struct ImportPreview {
    std::vector<std::string> newAccounts;  // non-empty names without an account; duplicates kept
    int newSnapshots = 0;
    int updatedSnapshots = 0;
};
ImportPreview previewImport(const ImportTable& table, const FinanceData& data);

struct AccountTypeChoice {
    std::string type = "asset";    // "asset" or "liability"
    std::string subtype = "cash";  // for assets: "cash" or "equity"
};
using AccountTypeChoices = std::map<std::string, AccountTypeChoice>;
// "Tillgång" / "Kontanter" for every new name, as after each change of the text.
AccountTypeChoices defaultTypeChoices(const ImportPreview& preview);

// The preview table of the view: the non-empty names, and the first five rows
// as texts ("-" for no amount).
struct ImportPreviewTable {
    std::vector<std::string> headers;  // "Datum", then the names
    std::vector<std::vector<std::string>> rows;
    std::string moreRowsText;  // "... och 3 rader till", or "" with five rows or fewer
};
ImportPreviewTable importPreviewTable(const ImportTable& table);
// The summary lines ("• 2 nya konton skapas: A, B", ...), each only when it applies.
std::vector<std::string> importSummaryLines(const ImportPreview& preview);
std::string importSuccessMessage(const ImportPreview& preview);

// Merges the table into the document: new accounts with the chosen types, a
// record by date changed in place or appended, records sorted newest first.
// A name standing twice in the header makes one account.
void applyImport(FinanceData& data, const ImportTable& table, const AccountTypeChoices& choices);

}  // namespace saldovyn
