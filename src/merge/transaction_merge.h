#pragma once

#include "merge/three_way.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// Merges two versions of a transaction document (merge/three_way.h):
// transactions and categories by id, each member on its own. A category that
// one side deleted goes, unless the other side changed it or put a
// transaction in it; then it stays, and so do the transactions the deleting
// side had taken out of it.
Merged<TransactionDocument> mergeTransactionDocuments(const TransactionDocument* base,
                                                      const TransactionDocument& local,
                                                      const TransactionDocument& copy,
                                                      const MergeChoices& choices = {});

}  // namespace saldovyn
