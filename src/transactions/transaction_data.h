#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_input.h"
#include "base/result.h"
#include "finance/finance_data.h"

namespace saldovyn {

// One bank transaction. Amounts are kronor, above 0 money in, below 0 money out.
struct Transaction {
    std::string id;
    std::string date;  // YYYY-MM-DD, compared as text
    double amount = 0;
    std::string description;
    std::string accountId;
    std::optional<std::string> categoryId;  // none: uncategorised
    bool isTransfer = false;                // between the user's own accounts
    // Members this code does not know (a newer version's), kept as they were
    // read and written back after the known ones (null when none).
    nlohmann::json extra = nullptr;

    bool operator==(const Transaction&) const = default;
};

struct Category {
    std::string id;
    std::string name;
    std::string type;  // "income" or "expense"
    // As a transaction's.
    nlohmann::json extra = nullptr;

    bool operator==(const Category&) const = default;
};

inline constexpr std::string_view kIncome = "income";
inline constexpr std::string_view kExpense = "expense";

// The twelve categories every profile has, in their fixed order.
extern const std::vector<Category> DEFAULT_CATEGORIES;

// The stored part of a profile's transaction document (the accounts live in
// the finance document).
struct TransactionDocument {
    std::vector<Transaction> transactions;
    std::vector<Category> categories;

    bool operator==(const TransactionDocument&) const = default;
};

// What the transaction views work with: the profile's cash accounts (from the
// finance document) with the transaction document's two lists.
struct TransactionData {
    std::vector<Account> accounts;
    std::vector<Transaction> transactions;
    std::vector<Category> categories;
};

// The accounts that hold transactions: assets of subtype "cash", hidden ones
// included, in the finance document's order.
std::vector<Account> cashAccounts(const std::vector<Account>& accounts);

// Reads the document text: the envelope {version, data} or a bare payload;
// missing lists read as empty and a payload member `accounts` is ignored.
// Anything that does not fit the schema is an error rather than being dropped,
// so that a document we cannot represent is never written back in part.
Result<TransactionDocument> parseTransactionDocument(JsonInput text);

// The stored form: {"version": 1, "data": {transactions, categories}},
// indented by two spaces, optional members left out.
Result<std::string> serialiseTransactionDocument(const std::vector<Transaction>& transactions,
                                                 const std::vector<Category>& categories);

// The transactions whose date begins with the month (YYYY-MM), in their order.
std::vector<Transaction> transactionsForMonth(const std::vector<Transaction>& transactions,
                                              std::string_view month);

struct TransactionSummary {
    double income = 0;
    double expense = 0;  // a positive figure
    double savings = 0;  // income - expense
};

// Transfers are left out; an amount of 0 adds to neither side.
TransactionSummary summarizeTransactions(const std::vector<Transaction>& transactions);

// Stable sort by date text, newest first.
void sortNewestFirst(std::vector<Transaction>& transactions);

}  // namespace saldovyn
