/*
 * Applies edits to the transaction and category lists of a document in memory. An edit of one
 * transaction finds it by id and returns NotFound before touching anything, while the inserts and
 * removals report no failure. Only putTransactions sorts the list again.
 */
#include "transactions/transaction_changes.h"

#include <algorithm>

#include "base/lists.h"

namespace saldovyn {

bool addMissingDefaultCategories(std::vector<Category>& categories) {
    bool added = false;
    for (const auto& d : DEFAULT_CATEGORIES) {
        // Matched by id alone, so a default category that was renamed counts as present and keeps
        // its name.
        const bool present = std::any_of(categories.begin(), categories.end(),
                                         [&](const Category& c) { return c.id == d.id; });
        if (!present) {
            categories.push_back(d);
            added = true;
        }
    }
    return added;
}

void putTransactions(std::vector<Transaction>& list, const std::vector<Transaction>& changes) {
    for (const auto& t : changes) upsertKeepingExtra(list, t);
    // One sort after the whole batch is enough, and it is needed because a change may carry a new
    // date.
    sortNewestFirst(list);
}

namespace {

Error transactionGone() { return fail(ErrorCode::NotFound, "Transaction not found"); }

}  // namespace

Status replaceTransaction(std::vector<Transaction>& list, const Transaction& transaction) {
    Transaction* stored = findById(list, transaction.id);
    if (!stored) return transactionGone();
    replaceKeepingExtra(*stored, transaction);
    return {};
}

Status changeTransaction(std::vector<Transaction>& list, const Transaction& shown,
                         const Transaction& edited) {
    Transaction* stored = findById(list, shown.id);
    if (!stored) return transactionGone();
    if (edited.isTransfer != shown.isTransfer) {
        stored->isTransfer = edited.isTransfer;
        if (edited.isTransfer) stored->categoryId.reset();
    }
    // When the edit marks a transfer, the category was dropped just above, and a category on the
    // edited copy must not bring it back.
    if (edited.categoryId != shown.categoryId && !(edited.isTransfer && !shown.isTransfer))
        stored->categoryId = edited.categoryId;
    return {};
}

void removeTransaction(std::vector<Transaction>& list, const std::string& id) {
    std::erase_if(list, [&](const Transaction& t) { return t.id == id; });
}

void putCategory(std::vector<Category>& categories, const Category& category) {
    upsertKeepingExtra(categories, category);
}

void removeCategory(TransactionDocument& doc, const std::string& id) {
    std::erase_if(doc.categories, [&](const Category& c) { return c.id == id; });
    // Without this pass transactions would go on naming a category that is gone.
    for (auto& t : doc.transactions) {
        if (t.categoryId && *t.categoryId == id) t.categoryId.reset();
    }
}

}  // namespace saldovyn
