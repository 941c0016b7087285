#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "client/StoreContext.h"
#include "transactions/transaction_changes.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// Every operation reads the whole document through the backend with the
// session's profile name and password and, when it changes something, writes
// it back whole.

// For views. Missing default categories are added and saved at once. When
// the document cannot be read (or that save fails) the result holds no
// transactions and the default categories; nothing is written then, and the
// result must never be the base of a write. `failure`, when given, receives
// why the fallback was used (empty when the document was read).
TransactionData loadTransactionData(const StoreContext& ctx, std::string* failure = nullptr);

// The stored document with the default categories completed in memory, or
// the reason it cannot be read. Every changing operation starts here and
// refuses to run while the stored document is unreadable, so such a document
// is never replaced.
Result<TransactionDocument> loadTransactionDocument(const StoreContext& ctx);

// Writes the document in its version envelope; the accounts are not written.
Status saveTransactionData(const StoreContext& ctx, const TransactionData& data);
Status saveTransactionDocument(const StoreContext& ctx, const TransactionDocument& doc);

// Saves the account into the finance document as a cash asset (replacing one
// with the same id, or appending it).
Status createCashAccount(const StoreContext& ctx, Account account);

// Replaces the transaction with the same id or appends it; newest first after.
Status saveTransaction(const StoreContext& ctx, const Transaction& transaction);
// The same for each element in order, sorting once at the end; one write.
Status saveTransactions(const StoreContext& ctx, const std::vector<Transaction>& transactions);
// Replaces the transaction with the same id in place; "Transaction not found"
// (and nothing written) when there is none.
Status updateTransaction(const StoreContext& ctx, const Transaction& transaction);
// Removes every transaction with the id.
Status deleteTransaction(const StoreContext& ctx, const std::string& id);
// Replaces the category with the same id or appends it.
Status saveCategory(const StoreContext& ctx, const Category& category);
// Removes the category and clears it from every transaction that had it. A
// default category comes back at the end of the list on the next load.
Status deleteCategory(const StoreContext& ctx, const std::string& id);

}  // namespace saldovyn
