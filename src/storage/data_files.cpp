#include "storage/data_files.h"

#include "base/file_io.h"
#include "crypto/encryption.h"
#include "crypto/password_hash.h"
#include "crypto/secure_wipe.h"
#include "logging/logging.h"
#include "migrations/migrate.h"
#include "profiles/profile_lock.h"
#include "profiles/profiles.h"

namespace saldovyn {

namespace {

struct DocumentKind {
    std::string_view file;
    std::string_view empty;
    Result<std::optional<std::string>> (*upgrade)(JsonInput);
    // Only the finance document checks the profile name on writing.
    bool check_name;
};

constexpr DocumentKind kFinance{kFinanceFileName, kEmptyFinanceData, &upgrade_finance_data, true};
constexpr DocumentKind kTransactions{kTransactionFileName, kEmptyTransactionData,
                                     &upgrade_transaction_data, false};

Status write_document(const DocumentKind& kind, const AppConfig& config, std::string_view user,
                      std::string_view data, const std::optional<std::string>& password,
                      bool verify_password) {
    if (kind.check_name) {
        if (auto s = validate_username(user); !s.ok()) return s;
    }
    auto profile = open_profile(config, user, LockMode::Exclusive);
    if (!profile.ok()) return profile.take_error();
    auto user_config = read_user_config(config, user);
    if (!user_config.ok()) return user_config.take_error();
    const auto path = profile->dir / kind.file;
    if (!user_config->encrypted) return write_private_file(path, data);
    if (!password) return fail("Password required for encrypted user");
    if (verify_password && user_config->password_hash) {
        auto matches = verify_password_hash(*password, *user_config->password_hash);
        if (!matches.ok()) return matches.take_error();
        if (!*matches) {
            log::warn("Failed password verification attempt for user: " + std::string(user));
            return wrong_password();
        }
    }
    auto blob = encrypt_data(data, *password);
    if (!blob.ok()) return blob.take_error();
    return write_private_file(path, *blob);
}

Result<std::string> read_document(const DocumentKind& kind, const AppConfig& config,
                                  std::string_view user,
                                  const std::optional<std::string>& password) {
    auto profile = open_profile(config, user, LockMode::Shared);
    if (!profile.ok()) return profile.take_error();
    const auto path = profile->dir / kind.file;
    for (;;) {
        auto exists = file_exists(path);
        if (!exists.ok()) return exists.take_error();
        if (!*exists) return std::string(kind.empty);

        auto stored = read_text_file(path);
        if (!stored.ok()) return stored.take_error();
        auto user_config = read_user_config(config, user);
        if (!user_config.ok()) return user_config.take_error();

        std::string text;
        WipeOnExit wipe_text(text);
        if (user_config->encrypted) {
            if (!password) return fail("Password required for encrypted user");
            auto plain = decrypt_data(*stored, *password);
            if (!plain.ok()) return plain.take_error();
            text = std::move(*plain);
        } else {
            text = std::move(*stored);
        }

        auto migration = kind.upgrade(text);
        if (!migration.ok()) return migration.take_error();
        // A current document is handed on as it is: no copy of it is made.
        if (!*migration || **migration == text) return text;
        std::string migrated = std::move(**migration);
        if (!profile->lock.exclusive()) {
            // Another process may write between giving up the shared lock and
            // getting the exclusive one: read again rather than store an
            // upgrade of a text that is no longer there.
            auto upgraded = ProfileLock::acquire(profile->dir, LockMode::Exclusive);
            if (!upgraded.ok()) return upgraded.take_error();
            continue;
        }
        if (auto s = write_document(kind, config, user, migrated, password, false); !s.ok())
            return s.take_error();
        return migrated;
    }
}

}  // namespace

Result<std::string> read_finance_data(const AppConfig& config, std::string_view user,
                                      const std::optional<std::string>& password) {
    return read_document(kFinance, config, user, password);
}

Status write_finance_data(const AppConfig& config, std::string_view user, std::string_view data,
                          const std::optional<std::string>& password, bool verify_password) {
    return write_document(kFinance, config, user, data, password, verify_password);
}

Result<std::string> read_transaction_data(const AppConfig& config, std::string_view user,
                                          const std::optional<std::string>& password) {
    return read_document(kTransactions, config, user, password);
}

Status write_transaction_data(const AppConfig& config, std::string_view user, std::string_view data,
                              const std::optional<std::string>& password, bool verify_password) {
    return write_document(kTransactions, config, user, data, password, verify_password);
}

}  // namespace saldovyn
