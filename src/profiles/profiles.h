#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/app_config.h"
#include "profiles/profile_lock.h"

namespace saldovyn {

// The per-profile config.json.
struct UserConfig {
    std::optional<std::string> password_hash;
    bool encrypted = false;
    bool operator==(const UserConfig&) const = default;
};

// Checks a proposed profile name; the error is the refusal text.
Status validate_username(std::string_view name);

// <data dir>/users/<name>. Refuses any name that would not stay one folder
// inside users; touches nothing on disk. The folder need not exist.
Result<std::filesystem::path> get_user_dir(const AppConfig& config, std::string_view name);
Result<std::filesystem::path> get_transactions_path(const AppConfig& config, std::string_view name);

// A profile folder in use: created (owner-only) when missing, locked against
// other processes in the given mode, any interrupted password change inside
// it finished or discarded and leftover temporary files removed. Every
// operation that works inside a profile folder goes through this.
struct OpenProfile {
    std::filesystem::path dir;
    ProfileLock lock;
};
Result<OpenProfile> open_profile(const AppConfig& config, std::string_view name, LockMode mode);

// Parsing and the exact text layout of config.json.
Result<UserConfig> parse_user_config(std::string_view text);
std::string serialise_user_config(const UserConfig& config);

// The default config when config.json is absent.
Result<UserConfig> read_user_config(const AppConfig& config, std::string_view name);
// The profile folder must exist; the file is replaced atomically, owner-only.
Status write_user_config(const AppConfig& config, std::string_view name,
                         const UserConfig& user_config);

Result<std::string> get_data_directory(const AppConfig& config);
// Where a profile's two data files are (or will be), as shown to the user.
struct UserDataFiles {
    std::string finance;
    std::string transactions;
};
Result<UserDataFiles> get_user_data_files(const AppConfig& config, std::string_view name);
Result<std::vector<std::string>> list_users(const AppConfig& config);
Status rename_user(const AppConfig& config, std::string_view old_name, std::string_view new_name);
Status delete_user(const AppConfig& config, std::string_view name);
Result<bool> has_password(const AppConfig& config, std::string_view name);

}  // namespace saldovyn
