#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "finance/finance_data.h"

namespace saldovyn {

// The orderings and order changes of the accounts screen. `order` is a
// position among the accounts of the same type; absent counts as 0.

// Not hidden: the assets by order, then the liabilities by order (stable).
std::vector<Account> visibleAccountList(const std::vector<Account>& accounts);
// Hidden: the assets by order, then the liabilities by order (stable).
std::vector<Account> hiddenAccountList(const std::vector<Account>& accounts);

// Gives every account without `order` the next number after the largest one of
// its type (−1 when none has one), in document order, hidden ones included.
// Returns the accounts it numbered, assets first, then liabilities, in the order
// they must be stored.
std::vector<Account> fillMissingOrders(std::vector<Account>& accounts);

// The `order` of a new account of that type: one more than the largest among
// all accounts of the type (absent = 0; 1 for the first of a type).
double nextAccountOrder(const std::vector<Account>& accounts, std::string_view type);

// The two accounts to store when `accountId` moves one step up or down among
// the visible accounts of its type: the moved one first, with their orders
// exchanged. None when nothing moves (at an end, or the account is hidden).
std::optional<std::pair<Account, Account>> moveAccount(const std::vector<Account>& accounts,
                                                       std::string_view accountId, bool up);

// "Detta konto används i 1 månadskoll" / "... i 3 månadskollar".
std::string usageText(int count);

}  // namespace saldovyn
