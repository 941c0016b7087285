/*
 * Loads and changes the profile's transactions and categories, which share one stored document. A
 * change runs through readChangeWrite: load with the default categories completed, edit in memory,
 * write back over the stamp that was read, and start again if another process wrote in between.
 * Whole documents handed in by a caller skip that loop and are refused instead. Accounts belong to
 * the finance document and are only read here for views, or saved through saveAccount.
 */
#include "client/TransactionStore.h"

#include <algorithm>
#include <utility>

#include "client/FinanceStore.h"
#include "client/StoreOps.h"

namespace saldovyn {

namespace {

// Fits the serialiser, which takes the two lists apart, to the one-argument `text` pointer of
// DocumentKind.
Result<std::string> transactionStoredText(const TransactionDocument& doc) {
    return serialiseTransactionDocument(doc.transactions, doc.categories);
}

constexpr DocumentKind<TransactionDocument> kTransactions{
    "read_transaction_data_stamped", "write_transaction_data_stamped", &parseTransactionDocument,
    &transactionStoredText, &DocumentCache::transactions};

// Reads, applies one change and writes back; a change that fails writes nothing.
template <class Change>
Result<Stamped<TransactionDocument>> change(const StoreContext& ctx, Change&& apply) {
    // Starting from this loader means that every change also writes the default categories that
    // were missing.
    return readChangeWrite(ctx, &loadTransactionDocumentStamped, kTransactions,
                           std::forward<Change>(apply));
}

}  // namespace

Result<Stamped<TransactionDocument>> loadTransactionDocumentStamped(const StoreContext& ctx) {
    auto stored = loadStamped(ctx, kTransactions);
    // Completes the returned copy only; the session's kept document stays as the file has it.
    if (stored) addMissingDefaultCategories(stored->doc.categories);
    return stored;
}

Result<TransactionDocument> loadTransactionDocument(const StoreContext& ctx) {
    auto stored = loadTransactionDocumentStamped(ctx);
    if (!stored) return stored.take_error();
    return std::move(stored->doc);
}

TransactionData loadTransactionData(const StoreContext& ctx, std::string* failure) {
    TransactionData data;
    // `failure` goes to the finance load first; a failure of the transactions replaces its text
    // below.
    data.accounts = cashAccounts(loadFinanceData(ctx, failure).accounts);
    // Read without completing the categories: loadTransactionDocumentStamped would have added them
    // already, and the test below could not tell that the file lacks any.
    auto stored = loadStamped(ctx, kTransactions);
    // Missing default categories are written as any change is (the load it
    // starts from adds them), so that a write of another process in between
    // is read and kept rather than refused.
    if (stored && addMissingDefaultCategories(stored->doc.categories))
        stored = change(ctx, [](TransactionDocument&) {});
    // After the write above, `stored` is its result, so a failed write leads to the fallback even
    // though the read succeeded.
    if (stored) {
        data.transactions = std::move(stored->doc.transactions);
        data.categories = std::move(stored->doc.categories);
        return data;
    }
    if (failure) *failure = stored.error();
    // The fallback is for showing only; the stored document stays as it is.
    data.categories = DEFAULT_CATEGORIES;
    return data;
}

Result<Stamped<TransactionDocument>> saveTransactionDocument(const StoreContext& ctx,
                                                             const TransactionDocument& doc) {
    // The loader runs only when the session holds no copy, and only its stamp is used; its content
    // is not merged into `doc`.
    return saveOverRead(ctx, kTransactions, doc, &loadTransactionDocumentStamped);
}

Result<Stamped<TransactionDocument>> saveTransactionDocumentIfUnchanged(
    const StoreContext& ctx, const TransactionDocument& doc, const std::string& expectedStamp) {
    // The caller's stamp decides, not the session's: with a document read at stamp A, A is
    // expected even if the session has read B since.
    return saveStamped(ctx, kTransactions, doc, expectedStamp);
}

Result<Stamped<TransactionDocument>> saveTransactionData(const StoreContext& ctx,
                                                         const TransactionData& data) {
    return saveTransactionDocument(ctx, TransactionDocument{data.transactions, data.categories});
}

Result<Stamped<FinanceData>> createCashAccount(const StoreContext& ctx, Account account) {
    account.type = "asset";
    account.subtype = "cash";
    return saveAccount(ctx, account);
}

Result<Stamped<TransactionDocument>> saveTransaction(const StoreContext& ctx,
                                                     const Transaction& transaction) {
    return saveTransactions(ctx, {transaction});
}

Result<Stamped<TransactionDocument>> saveTransactions(
    const StoreContext& ctx, const std::vector<Transaction>& transactions) {
    // May run up to three times, each on a freshly loaded document, so it must leave
    // `transactions` as it found them.
    return change(
        ctx, [&](TransactionDocument& doc) { putTransactions(doc.transactions, transactions); });
}

Result<Replaced<TransactionDocument>> importTransactions(
    const StoreContext& ctx, const std::vector<Transaction>& transactions) {
    // The earlier document is copied anew on each attempt: if the write over stamp A is refused
    // and the one over B succeeds, B's document is handed back.
    return readChangeWriteKeeping(
        ctx, &loadTransactionDocumentStamped, kTransactions,
        [&](TransactionDocument& doc) { putTransactions(doc.transactions, transactions); });
}

Result<Replaced<TransactionDocument>> saveAcceptedProposals(
    const StoreContext& ctx, const std::vector<Transaction>& accepted) {
    return readChangeWriteKeeping(
        ctx, &loadTransactionDocumentStamped, kTransactions,
        [&](TransactionDocument& doc) { acceptProposals(doc.transactions, accepted); });
}

Result<Stamped<TransactionDocument>> updateTransaction(const StoreContext& ctx,
                                                       const Transaction& transaction) {
    return change(ctx, [&](TransactionDocument& doc) {
        // The Status is returned so that a failure ends the operation before the write.
        return replaceTransaction(doc.transactions, transaction);
    });
}

Result<Stamped<TransactionDocument>> changeTransaction(const StoreContext& ctx,
                                                       const Transaction& shown,
                                                       const Transaction& edited) {
    return change(ctx, [&](TransactionDocument& doc) {
        // Calls the overload that takes the list of transactions, not this function again.
        return changeTransaction(doc.transactions, shown, edited);
    });
}

Result<Stamped<TransactionDocument>> deleteTransaction(const StoreContext& ctx,
                                                       const std::string& id) {
    // Nothing is returned, so the document is written back even when no transaction has the id.
    return change(ctx, [&](TransactionDocument& doc) { removeTransaction(doc.transactions, id); });
}

Result<Stamped<TransactionDocument>> saveCategory(const StoreContext& ctx,
                                                  const Category& category) {
    return change(ctx, [&](TransactionDocument& doc) { putCategory(doc.categories, category); });
}

Result<Stamped<TransactionDocument>> deleteCategory(const StoreContext& ctx,
                                                    const std::string& id) {
    // Takes the whole document, because the transactions that had the category change along with
    // the list.
    return change(ctx, [&](TransactionDocument& doc) { removeCategory(doc, id); });
}

}  // namespace saldovyn
