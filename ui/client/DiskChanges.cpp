/*
 * Finds out which cached documents have another version on disk by loading each through its store
 * and comparing the stamps from before and after.
 */
#include "client/DiskChanges.h"

#include "client/FinanceStore.h"
#include "client/StoreOps.h"
#include "client/TransactionStore.h"

namespace saldovyn {

namespace {

template <class Doc>
bool replaced(const StoreContext& ctx, std::optional<Stamped<Doc>> DocumentCache::*slot,
              Result<Stamped<Doc>> (*load)(const StoreContext&), std::string* failure) {
    const auto& kept = documentsOf(ctx).*slot;
    if (!kept) return false;  // not read yet: whoever reads it gets the new version
    // Copied, not referenced: `kept` points into the cache that the load may update, and a
    // comparison through it would then find the new stamp on both sides and miss the change.
    const std::string before = kept->stamp;
    auto read = load(ctx);
    if (!read) {
        if (failure) *failure = read.error();
        return false;
    }
    return read->stamp != before;
}

}  // namespace

DiskChanges readChangesOnDisk(const StoreContext& ctx, std::string* failure) {
    DiskChanges changes;
    changes.finance = replaced(ctx, &DocumentCache::finance, &loadFinanceDataStamped, failure);
    changes.transactions = replaced(ctx, &DocumentCache::transactions,
                                    &loadTransactionDocumentStamped, failure);
    return changes;
}

}  // namespace saldovyn
