#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/result.h"
#include "config/app_config.h"
#include "storage/file_io.h"

namespace saldovyn {

inline constexpr std::string_view kFinanceFileName = "balances.json";
inline constexpr std::string_view kTransactionFileName = "transactions.json";
inline constexpr std::string_view kUserConfigFileName = "config.json";

// What a read returns for a profile without the file.
inline constexpr std::string_view kEmptyFinanceData =
    R"({"version":1,"data":{"accounts":[],"balances":[],"snapshots":[]}})";
inline constexpr std::string_view kEmptyTransactionData =
    R"({"version":1,"data":{"accounts":[],"transactions":[],"categories":[]}})";

// The password is only looked at when the profile is encrypted.
Result<std::string> read_finance_data(const AppConfig& config, std::string_view user,
                                      const std::optional<std::string>& password);
Status write_finance_data(const AppConfig& config, std::string_view user, std::string_view data,
                          const std::optional<std::string>& password);
Result<std::string> read_transaction_data(const AppConfig& config, std::string_view user,
                                          const std::optional<std::string>& password);
Status write_transaction_data(const AppConfig& config, std::string_view user, std::string_view data,
                              const std::optional<std::string>& password);

// Replaces a file of a profile folder atomically (temporary file in the same
// folder, fsync, rename, fsync of the folder) and leaves it readable by its
// owner only. Any failure leaves the old file as it was and no temporary file.
Status write_private_file(const std::filesystem::path& path, std::string_view text);
// True when something is at the path (following links); false when nothing
// is; the system's error text for anything else.
Result<bool> file_exists(const std::filesystem::path& path);

}  // namespace saldovyn
