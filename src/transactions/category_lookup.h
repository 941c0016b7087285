#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "transactions/transaction_data.h"

namespace saldovyn {

// The category with the id, or null when the list has none.
const Category* findCategory(const std::vector<Category>& categories, std::string_view id);

// How many transactions carry the category (asked before deleting one).
size_t countCategoryUse(const std::vector<Transaction>& transactions, std::string_view categoryId);

}  // namespace saldovyn
