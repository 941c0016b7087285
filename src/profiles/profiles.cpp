/*
 * Maps a profile name to its folder below the data directory and reads, writes, lists, renames and
 * deletes what is there. Paths to a named profile come from get_user_dir, which turns away a name
 * that could leave the profiles folder before the disk is touched. Work inside a folder follows
 * one order: lock, then recover_profile_dir, then the files, since recovery may change what is
 * read next. Failures travel back as Result or Status, so a caller can tell an absent profile from
 * one that could not be read.
 */
#include "profiles/profiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "base/json_read.h"
#include "base/utf8.h"
#include "logging/logging.h"
#include "profiles/profile_commit.h"
#include "profiles/profile_files.h"

namespace saldovyn {

using json = nlohmann::json;

namespace {

// Weaker on purpose than validate_username: it asks only whether the name stays a single path
// component. A folder called "a.b" can therefore still be opened, though rename_user would refuse
// that as a new name.
bool stays_one_folder(std::string_view name) {
    // A nul byte would end the path early at the system call and name
    // another folder than the one checked.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// lstat: true when anything (even a dangling link) is there.
Result<bool> anything_at(const std::filesystem::path& p) {
    // Only ENOENT and ENOTDIR count as absent. Another failure, such as a denied search
    // permission, is an error, so that rename_user does not take an unreadable place for a free
    // one.
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return fail(errno_text(errno));
}

}  // namespace

Result<std::filesystem::path> get_user_dir(const AppConfig& config, std::string_view name) {
    auto base = config.expanded_data_dir();
    if (!base.ok()) return base.take_error();
    if (!stays_one_folder(name)) {
        // validate_username is asked only for the wording of the refusal; the decision is already
        // made. The fixed text covers a name that those rules would let through but that is still
        // no single folder.
        auto refusal = validate_username(name);
        return refusal.ok() ? fail("Invalid username") : refusal.take_error();
    }
    // Appending an absolute path with operator/ would replace everything to its left. The check
    // above rules out a slash, so the result stays below the base folder.
    return *base / kProfilesFolderName / std::filesystem::path(std::string(name));
}

Result<std::filesystem::path> get_transactions_path(const AppConfig& config,
                                                    std::string_view name) {
    auto dir = get_user_dir(config, name);
    if (!dir.ok()) return dir.take_error();
    return *dir / kTransactionFileName;
}

// The steps depend on each other: the folder must exist before it is locked, because a guard for a
// missing folder holds nothing, and recovery changes files, so it runs only once the lock is held.
Result<OpenProfile> open_profile(const AppConfig& config, std::string_view name, LockMode mode) {
    auto dir = get_user_dir(config, name);
    if (!dir.ok()) return dir.take_error();
    // The profile folder holds the household's money data: owner only.
    if (auto s = create_private_dirs(*dir); !s.ok()) return s.take_error();
    auto lock = ProfileLock::acquire(*dir, mode);
    if (!lock.ok()) return lock.take_error();
    if (auto s = recover_profile_dir(*dir); !s.ok()) return s.take_error();
    // The guard moves into the result, so the profile stays locked for as long as the caller keeps
    // the OpenProfile.
    return OpenProfile{std::move(*dir), std::move(*lock)};
}

// Strict about the two known fields, and about a key given twice, but other keys are ignored. The
// checks run in a fixed order, so one text gives one error: syntax, then the type of the root,
// then duplicates, then each field.
Result<UserConfig> parse_user_config(std::string_view text) {
    std::optional<std::string> duplicate;
    auto parsed = read_json(text, [&](JsonValue& root) {
        // A root that is no object is passed through whole, so the check after parsing can name
        // its type: "[]" gives "invalid type: array, expected struct UserConfig".
        if (root.kind() != JsonKind::Object) return root.tree();
        json object = json::object();
        root.members([&](std::string_view key, JsonValue& member) {
            std::string name(key);
            // Assigning to the json object would silently keep the last value, so a repeat has to
            // be noticed here. Only the first one is remembered:
            // {"encrypted":true,"encrypted":false} fails with "duplicate field `encrypted`".
            // Unknown keys are held to this too.
            if (object.contains(name) && !duplicate) duplicate = name;
            object[name] = member.tree();
        });
        return object;
    });
    if (!parsed) return parsed.take_error();
    const json& value = *parsed;
    if (!value.is_object())
        return fail(std::string("invalid type: ") + value.type_name() +
                    ", expected struct UserConfig");
    if (duplicate) return fail("duplicate field `" + *duplicate + "`");

    UserConfig config;
    // An absent password_hash and a null one both mean that no password is set. The encrypted
    // field has no such default and must be present.
    if (auto it = value.find("password_hash"); it != value.end() && !it->is_null()) {
        if (!it->is_string())
            return fail(std::string("invalid type: ") + it->type_name() + ", expected a string");
        config.password_hash = it->get<std::string>();
    }
    const auto it = value.find("encrypted");
    if (it == value.end()) return fail("missing field `encrypted`");
    if (!it->is_boolean())
        return fail(std::string("invalid type: ") + it->type_name() + ", expected a boolean");
    config.encrypted = it->get<bool>();
    return config;
}

// The text is put together by hand to fix the key order and the two-space layout; json's default
// object sorts its keys and would put encrypted first. There is no newline at the end.
// parse_user_config reads the result back.
std::string serialise_user_config(const UserConfig& config) {
    const std::string hash =
        config.password_hash
            ? json(*config.password_hash).dump(-1, ' ', false, json::error_handler_t::replace)
            : "null";
    return "{\n  \"password_hash\": " + hash +
           ",\n  \"encrypted\": " + (config.encrypted ? "true" : "false") + "\n}";
}

// Unlike open_profile this creates no folder, so asking about an unknown name leaves nothing
// behind. The lock is released on return; a caller that will act on the answer needs its own lock
// around both steps.
Result<UserConfig> read_user_config(const AppConfig& config, std::string_view name) {
    auto dir = get_user_dir(config, name);
    if (!dir.ok()) return dir.take_error();
    auto lock = ProfileLock::acquire(*dir, LockMode::Shared);
    if (!lock.ok()) return lock.take_error();
    if (auto s = recover_profile_dir(*dir); !s.ok()) return s.take_error();
    const auto path = *dir / kUserConfigFileName;
    auto exists = file_exists(path);
    if (!exists.ok()) return exists.take_error();
    // Only a missing file gives the default of no password and no encryption. A file that exists
    // but cannot be read or parsed is an error, so a protected profile is not taken for an open
    // one.
    if (!*exists) return UserConfig{};
    auto text = read_text_file(path);
    if (!text.ok()) return text.take_error();
    return parse_user_config(*text);
}

// Takes no lock itself. A caller that reads the config, changes it and writes it back must hold
// the profile exclusively throughout, or another process's change in between is overwritten.
Status write_user_config(const AppConfig& config, std::string_view name,
                         const UserConfig& user_config) {
    auto dir = get_user_dir(config, name);
    if (!dir.ok()) return dir.take_error();
    return write_private_file(*dir / kUserConfigFileName, serialise_user_config(user_config));
}

Result<std::string> get_data_directory(const AppConfig& config) {
    auto base = config.expanded_data_dir();
    if (!base.ok()) return base.take_error();
    return path_text(*base);
}

// Only builds the two paths; neither file is looked for, so the answer is the same for a profile
// that has not saved anything yet.
Result<UserDataFiles> get_user_data_files(const AppConfig& config, std::string_view name) {
    auto dir = get_user_dir(config, name);
    if (!dir.ok()) return dir.take_error();
    auto finance = path_text(*dir / kFinanceFileName);
    if (!finance.ok()) return finance.take_error();
    auto transactions = path_text(*dir / kTransactionFileName);
    if (!transactions.ok()) return transactions.take_error();
    return UserDataFiles{std::move(*finance), std::move(*transactions)};
}

Result<std::vector<std::string>> list_users(const AppConfig& config) {
    auto base = config.expanded_data_dir();
    if (!base.ok()) return base.take_error();
    const auto users = *base / kProfilesFolderName;
    // Creating the folder first makes a first run give an empty list, not an error from opendir.
    if (auto s = create_private_dirs(users); !s.ok()) return s.take_error();

    // Lets unique_ptr close the directory on each way out, including the error return inside the
    // loop.
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(users.c_str()));
    if (!dir) return fail(errno_text(errno));
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure, and leaves errno alone at the end.
        // Clearing it before each call is what tells the two apart; a stale value would turn a
        // complete listing into an error.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) return fail(errno_text(errno));
            break;
        }
        // This view points into the entry, which the next readdir may overwrite, so the name is
        // copied when it joins the list.
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // Follows links: a link to a folder is a profile, a dangling one is not.
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if (!is_valid_utf8(name)) continue;
        names.emplace_back(name);
    }
    // std::string compares as unsigned bytes: plain UTF-8 byte order.
    std::sort(names.begin(), names.end());
    return names;
}

