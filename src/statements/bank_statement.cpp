/*
 * Turns parsed statement rows into transactions and prepares the import preview. The text form of
 * buildImportPreview reads the statement and hands it to the other form, which drops rows already
 * stored, counts income and expenses and adds any message about balance gaps. Duplicates are found
 * by date, amount and description through a hashed key, both there and in findDuplicates. The
 * short functions at the end word the counts for the user.
 */
#include "statements/bank_statement.h"

#include <deque>
#include <unordered_set>

#include "crypto/uuid.h"
#include "text/csv_fields.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

std::vector<std::string> splitCsvLine(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    // Owns the text of fields that had to be unquoted, while fields holds views. A deque keeps its
    // elements in place as it grows at the end, so earlier views stay valid; copying into strings
    // on return is what lets the result outlive both.
    std::deque<std::string> unquoted;
    splitCsvRecord(line, separator, fields, unquoted);
    return {fields.begin(), fields.end()};
}

std::optional<std::string> parseCsvDate(std::string_view text) { return plainRowDate(text); }

std::optional<double> parseCsvAmount(std::string_view text) { return parseSwedishNumber(text); }

// Reads with the bank rules and the ledger option off and no columns given, and keeps only the
// rows and errors of the reading.
BankCsvResult parseBankCsv(std::string_view text) {
    return readStatementText(text, StatementOptions{.bankRules = false, .columns = std::nullopt, .ledger = false})
        .result;
}

std::vector<Transaction> toTransactions(const std::vector<ParsedRow>& rows,
                                        const std::string& accountId) {
    std::vector<std::string> ids = new_uuids(rows.size());
    std::vector<Transaction> out;
    out.reserve(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        Transaction t;
        t.id = std::move(ids[k]);
        t.date = rows[k].date;
        t.amount = rows[k].amount;
        t.description = rows[k].description;
        t.accountId = accountId;
        out.push_back(std::move(t));
    }
    return out;
}

namespace {

// Borrows its texts, so the transactions or rows behind a key must outlive the set that holds it.
// The account is not part of the key, and amounts must be exactly equal, without tolerance.
struct DuplicateKey {
    std::string_view date;
    double amount;
    std::string_view description;
    bool operator==(const DuplicateKey& o) const {
        return date == o.date && amount == o.amount && description == o.description;
    }
};

struct DuplicateKeyHash {
    size_t operator()(const DuplicateKey& k) const {
        std::hash<std::string_view> h;
        // 0 and -0 are the same amount and must hash alike.
        const double a = k.amount == 0 ? 0.0 : k.amount;
        return h(k.date) ^ (std::hash<double>{}(a)*31) ^ (h(k.description) * 131);
    }
};

}  // namespace

// Returns the candidates that match, not the stored transactions, in the order of the candidates.
// Two equal candidates are both returned if one stored transaction matches them.
std::vector<Transaction> findDuplicates(const std::vector<Transaction>& candidates,
                                        const std::vector<Transaction>& existing) {
    std::unordered_set<DuplicateKey, DuplicateKeyHash> known;
    known.reserve(existing.size());
    for (const auto& e : existing) known.insert({e.date, e.amount, e.description});
    std::vector<Transaction> out;
    for (const auto& c : candidates) {
        if (known.contains({c.date, c.amount, c.description})) out.push_back(c);
    }
    return out;
}

StatementPreview buildImportPreview(std::string_view text, const std::string& accountId,
                                    const std::function<std::vector<Transaction>()>& loadExisting) {
    // Blank text is answered before the account is checked, so with both missing the user is first
    // asked to paste something.
    if (text::trim(text).empty()) {
        StatementPreview preview;
        preview.messages = {"Klistra in CSV-data först"};
        return preview;
    }
    return buildImportPreview(readStatementText(text), accountId, loadExisting);
}

StatementPreview buildImportPreview(const StatementReading& reading, const std::string& accountId,
                                    const std::function<std::vector<Transaction>()>& loadExisting) {
    StatementPreview preview;
    if (accountId.empty()) {
        preview.messages = {"Välj eller skapa ett konto först"};
        return preview;
    }
    const BankCsvResult& parsed = reading.result;
    // Errors stop the preview only when no row could be read. If some rows were read, they are
    // shown and the errors go along as messages.
    if (!parsed.errors.empty() && parsed.transactions.empty()) {
        preview.messages = parsed.errors;
        return preview;
    }
    const std::vector<ParsedRow>& rows = parsed.transactions;
    if (rows.empty()) {
        preview.messages = {"Inga transaktioner hittades i CSV-datan"};
        return preview;
    }
    // Called once, and only after the cheaper checks have passed. The list must stay alive while
    // known is used, since the keys point into its strings.
    const std::vector<Transaction> existing = loadExisting();
    std::unordered_set<DuplicateKey, DuplicateKeyHash> known;
    for (const auto& e : existing) known.insert({e.date, e.amount, e.description});
    // The rows become transactions as toTransactions makes them, straight into
    // the preview: a long statement is not copied twice.
    std::vector<std::string> ids = new_uuids(rows.size());
    int duplicates = 0;
    preview.rows.reserve(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        const ParsedRow& row = rows[k];
        // Rows are compared with stored transactions only and are not added to known. Two equal
        // purchases on one day in the same statement are therefore both kept.
        if (!known.empty() && known.contains({row.date, row.amount, row.description})) {
            ++duplicates;
            continue;
        }
        // An amount of zero counts as neither, so the two counts can add up to less than the
        // number of rows.
        if (row.amount > 0) ++preview.incomeCount;
        if (row.amount < 0) ++preview.expenseCount;
        // Made before it moves in: a default one in the list first would
        // write a long preview's memory twice.
        Transaction t;
        // Sets the same fields as toTransactions; a field added there has to be added here too.
        t.id = std::move(ids[k]);
        t.date = row.date;
        t.amount = row.amount;
        t.description = row.description;
        t.accountId = accountId;
        preview.rows.push_back(std::move(t));
    }
    preview.duplicateCount = duplicates;
    preview.messages = parsed.errors;
    // A running balance that the amounts do not lead to means rows are
    // missing: said once, never in the way of the import.
    preview.balances = statementBalances(reading);
    if (auto gaps = balanceGapsText(preview.balances.gaps)) {
        preview.messages.push_back(std::move(*gaps));
    }
    return preview;
}

// The counts cover only the rows left to import; duplicates are worded separately by
// duplicateCountText.
std::string importSummaryText(const StatementPreview& preview) {
    return std::to_string(preview.rows.size()) + " transaktioner att importera (" +
           std::to_string(preview.incomeCount) + " inkomster," +
           std::to_string(preview.expenseCount) + " utgifter)";
}

std::string duplicateCountText(int count) { return std::to_string(count) + " dubbletter"; }

std::string importButtonText(size_t rows) {
    return rows == 0 ? "Importera" : "Importera (" + std::to_string(rows) + ")";
}

std::optional<std::string> previewOverflowText(size_t rows) {
    // Returning here also keeps the unsigned subtraction below from wrapping. Five rows over the
    // limit give "... och 5 till".
    if (rows <= kPreviewRowLimit) return std::nullopt;
    return "... och " + std::to_string(rows - kPreviewRowLimit) + " till";
}

}  // namespace saldovyn
