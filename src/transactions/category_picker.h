#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "transactions/transaction_data.h"

namespace saldovyn {

// A row's category: what its button says, what its picker offers and the
// changes the picker saves. `suggestions` maps a transaction id to the id of
// its proposed category.

enum class CategoryButtonKind { Transfer, Category, Suggestion, None };

struct CategoryButton {
    CategoryButtonKind kind;
    std::string text;
};

// The row's category button: "Intern" for a transfer, else the category's
// name (empty when it no longer exists), else the proposal's name with "?",
// else "Välj kategori".
CategoryButton categoryButton(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions);

// What the category picker of a row offers.
struct CategoryPicker {
    std::optional<Category> suggestion;  // the "Förslag" pill
    std::string sectionLabel;            // "Inkomstkategorier" or "Utgiftskategorier"
    std::vector<Category> categories;    // of the amount's type, in document order
    bool showClear = false;              // "Rensa"
};

CategoryPicker categoryPicker(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions);

// The changed copies the picker hands to changeTransaction.
Transaction withCategory(Transaction t, std::optional<std::string> categoryId);
// Turning the mark on drops the category; turning it off leaves it as it is.
Transaction withTransferToggled(Transaction t);
// "Rensa": a transfer loses its mark, anything else its category.
Transaction cleared(Transaction t);

}  // namespace saldovyn
