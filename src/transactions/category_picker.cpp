/*
 * Decides what a transaction's category button shows and what its picker offers, and makes the
 * edited copies that a choice leads to. Button and picker share one suggestion lookup. The editing
 * functions take the transaction by value, so the caller's own stays as it was until the copy is
 * stored.
 */
#include "transactions/category_picker.h"

#include "transactions/category_lookup.h"

namespace saldovyn {

namespace {

// Null also when the suggested id matches no category in the list.
const Category* suggestionFor(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions) {
    auto it = suggestions.find(t.id);
    return it == suggestions.end() ? nullptr : findCategory(categories, it->second);
}

}  // namespace

CategoryButton categoryButton(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions) {
    // The order sets the precedence: transfer, then own category, then suggestion.
    if (t.isTransfer) return {CategoryButtonKind::Transfer, "Intern"};
    if (t.categoryId) {
        const Category* c = findCategory(categories, *t.categoryId);
        // An id without a matching category still counts as categorised, with an empty label.
        return {CategoryButtonKind::Category, c ? c->name : std::string()};
    }
    if (const Category* s = suggestionFor(t, categories, suggestions)) {
        return {CategoryButtonKind::Suggestion, s->name + "?"};
    }
    return {CategoryButtonKind::None, "Välj kategori"};
}

CategoryPicker categoryPicker(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions) {
    CategoryPicker picker;
    if (!t.categoryId) {
        if (const Category* s = suggestionFor(t, categories, suggestions)) picker.suggestion = *s;
    }
    // An amount of zero gets the income categories.
    const bool income = t.amount >= 0;
    picker.sectionLabel = income ? "Inkomstkategorier" : "Utgiftskategorier";
    for (const auto& c : categories) {
        if (c.type != (income ? kIncome : kExpense)) continue;
        // The suggestion has its own field, so listing it here too would offer it twice.
        if (picker.suggestion && c.id == picker.suggestion->id) continue;
        picker.categories.push_back(c);
    }
    picker.showClear = t.categoryId.has_value() || t.isTransfer;
    return picker;
}

Transaction withCategory(Transaction t, std::optional<std::string> categoryId) {
    t.categoryId = std::move(categoryId);
    return t;
}

Transaction withTransferToggled(Transaction t) {
    t.isTransfer = !t.isTransfer;
    if (t.isTransfer) t.categoryId.reset();
    return t;
}

// Undoes one state per call: a transfer that also has a category keeps the category the first
// time.
Transaction cleared(Transaction t) {
    if (t.isTransfer) {
        t.isTransfer = false;
    } else {
        t.categoryId.reset();
    }
    return t;
}

}  // namespace saldovyn
