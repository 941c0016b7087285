#pragma once

#include <string_view>

namespace saldovyn {

// The files of a profile folder.
inline constexpr std::string_view kFinanceFileName = "balances.json";
inline constexpr std::string_view kTransactionFileName = "transactions.json";
inline constexpr std::string_view kUserConfigFileName = "config.json";

}  // namespace saldovyn
