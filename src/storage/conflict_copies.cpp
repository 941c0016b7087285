/*
 * Tells conflict copies from other files by name. conflict_copy_of cuts a name into a known file's
 * stem, a middle and ".json"; holds_conflict decides whether the middle marks a copy, and
 * engine_of which engine's form it has. list_conflict_copies runs this over a profile folder, and
 * own_conflict_copy_name builds names in a form that the same test accepts. File contents are
 * never read here.
 */
#include "storage/conflict_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <regex>

#include "base/file_io.h"
#include "profiles/profile_files.h"
#include "profiles/profiles.h"

namespace saldovyn {

namespace {

constexpr std::string_view kJson = ".json";

// Folds only A to Z while comparing, so the result does not depend on the locale.
bool holds_conflict(std::string_view text) {
    constexpr std::string_view word = "conflict";
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; ++k) {
            const char c = text[i + k];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == word[k];
        }
        if (same) return true;
    }
    return false;
}

// What an engine puts between the stem and ".json".
SyncEngine engine_of(const std::string& middle) {
    // Syncthing: .sync-conflict-<YYYYMMDD>-<HHMMSS>-<first 7 characters of the device id>
    static const std::regex syncthing(R"(\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7})");
    // Nextcloud (and ownCloud): " (conflicted copy [<user> ]yyyy-MM-dd hhmmss)",
    // or the older "_conflict-…" form.
    static const std::regex nextcloud(
        R"( \(conflicted copy (.+ )?\d{4}-\d{2}-\d{2} \d{6}\)|_conflict-.*)");
    // Dropbox: " (<who>'s conflicted copy yyyy-MM-dd)", numbered when there are
    // several of one day; also its case and encoding renames.
    static const std::regex dropbox(
        R"( \(.+'s conflicted copy \d{4}-\d{2}-\d{2}( \(\d+\))?\)| \((Case|Unicode Encoding) Conflict\))");
    // The whole middle must fit a pattern: " (Case Conflict)" is Dropbox, but " (Case Conflict 1)"
    // falls to Other, as do this program's own ".conflict-" names.
    if (std::regex_match(middle, syncthing)) return SyncEngine::Syncthing;
    if (std::regex_match(middle, nextcloud)) return SyncEngine::Nextcloud;
    if (std::regex_match(middle, dropbox)) return SyncEngine::Dropbox;
    return SyncEngine::Other;
}

}  // namespace

std::string_view engine_name(SyncEngine engine) {
    switch (engine) {
        case SyncEngine::Syncthing:
            return "syncthing";
        case SyncEngine::Nextcloud:
            return "nextcloud";
        case SyncEngine::Dropbox:
            return "dropbox";
        case SyncEngine::Other:
            break;
    }
    return "other";
}

// The endings are compared with case, so "x.TMP" does not count.
bool is_temporary_name(std::string_view name) {
    return name.starts_with('.') || name.ends_with(".tmp") || name.ends_with(".part");
}

std::string own_conflict_copy_name(std::string_view file, std::time_t when, std::string_view tag) {
    std::tm local{};
    char time_text[32] = "00000000-000000";
    // If the time cannot be converted, the zeros stay and the name keeps its shape.
    if (::localtime_r(&when, &local))
        std::strftime(time_text, sizeof time_text, "%Y%m%d-%H%M%S", &local);
    const std::string_view stem =
        file.ends_with(kJson) ? file.substr(0, file.size() - kJson.size()) : file;
    // For "balances.json" and the tag "ab12" this gives, say,
    // "balances.conflict-20250102-030405-ab12.json".
    return std::string(stem) + ".conflict-" + time_text + "-" + std::string(tag) +
           std::string(kJson);
}

std::optional<ConflictCopy> conflict_copy_of(std::string_view name) {
    // A name, never a path.
    if (!name.ends_with(kJson) || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return std::nullopt;
    for (const std::string_view file :
         {kFinanceFileName, kTransactionFileName, kUserConfigFileName}) {
        const std::string_view stem = file.substr(0, file.size() - kJson.size());
        // The sizes are unsigned: without the length test the subtraction below could wrap.
        if (!name.starts_with(stem) || name.size() < stem.size() + kJson.size()) continue;
        // "balances (Case Conflict).json" leaves " (Case Conflict)"; "balances.json" leaves
        // nothing, so a file is never its own copy.
        const std::string_view middle =
            name.substr(stem.size(), name.size() - stem.size() - kJson.size());
        if (!holds_conflict(middle)) continue;
        // The name is copied because the caller's buffer may not last: a directory entry can be
        // overwritten by the next readdir.
        return ConflictCopy{std::string(name), file, engine_of(std::string(middle))};
    }
    return std::nullopt;
}

Result<std::vector<ConflictCopy>> list_conflict_copies(const AppConfig& config,
                                                       std::string_view user) {
    auto dir = get_user_dir(config, user);
    if (!dir) return dir.take_error();
    std::vector<ConflictCopy> copies;
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> listing(::opendir(dir->c_str()));
    if (!listing) {
        // A profile folder that does not exist has no copies; any other failure to open it is an
        // error.
        if (errno == ENOENT) return copies;
        return fail(errno_text(errno));
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        auto copy = conflict_copy_of(entry->d_name);
        if (!copy) continue;
        struct stat st {};
        // Looked up relative to the open folder. A link is examined itself and so is not a regular
        // file; an entry that has vanished since it was listed is passed over.
        if (::fstatat(::dirfd(listing.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        copies.push_back(std::move(*copy));
    }
    // readdir promises no order, so sorting makes the result repeatable.
    std::sort(copies.begin(), copies.end(),
              [](const ConflictCopy& a, const ConflictCopy& b) { return a.name < b.name; });
    return copies;
}

}  // namespace saldovyn
