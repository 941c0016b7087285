/*
 * Keeps the latest batch change of each view in the session's document cache and writes the
 * earlier documents back on request. A batch enters through rememberBatch, which
 * importStatementRows calls once its rows are stored. undoableBatch tests a batch against the
 * stamps held in the cache, while undoBatch loads the documents again before it writes. Stamps
 * decide both: a document is put back only while it carries the stamp the batch left. A batch may
 * cover the transaction document, the finance document or both, and with both a failed second
 * write is followed by an attempt to reverse the first.
 */
#include "client/Undo.h"

#include <algorithm>
#include <utility>

#include "client/FinanceStore.h"
#include "client/StoreOps.h"
#include "client/TransactionStore.h"
#include "transactions/batch_changes.h"

namespace saldovyn {

namespace {

// The bars that show the batches (the import view's, the transactions
// view's, the window's for merges and record updates): each keeps its own
// latest one.
int barOf(BatchKind kind) {
    // Remembering a Restore replaces a kept BalanceImport, as both give 0, while a kept
    // StatementImport (1) stays. There is no default case, so a compiler with switch warnings on
    // can point out a new kind that is missing here.
    switch (kind) {
        case BatchKind::BalanceImport:
        case BatchKind::Restore:
            return 0;
        case BatchKind::StatementImport:
        case BatchKind::AcceptProposals:
            return 1;
        case BatchKind::Merge:
        case BatchKind::RecordUpdate:
            break;
    }
    return 2;
}

bool sameView(BatchKind a, BatchKind b) { return barOf(a) == barOf(b); }

bool oneOf(BatchKind kind, const std::vector<BatchKind>& kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Gives the first match in storage order; the order of `kinds` has no effect. The iterator must
// not be used after an erase or push_back on the same vector.
std::vector<UndoableBatch>::iterator findBatch(std::vector<UndoableBatch>& batches,
                                               const std::vector<BatchKind>& kinds) {
    return std::find_if(batches.begin(), batches.end(),
                        [&](const UndoableBatch& b) { return oneOf(b.kind, kinds); });
}

// Whether the session's copy of each document the batch wrote is the version
// it wrote.
bool unchangedAsSeen(const DocumentCache& cache, const UndoableBatch& batch) {
    // A document missing from the cache counts as changed, because there is no stamp to compare. A
    // document the batch did not write is not looked at.
    if (batch.finance && (!cache.finance || cache.finance->stamp != batch.finance->stampAfter))
        return false;
    if (batch.transactions &&
        (!cache.transactions || cache.transactions->stamp != batch.transactions->stampAfter))
        return false;
    return true;
}

Error changedSince() {
    return fail(ErrorCode::DocumentChanged, "The data has changed since the batch was made");
}

// Refuses unless the file is still the version the batch wrote; the version
// read comes back for putting it back again.
template <class Doc>
Result<Stamped<Doc>> current(const StoreContext& ctx,
                             Result<Stamped<Doc>> (*load)(const StoreContext&),
                             const std::optional<Earlier<Doc>>& earlier) {
    // `earlier` must hold a value: it is dereferenced below without a test, and putBack calls this
    // only after checking. A load failure is passed on as itself, so that undoBatch does not take
    // it for a changed document and drop the batch.
    auto now = load(ctx);
    if (!now) return now.take_error();
    if (now->stamp != earlier->stampAfter) return changedSince();
    return now;
}

Status putBack(const StoreContext& ctx, const UndoableBatch& batch) {
    std::optional<Stamped<TransactionDocument>> transactions;
    std::optional<Stamped<FinanceData>> finance;
    // Both documents are checked before either is written.
    if (batch.transactions) {
        auto now = current(ctx, &loadTransactionDocumentStamped, batch.transactions);
        if (!now) return now.take_error();
        transactions = std::move(*now);
    }
    if (batch.finance) {
        auto now = current(ctx, &loadFinanceDataStamped, batch.finance);
        if (!now) return now.take_error();
        finance = std::move(*now);
    }
    std::optional<std::string> transactionsWritten;
    if (transactions) {
        // The stamp just read goes along, so that a write slipping in after the check makes this
        // save fail instead of being overwritten.
        auto written =
            saveTransactionDocumentIfUnchanged(ctx, batch.transactions->doc, transactions->stamp);
        if (!written) return written.take_error();
        // The way back further down has to name the version this save produced, not the one read
        // before it.
        transactionsWritten = written->stamp;
    }
    if (finance) {
        auto written = saveFinanceDataIfUnchanged(ctx, batch.finance->doc, finance->stamp);
        if (!written) {
            // Another process wrote the finance document in the moment
            // between: the transactions go back to what the batch left, so
            // that nothing is half taken back.
            if (transactionsWritten) {
                Status again = saveTransactionDocumentIfUnchanged(ctx, transactions->doc,
                                                                  *transactionsWritten);
                // When the reversal fails too, its error is reported in place of the finance
                // error.
                if (!again) return again.take_error();
            }
            return written.take_error();
        }
    }
    return {};
}

}  // namespace

void rememberBatch(const StoreContext& ctx, UndoableBatch batch) {
    auto& batches = documentsOf(ctx).batches;
    // Erasing before adding keeps at most one batch per view, which is what lets a search by kind
    // find the latest.
    std::erase_if(batches, [&](const UndoableBatch& b) { return sameView(b.kind, batch.kind); });
    batches.push_back(std::move(batch));
}

// The pointer leads into the session's vector, so it is good only until the next rememberBatch,
// undoBatch or other change of that list.
const UndoableBatch* undoableBatch(const StoreContext& ctx, const std::vector<BatchKind>& kinds) {
    DocumentCache& cache = documentsOf(ctx);
    auto found = findBatch(cache.batches, kinds);
    if (found == cache.batches.end()) return nullptr;
    if (!unchangedAsSeen(cache, *found)) {
        cache.batches.erase(found);
        return nullptr;
    }
    return &*found;
}

Status undoBatch(const StoreContext& ctx, const std::vector<BatchKind>& kinds) {
    auto& batches = documentsOf(ctx).batches;
    auto found = findBatch(batches, kinds);
    if (found == batches.end()) return changedSince();
    // Works on a copy and searches again after putBack, so that nothing depends on the iterator
    // once the store has been called.
    const UndoableBatch batch = *found;
    Status put = putBack(ctx, batch);
    // Any other error, such as a failed load, leaves the batch in place and the undo can be tried
    // again.
    if (put || put.error_code() == ErrorCode::DocumentChanged) {
        auto again = findBatch(batches, kinds);
        if (again != batches.end()) batches.erase(again);
    }
    return put;
}

Status importStatementRows(const StoreContext& ctx, const std::vector<Transaction>& rows,
                           const std::optional<Stamped<FinanceData>>& financeBefore) {
    auto saved = importTransactions(ctx, rows);
    if (!saved) return saved.take_error();
    UndoableBatch batch{BatchKind::StatementImport, {}, std::nullopt, earlierOf(*saved)};
    std::vector<Account> accounts;
    // A failed read here does not fail the import, which is already stored: the batch is kept
    // without a finance part, and its text is made with an empty account list.
    if (auto finance = loadFinanceDataStamped(ctx)) {
        accounts = finance->doc.accounts;
        // Equal stamps mean there is nothing to put back. If more than added accounts changed, the
        // finance document stays out of the batch, so that undoing the import does not discard
        // those other edits.
        if (financeBefore && finance->stamp != financeBefore->stamp &&
            onlyAccountsAdded(financeBefore->doc, finance->doc))
            batch.finance = Earlier<FinanceData>{financeBefore->doc, finance->stamp};
    }
    batch.done = statementImportDoneText(saved->before, saved->after.doc, accounts);
    rememberBatch(ctx, std::move(batch));
    return {};
}

}  // namespace saldovyn
