#include "storage/data_files.h"

#include <ctime>

#include "base/file_io.h"
#include "base/file_stamp.h"
#include "crypto/digest.h"
#include "crypto/encryption.h"
#include "crypto/password_hash.h"
#include "crypto/secure_wipe.h"
#include "logging/logging.h"
#include "migrations/envelope.h"
#include "migrations/migrate.h"
#include "profiles/profile_lock.h"
#include "profiles/profiles.h"
#include "storage/conflict_copies.h"
#include "storage/kept_versions.h"
#include "storage/write_testing.h"

namespace saldovyn {

namespace {

struct DocumentKind {
    std::string_view file;
    std::string_view empty;
    Result<std::optional<std::string>> (*upgrade)(JsonInput);
    const char* parse_error;
    // Only the finance document checks the profile name on writing.
    bool check_name;
};

constexpr DocumentKind kFinance{kFinanceFileName, kEmptyFinanceData, &upgrade_finance_data,
                                "Failed to parse finance data: ", true};
constexpr DocumentKind kTransactions{kTransactionFileName, kEmptyTransactionData,
                                     &upgrade_transaction_data,
                                     "Failed to parse transaction data: ", false};

// How a write gives the document its ancestry: a new revision over the
// version it replaces, the one given (a merge's), or none (an upgrade).
enum class AncestryMode { New, Given, None };

// The kept versions of the file, or none when the state folder cannot be
// used: the data folder stays the place that counts, so reads and writes go
// on without them (a merge then has less to start from).
std::optional<KeptVersions> kept_versions(const AppConfig& config, std::string_view user,
                                          const DocumentKind& kind) {
    auto kept = KeptVersions::open(config, user, kind.file);
    if (kept) return std::move(*kept);
    log::warn("Cannot keep versions of " + std::string(kind.file) + " for user " +
              std::string(user) + ": " + kept.error());
    return std::nullopt;
}

void note_kept(const Status& status, const DocumentKind& kind) {
    if (!status)
        log::warn("Cannot keep a version of " + std::string(kind.file) + ": " + status.error());
}

// Keeps the version of the file that a read or write saw and remembers it as
// the file's head.
void record_version(const std::optional<KeptVersions>& kept, const DocumentKind& kind,
                    const Ancestry& ancestry, std::string_view stored, bool here,
                    const std::string& stamp) {
    if (!kept) return;
    const std::int64_t now = unix_now();
    note_kept(kept->keep(ancestry, stored, here, now), kind);
    note_kept(kept->set_head({stamp, ancestry.revision}), kind);
    if (here) kept->prune(now);
}

// What the stored bytes of a data file hold as a version: the ancestry the
// document names, or for one that names none a revision made from the bytes.
Ancestry version_of(std::string_view stored, std::string_view plain) {
    if (auto envelope = read_envelope(plain); envelope && envelope->ancestry)
        return *envelope->ancestry;
    return Ancestry{revision_of_stored(stored), {}, {}};
}

// The version a write is about to replace. Known from the head while the file
// keeps the stamp this computer last saw; otherwise someone else put it there
// (most often the sync engine, with the other computer's version), so it is
// read, and kept: it may be the version that a later merge starts from.
std::optional<Ancestry> replaced_version(const DocumentKind& kind,
                                         const std::optional<KeptVersions>& kept,
                                         const std::filesystem::path& path, const FileStamp& before,
                                         bool encrypted,
                                         const std::optional<std::string>& password) {
    if (!before.exists) return std::nullopt;
    if (kept) {
        if (const auto head = kept->head(); head && head->stamp == before.text()) {
            if (auto ancestry = kept->ancestry(head->revision)) return ancestry;
        }
    }
    auto stored = read_text_file(path);
    if (!stored) return std::nullopt;
    std::string plain;
    WipeOnExit wipe_plain(plain);
    if (encrypted) {
        if (!password) return std::nullopt;
        auto decrypted = decrypt_data(*stored, *password);
        // A file this password cannot open is replaced as before, with no
        // version named as its parent.
        if (!decrypted) return std::nullopt;
        plain = std::move(*decrypted);
    } else {
        plain = *stored;
    }
    Ancestry found = version_of(*stored, plain);
    if (kept) note_kept(kept->keep(found, *stored, false, unix_now()), kind);
    return found;
}

// What a write replaced: the version it was made over goes (it is kept
// among the versions when it was read), but one that another program put
// there after the write looked stays beside the file as a conflict copy, for
// the merge to take in as it takes in an engine's copies.
void keep_replaced_version(const DocumentKind& kind, const std::filesystem::path& path,
                           const FileStamp& before, const std::optional<ReplacedFile>& replaced) {
    if (!replaced) return;
    std::error_code ec;
    if (same_placed_file(replaced->stamp, before)) {
        if (!replaced->kept_at.empty()) std::filesystem::remove(replaced->kept_at, ec);
        return;
    }
    if (replaced->kept_at.empty()) {
        log::error("Another program's version of " + std::string(kind.file) +
                   " was replaced while it was being written, and could not be kept");
        return;
    }
    const std::filesystem::path copy =
        path.parent_path() / own_conflict_copy_name(kind.file, std::time(nullptr), random_hex(8));
    std::filesystem::rename(replaced->kept_at, copy, ec);
    if (ec) {
        log::error("Cannot keep another program's version of " + std::string(kind.file) +
                   ", found replaced by a write: it is left as " +
                   replaced->kept_at.filename().string() + ": " + ec.message());
        return;
    }
    log::warn("Another program put a version of " + std::string(kind.file) +
              " in place while it was being written; that version is kept as " +
              copy.filename().string());
}

// Writes the document and returns the stamp of the new file. With `expected`,
// refuses (DocumentChanged) when the file's stamp differs from it under the
// lock, before any key is derived and again just before the new version goes
// in place; another writer's version that comes in even later is kept as a
// conflict copy (keep_replaced_version).
// A current document gets its ancestry: a new revision whose parent is the
// version it replaces, or `given` (a merge's).
Result<std::string> write_document(const DocumentKind& kind, const AppConfig& config,
                                   std::string_view user, std::string_view data,
                                   const std::optional<std::string>& password, bool verify_password,
                                   const std::optional<std::string>& expected = std::nullopt,
                                   AncestryMode mode = AncestryMode::New,
                                   const Ancestry* given = nullptr) {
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
    auto user_config = read_user_config(config, user);
    if (!user_config.ok()) return user_config.take_error();
    if (user_config->encrypted) {
        if (!password) return fail("Password required for encrypted user");
        if (verify_password && user_config->password_hash) {
            auto matches = verify_password_hash(*password, *user_config->password_hash);
            if (!matches.ok()) return matches.take_error();
            if (!*matches) {
                log::warn("Failed password verification attempt for user: " + std::string(user));
                return wrong_password();
            }
        }
    }

    const auto kept = kept_versions(config, user, kind);
    std::string stamped;
    WipeOnExit wipe_stamped(stamped);
    std::string_view text = data;
    std::optional<Ancestry> ancestry;
    if (mode != AncestryMode::None) {
        // A text that is no current document is stored as it is: the next
        // read upgrades it, or refuses it.
        if (auto envelope = read_envelope(data); envelope && envelope->current()) {
            ancestry = mode == AncestryMode::Given
                           ? *given
                           : ancestry_after(random_hex(kRevisionDigits),
                                            replaced_version(kind, kept, path, *before,
                                                             user_config->encrypted, password));
            stamped = with_ancestry(data, *envelope, *ancestry);
            text = stamped;
        }
    }

    std::string blob;
    std::string_view stored = text;
    if (user_config->encrypted) {
        auto encrypted = encrypt_data(text, *password);
        if (!encrypted.ok()) return encrypted.take_error();
        blob = std::move(*encrypted);
        stored = blob;
    }
    // Deriving the key takes long enough for a sync engine to put another
    // version in place meanwhile. So the new version is on disk beside the
    // file before the stamp is looked at again, and goes in place right after.
    auto staged = NewFileVersion::write(path, stored);
    if (!staged.ok()) return staged.take_error();
    auto now = file_stamp(path);
    if (!now.ok()) return now.take_error();
    if (expected && !(*now == *before))
        return fail(ErrorCode::DocumentChanged,
                    std::string(kind.file) + " has changed since it was read");
    write_testing::interlope(path);
    auto replaced = staged->install(write_testing::exchange_allowed());
    if (!replaced.ok()) return replaced.take_error();
    keep_replaced_version(kind, path, *before, *replaced);
    if (auto s = sync_directory(path.parent_path()); !s.ok()) return s.take_error();
    auto stamp = stamp_after_replacing(path, *before);
    if (!stamp.ok()) return stamp.take_error();
    record_version(kept, kind, ancestry ? *ancestry : Ancestry{revision_of_stored(stored), {}, {}},
                   stored, true, stamp->text());
    return stamp->text();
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
            text = *stored;
        }

