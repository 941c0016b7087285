#include "transactions/TransactionStore.h"

#include <algorithm>
#include <utility>

#include "client/StoreOps.h"

#include "networth/FinanceStore.h"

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

std::vector<Account> cashAccounts(const std::vector<Account>& accounts) {
    std::vector<Account> out;
    for (const auto& a : accounts) {
        if (a.type == "asset" && a.subtype && *a.subtype == "cash") out.push_back(a);
    }
    return out;
}

bool addMissingDefaultCategories(std::vector<Category>& categories) {
    bool added = false;
    for (const auto& d : DEFAULT_CATEGORIES) {
        const bool present = std::any_of(categories.begin(), categories.end(),
                                         [&](const Category& c) { return c.id == d.id; });
        if (!present) {
            categories.push_back(d);
            added = true;
        }
    }
    return added;
}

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
    if (doc && addMissingDefaultCategories(doc->categories)) saved = saveTransactionDocument(ctx, *doc);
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

void putTransactions(std::vector<Transaction>& list, const std::vector<Transaction>& changes) {
    for (const auto& t : changes) upsertBy(list, t, byId<Transaction>);
    sortNewestFirst(list);
}

Status replaceTransaction(std::vector<Transaction>& list, const Transaction& transaction) {
    Transaction* stored = findById(list, transaction.id);
    if (!stored) return fail("Transaction not found");
    *stored = transaction;
    return {};
}

void removeTransaction(std::vector<Transaction>& list, const std::string& id) {
    std::erase_if(list, [&](const Transaction& t) { return t.id == id; });
}

void putCategory(std::vector<Category>& categories, const Category& category) {
    upsertBy(categories, category, byId<Category>);
}

void removeCategory(TransactionDocument& doc, const std::string& id) {
    std::erase_if(doc.categories, [&](const Category& c) { return c.id == id; });
    for (auto& t : doc.transactions) {
        if (t.categoryId && *t.categoryId == id) t.categoryId.reset();
    }
}

Status saveTransaction(const StoreContext& ctx, const Transaction& transaction) {
    return saveTransactions(ctx, {transaction});
}

Status saveTransactions(const StoreContext& ctx, const std::vector<Transaction>& transactions) {
    return change(ctx, [&](TransactionDocument& doc) { putTransactions(doc.transactions, transactions); });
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
