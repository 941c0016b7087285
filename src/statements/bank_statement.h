#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/statement_balances.h"
#include "statements/statement_reader.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// Reads a CSV export by the plain rules: the first line is the header, its
// separator ";" if it holds one, "," otherwise, and the date, amount and text
// columns are found by their header names. readStatementText adds what real
// bank exports need.
BankCsvResult parseBankCsv(std::string_view text);

// Splits one line at the separator outside double quotes by the CSV rules of
// text/csv_fields; "" inside quotes is one quote. A line gives at least one
// field; a trailing separator gives an empty last field.
std::vector<std::string> splitCsvLine(std::string_view line, char separator);

// YYYY-MM-DD, DD/MM/YYYY or YYYYMMDD (the whole text, white space around it
// ignored) to YYYY-MM-DD, when it names a day of the calendar; an ISO date
// with a time of day keeps only the date.
std::optional<std::string> parseCsvDate(std::string_view text);

// A Swedish amount text, read whole ("1 234,50", "-1 234,50 kr", "(200)",
// "200-", "3.000,00"); a lone mark before three digits ("1.234") is a decimal
// mark. The statement reader settles that from the rest of the column.
std::optional<double> parseCsvAmount(std::string_view text);

// New transactions of the account, each with a fresh id, uncategorised.
std::vector<Transaction> toTransactions(const std::vector<ParsedRow>& rows,
                                        const std::string& accountId);

// The candidates equal to some existing transaction in date, amount and
// description, whatever its account.
std::vector<Transaction> findDuplicates(const std::vector<Transaction>& candidates,
                                        const std::vector<Transaction>& existing);

// What the import dialog shows after "Förhandsgranska".
struct StatementPreview {
    std::vector<Transaction> rows;      // ready to save
    std::vector<std::string> messages;  // warnings or the reason for no preview
    // Set only when the preview got as far as comparing with the document;
    // otherwise the dialog keeps the count it showed before.
    std::optional<int> duplicateCount;
    int incomeCount = 0;   // rows above 0
    int expenseCount = 0;  // rows below 0
    // The statement's closing balance per day and its gaps, worked out once
    // for the preview's warning and for whatever follows the import.
    StatementBalances balances;
};

// The preview of a pasted statement for an account (empty: none chosen).
// `loadExisting` reads the stored transactions; it is called only once the
// paste has given new transactions to compare.
StatementPreview buildImportPreview(std::string_view text, const std::string& accountId,
                                    const std::function<std::vector<Transaction>()>& loadExisting);
// The same for a statement already read (a pasted text or an opened file).
// A statement whose running balance breaks adds one warning line
// (balanceGapsText) after the reader's; `balances` holds what was found.
StatementPreview buildImportPreview(const StatementReading& reading, const std::string& accountId,
                                    const std::function<std::vector<Transaction>()>& loadExisting);

// "{n} transaktioner att importera ({p} inkomster,{q} utgifter)"
std::string importSummaryText(const StatementPreview& preview);
// "{n} dubbletter"; the dialog adds " hittades och kommer inte importeras."
std::string duplicateCountText(int count);
// "Importera" or "Importera (n)".
std::string importButtonText(size_t rows);

// How many preview rows the dialog's table shows; the rest is summed up in
// "... och {m} till".
inline constexpr size_t kPreviewRowLimit = 20;
std::optional<std::string> previewOverflowText(size_t rows);

}  // namespace saldovyn
