/*
 * Linear searches by exact id over categories and transactions. The category pointer refers into
 * the caller's vector and dangles once that vector reallocates or is destroyed.
 */
#include "transactions/category_lookup.h"

#include <algorithm>

namespace saldovyn {

const Category* findCategory(const std::vector<Category>& categories, std::string_view id) {
    for (const auto& c : categories) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

size_t countCategoryUse(const std::vector<Transaction>& transactions, std::string_view categoryId) {
    return static_cast<size_t>(std::count_if(
        transactions.begin(), transactions.end(),
        [&](const Transaction& t) { return t.categoryId && *t.categoryId == categoryId; }));
}

}  // namespace saldovyn
