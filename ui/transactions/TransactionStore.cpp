#include "transactions/TransactionStore.h"

#include <algorithm>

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
    auto doc = loadTransactionDocument(ctx);
    if (!doc) return doc.take_error();
    if (Status s = apply(*doc); !s) return s;
    return saveTransactionDocument(ctx, *doc);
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
    data.accounts = cashAccounts(loadFinanceData(ctx).accounts);
    auto doc = readStoredDocument(ctx);
    if (doc) {
        Status saved;
        if (addMissingDefaultCategories(doc->categories)) saved = saveTransactionDocument(ctx, *doc);
        if (saved) {
            data.transactions = std::move(doc->transactions);
            data.categories = std::move(doc->categories);
            return data;
        }
        if (failure) *failure = saved.error();
    } else if (failure) {
        *failure = doc.error();
    }
    // The fallback is for showing only; the stored document stays as it is.
    data.accounts = cashAccounts(loadFinanceData(ctx).accounts);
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
    for (const auto& t : changes) {
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const Transaction& e) { return e.id == t.id; });
        if (it != list.end()) {
            *it = t;
        } else {
            list.push_back(t);
        }
    }
    sortNewestFirst(list);
}

Status replaceTransaction(std::vector<Transaction>& list, const Transaction& transaction) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Transaction& e) { return e.id == transaction.id; });
    if (it == list.end()) return fail("Transaction not found");
    *it = transaction;
    return {};
}

void removeTransaction(std::vector<Transaction>& list, const std::string& id) {
    std::erase_if(list, [&](const Transaction& t) { return t.id == id; });
}

void putCategory(std::vector<Category>& categories, const Category& category) {
    auto it = std::find_if(categories.begin(), categories.end(),
                           [&](const Category& c) { return c.id == category.id; });
    if (it != categories.end()) {
        *it = category;
    } else {
        categories.push_back(category);
    }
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
    return change(ctx, [&](TransactionDocument& doc) -> Status {
        putTransactions(doc.transactions, transactions);
        return {};
    });
}

Status updateTransaction(const StoreContext& ctx, const Transaction& transaction) {
    return change(ctx, [&](TransactionDocument& doc) {
        return replaceTransaction(doc.transactions, transaction);
    });
}

Status deleteTransaction(const StoreContext& ctx, const std::string& id) {
    return change(ctx, [&](TransactionDocument& doc) -> Status {
        removeTransaction(doc.transactions, id);
        return {};
    });
}

Status saveCategory(const StoreContext& ctx, const Category& category) {
    return change(ctx, [&](TransactionDocument& doc) -> Status {
        putCategory(doc.categories, category);
        return {};
    });
}

Status deleteCategory(const StoreContext& ctx, const std::string& id) {
    return change(ctx, [&](TransactionDocument& doc) -> Status {
        removeCategory(doc, id);
        return {};
    });
}

}  // namespace saldovyn
