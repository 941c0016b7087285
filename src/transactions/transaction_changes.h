#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// The changes the transaction store makes, on a document in memory. The
// changes of one transaction name it by id and touch only what they say, so
// that applied to the document as it is on disk now they keep what another
// writer changed meanwhile; they fail with ErrorCode::NotFound when the
// transaction is no longer there.
// Appends the default categories whose id is missing; true if any was.
bool addMissingDefaultCategories(std::vector<Category>& categories);
void putTransactions(std::vector<Transaction>& list, const std::vector<Transaction>& changes);
Status replaceTransaction(std::vector<Transaction>& list, const Transaction& transaction);
// What the user changed on the copy of a transaction they saw (`shown` →
// `edited`, e.g. withCategory or withTransferToggled of it), applied to the
// stored one: the transfer mark and the category, each only when the user
// changed it, so that a change made elsewhere to the other stays. Marking it
// a transfer drops the stored category, as it does on the copy.
Status changeTransaction(std::vector<Transaction>& list, const Transaction& shown,
                         const Transaction& edited);
void removeTransaction(std::vector<Transaction>& list, const std::string& id);
void putCategory(std::vector<Category>& categories, const Category& category);
void removeCategory(TransactionDocument& doc, const std::string& id);

}  // namespace saldovyn
