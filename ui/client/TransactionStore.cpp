#include "client/TransactionStore.h"

#include <algorithm>
#include <utility>

#include "client/FinanceStore.h"
#include "client/StoreOps.h"

namespace saldovyn {

namespace {

nlohmann::json addressArgs(const StoreContext& ctx) {
    return nlohmann::json{{"userName", ctx.session.getCurrentUser()},
                          {"password", ctx.session.passwordArg()}};
}

Result<TransactionDocument> readStoredDocument(const StoreContext& ctx) {
    auto answer = ctx.client.callCommand("read_transaction_data", addressArgs(ctx));
    if (!answer) return answer.take_error();
    if (!answer->is_string()) {
        return fail("Failed to parse transaction data: the backend did not answer with text");
    }
    return parseTransactionDocument(answer->get_ref<const std::string&>());
}

// Reads, applies one change and writes back; a change that fails writes nothing.
template <class Change>
Status change(const StoreContext& ctx, Change&& apply) {
    return readChangeWrite(ctx, &loadTransactionDocument, &saveTransactionDocument,
                           std::forward<Change>(apply));
}

}  // namespace

Result<TransactionDocument> loadTransactionDocument(const StoreContext& ctx) {
    auto doc = readStoredDocument(ctx);
    if (!doc) return doc;
    addMissingDefaultCategories(doc->categories);
    return doc;
}

TransactionData loadTransactionData(const StoreContext& ctx, std::string* failure) {
    TransactionData data;
    data.accounts = cashAccounts(loadFinanceData(ctx, failure).accounts);
    auto doc = readStoredDocument(ctx);
    Status saved;
    if (doc && addMissingDefaultCategories(doc->categories))
        saved = saveTransactionDocument(ctx, *doc);
    if (doc && saved) {
        data.transactions = std::move(doc->transactions);
        data.categories = std::move(doc->categories);
        return data;
    }
    if (failure) *failure = doc ? saved.error() : doc.error();
    // The fallback is for showing only; the stored document stays as it is.
    data.categories = DEFAULT_CATEGORIES;
    return data;
}

Status saveTransactionDocument(const StoreContext& ctx, const TransactionDocument& doc) {
    auto text = serializeTransactionDocument(doc.transactions, doc.categories);
    if (!text) return text.take_error();
    nlohmann::json args = addressArgs(ctx);
    args["data"] = std::move(*text);
    auto answer = ctx.client.callCommand("write_transaction_data", args);
    if (!answer) return answer.take_error();
    return {};
}

Status saveTransactionData(const StoreContext& ctx, const TransactionData& data) {
    return saveTransactionDocument(ctx, TransactionDocument{data.transactions, data.categories});
}

Status createCashAccount(const StoreContext& ctx, Account account) {
    account.type = "asset";
    account.subtype = "cash";
    return saveAccount(ctx, account);
}

Status saveTransaction(const StoreContext& ctx, const Transaction& transaction) {
    return saveTransactions(ctx, {transaction});
}

Status saveTransactions(const StoreContext& ctx, const std::vector<Transaction>& transactions) {
    return change(
        ctx, [&](TransactionDocument& doc) { putTransactions(doc.transactions, transactions); });
}

Status updateTransaction(const StoreContext& ctx, const Transaction& transaction) {
    return change(ctx, [&](TransactionDocument& doc) {
        return replaceTransaction(doc.transactions, transaction);
    });
}

Status deleteTransaction(const StoreContext& ctx, const std::string& id) {
    return change(ctx, [&](TransactionDocument& doc) { removeTransaction(doc.transactions, id); });
}

Status saveCategory(const StoreContext& ctx, const Category& category) {
    return change(ctx, [&](TransactionDocument& doc) { putCategory(doc.categories, category); });
}

Status deleteCategory(const StoreContext& ctx, const std::string& id) {
    return change(ctx, [&](TransactionDocument& doc) { removeCategory(doc, id); });
}

}  // namespace saldovyn
