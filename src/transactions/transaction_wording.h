#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "transactions/transaction_data.h"

namespace saldovyn {

// The sentences the transaction views build from figures.

// The questions before deleting: "Vill du ta bort "ICA" (−125 kr)?" and
// "Kategorin "Mat" används av 3 transaktioner. Vill du ta bort den ändå?".
std::string deleteTransactionQuestion(const Transaction& t);
std::string deleteCategoryQuestion(const Category& c, size_t uses);
// "Inga transaktioner för mars 2024." (the transactions tab) and
// "Ingen kategoriserad data för mars 2024." (the summary tab).
std::string noTransactionsText(std::string_view month);
std::string noCategorisedDataText(std::string_view month);

}  // namespace saldovyn
