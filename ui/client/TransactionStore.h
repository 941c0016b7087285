#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "client/DocumentCache.h"
#include "client/StoreContext.h"
#include "transactions/batch_changes.h"
#include "transactions/transaction_changes.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// Every operation addresses the session's profile with its password. A read
// goes to the file only when it changed since the session last read or wrote
// it; a change writes the whole document back over the version it read and
// hands back what it wrote, with the stamp of the file (see FinanceStore.h).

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
// The same with the stamp of the version read.
Result<Stamped<TransactionDocument>> loadTransactionDocumentStamped(const StoreContext& ctx);

// Writes the document whole in its version envelope, only over the version
// the session read last (see saveFinanceData); the accounts are not written.
Result<Stamped<TransactionDocument>> saveTransactionData(const StoreContext& ctx,
                                                         const TransactionData& data);
Result<Stamped<TransactionDocument>> saveTransactionDocument(const StoreContext& ctx,
                                                             const TransactionDocument& doc);
// Writes it only over the version with `expectedStamp`; ErrorCode::DocumentChanged
// (nothing written) when the file has changed since (see saveFinanceDataIfUnchanged).
Result<Stamped<TransactionDocument>> saveTransactionDocumentIfUnchanged(
    const StoreContext& ctx, const TransactionDocument& doc, const std::string& expectedStamp);

// Saves the account into the finance document as a cash asset (replacing one
// with the same id, or appending it).
Result<Stamped<FinanceData>> createCashAccount(const StoreContext& ctx, Account account);

// Replaces the transaction with the same id or appends it; newest first after.
Result<Stamped<TransactionDocument>> saveTransaction(const StoreContext& ctx,
                                                     const Transaction& transaction);
// The same for each element in order, sorting once at the end; one write.
Result<Stamped<TransactionDocument>> saveTransactions(const StoreContext& ctx,
                                                      const std::vector<Transaction>& transactions);
// saveTransactions for an import, handing back the document as it was
// before so that the import can be taken back.
Result<Replaced<TransactionDocument>> importTransactions(
    const StoreContext& ctx, const std::vector<Transaction>& transactions);
// Gives each transaction of `accepted` (by id) the category of its copy there
// while it still has none (see acceptProposals), in one write; hands back the
// document as it was before.
Result<Replaced<TransactionDocument>> saveAcceptedProposals(
    const StoreContext& ctx, const std::vector<Transaction>& accepted);
// Replaces the transaction with the same id in place; "Transaction not found"
// (and nothing written) when there is none.
Result<Stamped<TransactionDocument>> updateTransaction(const StoreContext& ctx,
                                                       const Transaction& transaction);
// What the user changed on the copy of one transaction they saw (its
// category, its transfer mark; see changeTransaction in
// transactions/transaction_changes.h), applied to the document as it is on
// disk at that moment, so that another writer's changes stay;
// ErrorCode::NotFound (nothing written) when it has been removed meanwhile.
Result<Stamped<TransactionDocument>> changeTransaction(const StoreContext& ctx,
                                                       const Transaction& shown,
                                                       const Transaction& edited);
// Removes every transaction with the id.
Result<Stamped<TransactionDocument>> deleteTransaction(const StoreContext& ctx,
                                                       const std::string& id);
// Replaces the category with the same id or appends it.
Result<Stamped<TransactionDocument>> saveCategory(const StoreContext& ctx,
                                                  const Category& category);
// Removes the category and clears it from every transaction that had it. A
// default category comes back at the end of the list on the next load.
Result<Stamped<TransactionDocument>> deleteCategory(const StoreContext& ctx, const std::string& id);

}  // namespace saldovyn
