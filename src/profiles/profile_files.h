#pragma once

#include <string_view>

namespace saldovyn {

// The folder of the data directory that holds one folder per profile.
inline constexpr std::string_view kProfilesFolderName = "users";

// The files of a profile folder.
inline constexpr std::string_view kFinanceFileName = "balances.json";
inline constexpr std::string_view kTransactionFileName = "transactions.json";
inline constexpr std::string_view kUserConfigFileName = "config.json";

}  // namespace saldovyn
