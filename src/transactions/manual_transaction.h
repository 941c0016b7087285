#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// The dialog "Lägg till transaktion": "Fyll i alla obligatoriska fält",
// "Ogiltigt belopp" (the amount is read as parseSwedishNumber reads it) or
// "Ogiltigt datumformat. Använd yyyy-mm-dd", or the new transaction (an
// expense is stored negative).
struct ManualTransactionInput {
    std::string date;
    std::string description;
    std::string amount;  // the amount field's text
    std::string accountId;
    std::optional<std::string> categoryId;
    bool income = false;
};
Result<Transaction> makeManualTransaction(const ManualTransactionInput& input);

}  // namespace saldovyn
