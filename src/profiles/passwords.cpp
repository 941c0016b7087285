/*
 * Sets, changes and removes a profile's password by converting its data files and config.json
 * together, and checks a given password against the stored hash. The three changing operations
 * follow one path: take the profile exclusively, test its config, convert the existing data files
 * in memory through stage_data_files, append the new config.json and hand the list to
 * replace_profile_files. An error before that last call means that nothing staged has reached the
 * disk. Plaintext held along the way is wiped by StagedGuard or inside the converters.
 */
#include "profiles/passwords.h"

#include <vector>

#include "base/file_io.h"
#include "crypto/encryption.h"
#include "crypto/password_hash.h"
#include "crypto/secure_wipe.h"
#include "logging/logging.h"
#include "profiles/profile_commit.h"
#include "profiles/profile_files.h"
#include "profiles/profiles.h"

namespace saldovyn {

namespace {

// The profile's two data files, the transactions found as every password
// operation finds them.
Result<std::vector<std::filesystem::path>> data_file_paths(const AppConfig& config,
                                                           std::string_view name) {
    auto dir = get_user_dir(config, name);
    if (!dir.ok()) return dir.take_error();
    auto transactions = get_transactions_path(config, name);
    if (!transactions.ok()) return transactions.take_error();
    return std::vector<std::filesystem::path>{*dir / kFinanceFileName, *transactions};
}

// Builds the new text of every existing data file in memory, so that nothing
// on disk changes until all of them are ready.
template <class Convert>
Status stage_data_files(const AppConfig& config, std::string_view name,
                        std::vector<StagedFile>& staged, Convert convert) {
    auto paths = data_file_paths(config, name);
    if (!paths.ok()) return paths.take_error();
    for (const auto& path : *paths) {
        auto exists = file_exists(path);
        if (!exists.ok()) return exists.take_error();
        // A data file that was never written is skipped, not created: with only balances.json on
        // disk, one converted file is staged.
        if (!*exists) continue;
        auto stored = read_text_file(path);
        if (!stored.ok()) return stored.take_error();
        // The stored text is passed as a mutable string, so a converter that gets plaintext can
        // wipe it in place.
        auto converted = convert(*stored);
        if (!converted.ok()) return converted.take_error();
        staged.push_back({path.filename().string(), std::move(*converted)});
    }
    return {};
}

// Wipes the staged texts also when the operation stops early.
struct StagedGuard {
    // Declared before staging begins, so a conversion that fails on the second file still wipes
    // the first one's text.
    std::vector<StagedFile> files;
    ~StagedGuard() {
        for (auto& f : files) wipe(f.text);
    }
};

// What changing and removing a password begin with: the profile held from the
// first read of config.json to the last file written, and the given password
// checked against its hash. A missing folder needs no lock (and has no
// password).
struct CheckedProfile {
    ProfileLock lock;
    std::filesystem::path dir;
    // A wrong password is a value here and not an error, so the caller decides whether to log it
    // before refusing.
    bool matches = false;
};

Result<CheckedProfile> lock_and_check(const AppConfig& config, std::string_view name,
                                      std::string_view password) {
    auto dir = get_user_dir(config, name);
    if (!dir.ok()) return dir.take_error();
    // The lock comes before the config is read; otherwise another process could replace the hash
    // and the files between the check and the conversion.
    auto lock = ProfileLock::acquire(*dir, LockMode::Exclusive);
    if (!lock.ok()) return lock.take_error();
    auto user_config = read_user_config(config, name);
    if (!user_config.ok()) return user_config.take_error();
    // Unlike verify_user_password, which accepts anything without a hash, changing and removing
    // need an existing password.
    if (!user_config->password_hash) return fail("User has no password set");
    auto matches = verify_password_hash(password, *user_config->password_hash);
    if (!matches.ok()) return matches.take_error();
    // Moving the lock empties the local one's key, so it is released once, when the caller's
    // CheckedProfile goes.
    return CheckedProfile{std::move(*lock), std::move(*dir), *matches};
}

}  // namespace

Result<bool> verify_user_password(const AppConfig& config, std::string_view name,
                                  std::string_view password) {
    auto user_config = read_user_config(config, name);
    if (!user_config.ok()) return user_config.take_error();
    if (!user_config->password_hash) return true;
    auto matches = verify_password_hash(password, *user_config->password_hash);
    // Only a failed check is an error; a mismatch is logged and returned as an ok result holding
    // false.
    if (!matches.ok()) return matches;
    if (!*matches) log::warn("Failed password verification attempt for user: " + std::string(name));
    return matches;
}

Status set_user_password(const AppConfig& config, std::string_view name,
                         std::string_view password) {
    auto profile = open_profile(config, name, LockMode::Exclusive);
    if (!profile.ok()) return profile.take_error();
    const auto& dir = profile->dir;
    auto user_config = read_user_config(config, name);
    if (!user_config.ok()) return user_config.take_error();
    // Going on here would encrypt ciphertext a second time, while config.json kept only the newer
    // hash.
    if (user_config->encrypted)
        return fail("User already has a password. Use change_password instead.");
    auto hash = hash_password(password);
    if (!hash.ok()) return hash.take_error();

    StagedGuard staged;
    auto s = stage_data_files(config, name, staged.files, [&](std::string& plain) {
        auto blob = encrypt_data(plain, password);
        // Runs whether or not the encryption succeeded, because its result is returned only
        // afterwards.
        wipe(plain);
        return blob;
    });
    if (!s.ok()) return s;
    // config.json goes last in the list, and the files are installed in list order, so the new
    // hash follows the data it belongs to.
    staged.files.push_back(
        {std::string(kUserConfigFileName), serialise_user_config({*hash, true})});
    if (auto c = replace_profile_files(dir, staged.files); !c.ok()) return c;
    log::info("Password set for user: " + std::string(name));
    return {};
}

Status change_user_password(const AppConfig& config, std::string_view name,
                            std::string_view current_password, std::string_view new_password) {
    auto profile = lock_and_check(config, name, current_password);
    if (!profile.ok()) return profile.take_error();
    if (!profile->matches) {
        log::warn("Failed password change attempt for user: " + std::string(name));
        return wrong_password();
    }
    auto hash = hash_password(new_password);
    if (!hash.ok()) return hash.take_error();

    StagedGuard staged;
    auto s = stage_data_files(config, name, staged.files,
                              [&](const std::string& blob) -> Result<std::string> {
                                  auto plain = decrypt_data(blob, current_password);
                                  if (!plain.ok()) return plain;
                                  // The plaintext lives only inside this converter: it is wiped
                                  // after encrypt_data has built its result, also when that result
                                  // is an error.
                                  WipeOnExit wipe_plain(*plain);
                                  return encrypt_data(*plain, new_password);
                              });
    if (!s.ok()) return s;
    staged.files.push_back(
        {std::string(kUserConfigFileName), serialise_user_config({*hash, true})});
    if (auto c = replace_profile_files(profile->dir, staged.files); !c.ok()) return c;
    log::info("Password changed for user: " + std::string(name));
    return {};
}

Status remove_user_password(const AppConfig& config, std::string_view name,
                            std::string_view current_password) {
    auto profile = lock_and_check(config, name, current_password);
    if (!profile.ok()) return profile.take_error();
    if (!profile->matches) return wrong_password();

    StagedGuard staged;
    // Here the staged data files are plaintext themselves, so the wiping of the staged list
    // matters most in this operation.
    auto s = stage_data_files(config, name, staged.files, [&](const std::string& blob) {
        return decrypt_data(blob, current_password);
    });
    if (!s.ok()) return s;
    // Hash and encrypted flag are cleared together, in the same unit as the decrypted files.
    staged.files.push_back(
        {std::string(kUserConfigFileName), serialise_user_config({std::nullopt, false})});
    if (auto c = replace_profile_files(profile->dir, staged.files); !c.ok()) return c;
    log::info("Password removed for user: " + std::string(name));
    return {};
}

}  // namespace saldovyn