        auto envelope = read_envelope(text);
        if (!envelope) return fail(std::string(kind.parse_error) + envelope.error());
        if (envelope->current()) {
            // A current document is handed on as it is, and kept as the
            // version this computer saw.
            record_version(kept_versions(config, user, kind), kind,
                           envelope->ancestry ? *envelope->ancestry
                                              : Ancestry{revision_of_stored(*stored), {}, {}},
                           *stored, false, stamp->text());
            return StampedText{std::move(text), stamp->text()};
        }
        auto migration = kind.upgrade(text);
        if (!migration.ok()) return migration.take_error();
        if (!*migration || **migration == text) return StampedText{std::move(text), stamp->text()};
        std::string migrated = std::move(**migration);
        if (!profile->lock.exclusive()) {
            // Another process may write between giving up the shared lock and
            // getting the exclusive one: read again rather than store an
            // upgrade of a text that is no longer there.
            auto upgraded = ProfileLock::acquire(profile->dir, LockMode::Exclusive);
            if (!upgraded.ok()) return upgraded.take_error();
            continue;
        }
        // An upgrade is the same content in the current form: it gets its
        // revision at the first write that changes it.
        auto rewritten = write_document(kind, config, user, migrated, password, false, std::nullopt,
                                        AncestryMode::None);
        if (!rewritten.ok()) return rewritten.take_error();
        return StampedText{std::move(migrated), std::move(*rewritten)};
    }
}

}  // namespace

