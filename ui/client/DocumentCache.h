#pragma once

#include <optional>
#include <string>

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

// The open profile's documents as the session last read or wrote them. The
// stores read a file again only when its stamp differs from the one kept here;
// the session empties the cache whenever its profile or password changes.
struct DocumentCache {
    std::string user;  // whose documents these are
    std::optional<Stamped<FinanceData>> finance;
    std::optional<Stamped<TransactionDocument>> transactions;

    void clear() {
        user.clear();
        finance.reset();
        transactions.reset();
    }
};

}  // namespace saldovyn
