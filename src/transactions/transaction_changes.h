#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// The changes the transaction store makes, on a document in memory.
// Appends the default categories whose id is missing; true if any was.
bool addMissingDefaultCategories(std::vector<Category>& categories);
void putTransactions(std::vector<Transaction>& list, const std::vector<Transaction>& changes);
Status replaceTransaction(std::vector<Transaction>& list, const Transaction& transaction);
void removeTransaction(std::vector<Transaction>& list, const std::string& id);
void putCategory(std::vector<Category>& categories, const Category& category);
void removeCategory(TransactionDocument& doc, const std::string& id);

}  // namespace saldovyn
