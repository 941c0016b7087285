/*
 * Supplies the transactions and categories that the transaction tests share. Everything is inline
 * so that several test files can include the header without clashing definitions.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "transactions/transaction_data.h"

namespace saldovyn {

// Only id, date and amount must be given; left alone, the rest makes an uncategorised transaction
// on account "a1" that is not a transfer.
inline Transaction tx(std::string id, std::string date, double amount,
                      std::string description = "x",
                      std::optional<std::string> category = std::nullopt,
                      std::string account = "a1", bool transfer = false) {
    Transaction t;
    t.id = std::move(id);
    t.date = std::move(date);
    t.amount = amount;
    t.description = std::move(description);
    t.accountId = std::move(account);
    t.categoryId = std::move(category);
    t.isTransfer = transfer;
    return t;
}

// Keeps the list's order and any duplicates, so a test can compare a sequence with one expression.
inline std::vector<std::string> ids(const std::vector<Transaction>& list) {
    std::vector<std::string> out;
    for (const auto& t : list) out.push_back(t.id);
    return out;
}

// Both types, a repeated name and one category without a type.
inline const std::vector<Category> kCategories = {
    {"cat-lon", "Lön", "income"},
    {"cat-mat", "Mat", "expense"},
    {"cat-noje", "Nöje", "expense"},
    {"cat-halsa", "Hälsa", "expense"},
    {"cat-ovrigt-expense", "Övrigt", "expense"},
    {"cat-ovrigt-income", "Övrigt", "income"},
    {"typeless", "Konstig", ""},
};

}  // namespace saldovyn
