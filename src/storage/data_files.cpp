#include "storage/data_files.h"

#include "base/file_io.h"
#include "base/file_stamp.h"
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

// Writes the document and returns the stamp of the new file. With `expected`,
// refuses (DocumentChanged) when the file's stamp differs from it under the lock.
Result<std::string> write_document(const DocumentKind& kind, const AppConfig& config,
                                   std::string_view user, std::string_view data,
                                   const std::optional<std::string>& password, bool verify_password,
                                   const std::optional<std::string>& expected = std::nullopt) {
    if (kind.check_name) {
        if (auto s = validate_username(user); !s.ok()) return s.take_error();
    }
    auto profile = open_profile(config, user, LockMode::Exclusive);
    if (!profile.ok()) return profile.take_error();
    const auto path = profile->dir / kind.file;
    auto before = file_stamp(path);
    if (!before.ok()) return before.take_error();
    if (expected && *expected != before->text())
        return fail(ErrorCode::DocumentChanged,
                    std::string(kind.file) + " has changed since it was read");
    auto written = [&](const Status& s) -> Result<std::string> {
        if (!s.ok()) return s.take_error();
        auto stamp = stamp_after_replacing(path, *before);
        if (!stamp.ok()) return stamp.take_error();
        return stamp->text();
    };
    auto user_config = read_user_config(config, user);
    if (!user_config.ok()) return user_config.take_error();
    if (!user_config->encrypted) return written(write_private_file(path, data));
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
    return written(write_private_file(path, *blob));
}

// The stamp is taken under the lock before the file is read, so a change made
// after it (even by a program that ignores the lock) always shows as a new stamp.
Result<StampedText> read_document(const DocumentKind& kind, const AppConfig& config,
                                  std::string_view user, const std::optional<std::string>& password,
                                  const std::optional<std::string>& known = std::nullopt) {
    auto profile = open_profile(config, user, LockMode::Shared);
    if (!profile.ok()) return profile.take_error();
    const auto path = profile->dir / kind.file;
    for (;;) {
        auto stamp = file_stamp(path);
        if (!stamp.ok()) return stamp.take_error();
        if (known && *known == stamp->text()) return StampedText{std::nullopt, *known};
        if (!stamp->exists) return StampedText{std::string(kind.empty), stamp->text()};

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
        if (!*migration || **migration == text)
            return StampedText{std::move(text), stamp->text()};
        std::string migrated = std::move(**migration);
        if (!profile->lock.exclusive()) {
            // Another process may write between giving up the shared lock and
            // getting the exclusive one: read again rather than store an
            // upgrade of a text that is no longer there.
            auto upgraded = ProfileLock::acquire(profile->dir, LockMode::Exclusive);
            if (!upgraded.ok()) return upgraded.take_error();
            continue;
        }
        auto rewritten = write_document(kind, config, user, migrated, password, false);
        if (!rewritten.ok()) return rewritten.take_error();
        return StampedText{std::move(migrated), std::move(*rewritten)};
    }
}

}  // namespace

Result<std::string> read_finance_data(const AppConfig& config, std::string_view user,
                                      const std::optional<std::string>& password) {
    auto read = read_document(kFinance, config, user, password);
    if (!read.ok()) return read.take_error();
    return std::move(*read->text);
}

Status write_finance_data(const AppConfig& config, std::string_view user, std::string_view data,
                          const std::optional<std::string>& password, bool verify_password) {
    return write_document(kFinance, config, user, data, password, verify_password);
}

Result<std::string> read_transaction_data(const AppConfig& config, std::string_view user,
                                          const std::optional<std::string>& password) {
    auto read = read_document(kTransactions, config, user, password);
    if (!read.ok()) return read.take_error();
    return std::move(*read->text);
}

Status write_transaction_data(const AppConfig& config, std::string_view user, std::string_view data,
                              const std::optional<std::string>& password, bool verify_password) {
    return write_document(kTransactions, config, user, data, password, verify_password);
}

Result<StampedText> read_finance_data_stamped(const AppConfig& config, std::string_view user,
                                              const std::optional<std::string>& password,
                                              const std::optional<std::string>& known_stamp) {
    return read_document(kFinance, config, user, password, known_stamp);
}

Result<std::string> write_finance_data_stamped(const AppConfig& config, std::string_view user,
                                               std::string_view data,
                                               const std::optional<std::string>& password,
                                               const std::optional<std::string>& expected_stamp,
                                               bool verify_password) {
    return write_document(kFinance, config, user, data, password, verify_password, expected_stamp);
}

Result<StampedText> read_transaction_data_stamped(const AppConfig& config, std::string_view user,
                                                  const std::optional<std::string>& password,
                                                  const std::optional<std::string>& known_stamp) {
    return read_document(kTransactions, config, user, password, known_stamp);
}

Result<std::string> write_transaction_data_stamped(const AppConfig& config, std::string_view user,
                                                   std::string_view data,
                                                   const std::optional<std::string>& password,
                                                   const std::optional<std::string>& expected_stamp,
                                                   bool verify_password) {
    return write_document(kTransactions, config, user, data, password, verify_password,
                          expected_stamp);
}

}  // namespace saldovyn
