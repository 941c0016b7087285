#pragma once

// Changes made in one step over many rows, and the texts that tell the user
// what such a step did (the undo bar: "Importerade 214 transaktioner till
// Lönekonto").

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "finance/finance_data.h"
#include "transactions/transaction_data.h"

namespace saldovyn {

// The rows of a month list whose category button shows a proposal (the
// dashed "Mat?"), each as the copy that takes the proposed category.
std::vector<Transaction> proposalsToAccept(
    const std::vector<Transaction>& monthList, const std::vector<Category>& categories,
    const std::unordered_map<std::string, std::string>& suggestions);

// Gives every transaction of `list` named in `accepted` the category of its
// copy there, when it still has none and is not a transfer (another process
// may have changed it since the list was shown); how many were given one.
std::size_t acceptProposals(std::vector<Transaction>& list,
                            const std::vector<Transaction>& accepted);

// Whether `after` is `before` with accounts appended and nothing else changed
// (an account created while a statement import was being prepared).
bool onlyAccountsAdded(const FinanceData& before, const FinanceData& after);

// "Godkänn förslag (12)"
std::string acceptProposalsButtonText(std::size_t proposals);

// What a balance import changed: "Importerade 3 månadskollar och 2 nya konton".
std::string balanceImportDoneText(const FinanceData& before, const FinanceData& after);
// "Återställde backupen: 4 konton, 36 månadskollar (2023-01-05 – 2025-12-05)"
std::string restoreDoneText(const FinanceData& restored);
// "Importerade 214 transaktioner till Lönekonto": the transactions that
// `after` holds and `before` did not, with the account's name when they all
// belong to one of `accounts`.
std::string statementImportDoneText(const TransactionDocument& before,
                                    const TransactionDocument& after,
                                    const std::vector<Account>& accounts);
// "Godkände 12 förslag": the transactions that had no category in `before`
// and have one in `after`.
std::string proposalsAcceptedText(const TransactionDocument& before,
                                  const TransactionDocument& after);

}  // namespace saldovyn
