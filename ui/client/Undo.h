#pragma once

#include <vector>

#include "base/result.h"
#include "client/DocumentCache.h"
#include "client/StoreContext.h"

namespace saldovyn {

// Taking back a batch: an import, a restore, the acceptance of every proposal
// of a month. The session keeps the latest batch of each view (until the
// profile is closed); a batch can be taken back while every document it
// wrote is still the version it wrote.

// What a change replaced, as a batch keeps it.
template <class Doc>
Earlier<Doc> earlierOf(const Replaced<Doc>& replaced) {
    return Earlier<Doc>{replaced.before, replaced.after.stamp};
}

// Keeps the batch, in place of an earlier one of the same view.
void rememberBatch(const StoreContext& ctx, UndoableBatch batch);

// The kept batch of one of `kinds`, while the session has seen no change of
// its documents since (the stamps it knows from its last read or write);
// none otherwise, and a batch overtaken by a change is forgotten.
const UndoableBatch* undoableBatch(const StoreContext& ctx, const std::vector<BatchKind>& kinds);

// Writes back the documents of the kept batch of one of `kinds` as they were
// before it, each only over the version the batch wrote, and forgets the
// batch. When a document has changed since, nothing is changed and the
// result is ErrorCode::DocumentChanged (the batch is forgotten too: it can
// no longer be taken back).
Status undoBatch(const StoreContext& ctx, const std::vector<BatchKind>& kinds);

// Saves the rows of a statement import in one write (importTransactions) and
// keeps the batch: the transaction document as it was before, and the
// finance document as `financeBefore` when it has since only gained accounts
// (one created inside the import dialog), so that taking the import back
// takes that account back too.
Status importStatementRows(const StoreContext& ctx, const std::vector<Transaction>& rows,
                           const std::optional<Stamped<FinanceData>>& financeBefore);

}  // namespace saldovyn