namespace write_testing {

namespace {

Interloper& installed_interloper() {
    static Interloper interloper;
    return interloper;
}

bool& exchange_off() {
    static bool off = false;
    return off;
}

}  // namespace

ScopedInterloper::ScopedInterloper(Interloper interloper)
    : previous_(std::move(installed_interloper())) {
    installed_interloper() = std::move(interloper);
}

ScopedInterloper::~ScopedInterloper() { installed_interloper() = std::move(previous_); }

ScopedNoExchange::ScopedNoExchange() : previous_(exchange_off()) { exchange_off() = true; }

ScopedNoExchange::~ScopedNoExchange() { exchange_off() = previous_; }

void interlope(const std::filesystem::path& file) {
    if (const Interloper& interloper = installed_interloper()) interloper(file);
}

bool exchange_allowed() { return !exchange_off(); }

}  // namespace write_testing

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

Result<std::string> write_merged_document(const AppConfig& config, std::string_view user,
                                          std::string_view file_name, std::string_view data,
                                          const std::optional<std::string>& password,
                                          const std::string& expected_stamp,
                                          const Ancestry& ancestry) {
    const DocumentKind& kind = file_name == kFinance.file ? kFinance : kTransactions;
    return write_document(kind, config, user, data, password, false, expected_stamp,
                          AncestryMode::Given, &ancestry);
}

}  // namespace saldovyn
