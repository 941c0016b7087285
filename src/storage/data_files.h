#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/result.h"
#include "config/app_config.h"
#include "profiles/profile_files.h"

namespace saldovyn {

// What a read returns for a profile without the file.
inline constexpr std::string_view kEmptyFinanceData =
    R"({"version":1,"data":{"accounts":[],"balances":[],"snapshots":[]}})";
inline constexpr std::string_view kEmptyTransactionData =
    R"({"version":1,"data":{"accounts":[],"transactions":[],"categories":[]}})";

// The password is only looked at when the profile is encrypted. With
// `verify_password` a write to a protected profile first checks it against the
// profile's hash and refuses a wrong one with "Incorrect password".
Result<std::string> read_finance_data(const AppConfig& config, std::string_view user,
                                      const std::optional<std::string>& password);
Status write_finance_data(const AppConfig& config, std::string_view user, std::string_view data,
                          const std::optional<std::string>& password, bool verify_password = false);
Result<std::string> read_transaction_data(const AppConfig& config, std::string_view user,
                                          const std::optional<std::string>& password);
Status write_transaction_data(const AppConfig& config, std::string_view user, std::string_view data,
                              const std::optional<std::string>& password,
                              bool verify_password = false);

}  // namespace saldovyn
