#pragma once

#include <optional>
#include <string>
#include <vector>

#include "finance/finance_data.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// A document with the stamp of the file version it was read from or written
// as: an opaque text from the backend, equal for equal versions.
template <class Doc>
struct Stamped {
    Doc doc;
    std::string stamp;
};

// What one change did to a document, so that it can be put back: the
// document before it, beside what was written.
template <class Doc>
struct Replaced {
    Doc before;
    Stamped<Doc> after;
};

// The changes of many rows at once that the user may take back as a whole.
// Merge: a conflict copy merged into its data file (client/ConflictCopies.h);
// RecordUpdate: monthly records filled from a bank's file.
enum class BatchKind {
    BalanceImport,
    Restore,
    StatementImport,
    AcceptProposals,
    Merge,
    RecordUpdate
};

// One such change: each document it wrote as it was before, with the stamp
// of the file it wrote, and what it did in words ("Importerade 214
// transaktioner till Lönekonto").
template <class Doc>
struct Earlier {
    Doc doc;
    std::string stampAfter;
};
struct UndoableBatch {
    BatchKind kind;
    std::string done;
    std::optional<Earlier<FinanceData>> finance;
    std::optional<Earlier<TransactionDocument>> transactions;
};

// The open profile's documents as the session last read or wrote them. The
// stores read a file again only when its stamp differs from the one kept here;
// the session empties the cache whenever its profile or password changes.
struct DocumentCache {
    std::string user;  // whose documents these are
    std::optional<Stamped<FinanceData>> finance;
    std::optional<Stamped<TransactionDocument>> transactions;
    // The latest batch of each view that can be taken back (client/Undo.h).
    std::vector<UndoableBatch> batches;

    void clear() {
        user.clear();
        finance.reset();
        transactions.reset();
        batches.clear();
    }
};

}  // namespace saldovyn