// The new name must pass the full rules, while the old one only has to stay one folder, so a
// profile whose name is no longer allowed can be renamed to one that is.
Status rename_user(const AppConfig& config, std::string_view old_name, std::string_view new_name) {
    if (auto s = validate_username(new_name); !s.ok()) return s;
    auto new_dir = get_user_dir(config, new_name);
    if (!new_dir.ok()) return new_dir.take_error();
    // Needed because rename would silently replace an empty folder of that name. A dangling link
    // counts as taken too, and renaming a profile to its own name ends here.
    auto taken = anything_at(*new_dir);
    if (!taken.ok()) return taken.take_error();
    if (*taken) return fail("Användaren '" + std::string(new_name) + "' finns redan");

    auto old_dir = get_user_dir(config, old_name);
    if (!old_dir.ok()) return old_dir.take_error();
    auto found = anything_at(*old_dir);
    if (!found.ok()) return found.take_error();
    if (!*found) return fail("Användaren '" + std::string(old_name) + "' hittades inte");
    // Not while another process is in the middle of changing the profile.
    auto lock = ProfileLock::acquire(*old_dir, LockMode::Exclusive);
    if (!lock.ok()) return lock.take_error();

    if (::rename(old_dir->c_str(), new_dir->c_str()) != 0)
        return fail("Kunde inte byta namn på användare: " + errno_text(errno));
    log::info("User renamed: " + std::string(old_name) + " -> " + std::string(new_name));
    return {};
}

// Deleting a profile that does not exist succeeds, so the call can be repeated.
Status delete_user(const AppConfig& config, std::string_view name) {
    auto dir = get_user_dir(config, name);
    if (!dir.ok()) return dir.take_error();
    auto found = anything_at(*dir);
    if (!found.ok()) return found.take_error();
    if (!*found) return {};
    auto lock = ProfileLock::acquire(*dir, LockMode::Exclusive);
    if (!lock.ok()) return lock.take_error();
    std::error_code ec;
    // If the profile is a symbolic link, remove_all removes the link and not the folder it points
    // to. On an error, part of the contents may already be gone.
    std::filesystem::remove_all(*dir, ec);
    if (ec) return fail(ec.message());
    log::info("User deleted: " + std::string(name));
    return {};
}

// Says only whether a hash is stored, whatever the encrypted flag holds. A config that cannot be
// read gives an error and not false.
Result<bool> has_password(const AppConfig& config, std::string_view name) {
    auto user_config = read_user_config(config, name);
    if (!user_config.ok()) return user_config.take_error();
    return user_config->password_hash.has_value();
}

}  // namespace saldovyn
