#include "storage/kept_versions.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <system_error>

#include "base/file_io.h"
#include "base/json_read.h"
#include "config/app_config.h"
#include "crypto/digest.h"
#include "logging/logging.h"
#include "profiles/profiles.h"
#include "storage/computer_folder.h"

namespace saldovyn {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStoredSuffix = ".stored";
constexpr std::string_view kAncestrySuffix = ".ancestry";
constexpr std::string_view kHeadName = "head";
constexpr std::string_view kCopiesFolder = "copies";
// Beside the kept files of a profile: which password they are kept under.
constexpr std::string_view kPasswordMarkName = "password";

// What pruning leaves. A merge needs the version both computers had last:
// for computers that sync within minutes it is among the newest versions; for
// a laptop that was away, a version from the day it left. So the newest
// kKeepNewest versions stay, the last version of each of the last kKeepDays
// days, and the newest kKeepShared versions that came from elsewhere (read,
// not written here: the other computer certainly had them) with their
// parents. When a merge's exact base is gone, it starts from an older kept
// version both descend from instead; that turns some automatic decisions into
// questions for the user, and can keep a thing that was added after that
// version and deleted on one side.
constexpr std::size_t kKeepNewest = 16;
constexpr std::int64_t kKeepDays = 30;
constexpr std::size_t kKeepShared = 4;
constexpr std::int64_t kDay = 24 * 60 * 60;

fs::path with_suffix(const fs::path& dir, std::string_view revision, std::string_view suffix) {
    return dir / (std::string(revision) + std::string(suffix));
}

nlohmann::json ancestry_json(const Ancestry& a) {
    return nlohmann::json{
        {"revision", a.revision}, {"parents", a.parents}, {"ancestors", a.ancestors}};
}

struct KeptRecord {
    Ancestry ancestry;
    std::uint64_t size = 0;
    std::int64_t seen = 0;
    bool here = false;
};

// The record beside a kept version; none when it is missing or torn (a crash
// while it was being written).
std::optional<KeptRecord> read_record(const fs::path& path) {
    auto text = read_text_file(path);
    if (!text) return std::nullopt;
    auto tree = parse_json(*text);
    if (!tree || !tree->is_object()) return std::nullopt;
    try {
        KeptRecord r;
        r.ancestry.revision = tree->at("revision").get<std::string>();
        r.ancestry.parents = tree->at("parents").get<std::vector<std::string>>();
        r.ancestry.ancestors = tree->at("ancestors").get<std::vector<std::string>>();
        r.size = tree->at("size").get<std::uint64_t>();
        r.seen = tree->at("seen").get<std::int64_t>();
        r.here = tree->at("here").get<bool>();
        if (!is_revision_id(r.ancestry.revision)) return std::nullopt;
        return r;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::uint64_t size_of(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? static_cast<std::uint64_t>(-1) : size;
}

Status remove_quietly(const fs::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
    return fail(errno_text(errno));
}

// Names the password a profile's files are stored under (a digest of the
// hash in config.json; it changes with every password set), or none.
Result<std::string> password_mark(const AppConfig& config, std::string_view user) {
    auto user_config = read_user_config(config, user);
    if (!user_config) return user_config.take_error();
    if (!user_config->password_hash) return std::string("none");
    return digest_hex({"kept under", *user_config->password_hash}, kRevisionDigits);
}

}  // namespace

std::string revision_of_stored(std::string_view stored) {
    return digest_hex({"stored version", stored}, kRevisionDigits);
}

std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Result<KeptVersions> KeptVersions::open(const AppConfig& config, std::string_view user,
                                        std::string_view file_name) {
    if (auto s = follow_profile_password(config, user); !s) return s.take_error();
    auto profile = profile_state_folder(config, user);
    if (!profile) return profile.take_error();
    const fs::path dir = *profile / fs::path(file_name).stem();
    if (auto s = create_private_dirs(dir); !s) return s.take_error();
    return KeptVersions(dir);
}

std::optional<KeptVersions::Head> KeptVersions::head() const {
    auto text = read_text_file(dir_ / kHeadName);
    if (!text) return std::nullopt;
    auto tree = parse_json(*text);
    if (!tree || !tree->is_object()) return std::nullopt;
    const auto stamp = tree->find("stamp");
    const auto revision = tree->find("revision");
    if (stamp == tree->end() || revision == tree->end() || !stamp->is_string() ||
        !revision->is_string() || !is_revision_id(revision->get<std::string>()))
        return std::nullopt;
    return Head{stamp->get<std::string>(), revision->get<std::string>()};
}

Status KeptVersions::set_head(const Head& head) const {
    if (auto current = this->head();
        current && current->stamp == head.stamp && current->revision == head.revision)
        return {};
    return write_file_unsynced(
        dir_ / kHeadName,
        nlohmann::json{{"stamp", head.stamp}, {"revision", head.revision}}.dump());
}

bool KeptVersions::has(std::string_view revision) const {
    if (!is_revision_id(revision)) return false;
    const auto record = read_record(with_suffix(dir_, revision, kAncestrySuffix));
    return record && record->ancestry.revision == revision &&
           size_of(with_suffix(dir_, revision, kStoredSuffix)) == record->size;
}

std::optional<Ancestry> KeptVersions::ancestry(std::string_view revision) const {
    if (!has(revision)) return std::nullopt;
    return read_record(with_suffix(dir_, revision, kAncestrySuffix))->ancestry;
}

std::optional<std::string> KeptVersions::stored(std::string_view revision) const {
    if (!has(revision)) return std::nullopt;
    auto text = read_text_file(with_suffix(dir_, revision, kStoredSuffix));
    if (!text) return std::nullopt;
    return std::move(*text);
}

Status KeptVersions::keep(const Ancestry& ancestry, std::string_view stored, bool here,
                          std::int64_t now) const {
    if (!is_revision_id(ancestry.revision)) return fail("Not a revision id");
    if (has(ancestry.revision)) return {};
    // The bytes first, then the record that vouches for them: a version whose
    // record is missing or names another size is not taken as kept.
    if (auto s = write_file_unsynced(with_suffix(dir_, ancestry.revision, kStoredSuffix), stored);
        !s)
        return s;
    nlohmann::json record = ancestry_json(ancestry);
    record["size"] = stored.size();
    record["seen"] = now;
    record["here"] = here;
    return write_file_unsynced(with_suffix(dir_, ancestry.revision, kAncestrySuffix),
                               record.dump());
}

std::vector<KeptVersion> KeptVersions::list() const {
    std::vector<KeptVersion> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(kAncestrySuffix)) continue;
        const std::string revision = name.substr(0, name.size() - kAncestrySuffix.size());
        const auto record = read_record(entry.path());
        if (!record || record->ancestry.revision != revision) continue;
        out.push_back({revision, record->seen, record->here});
    }
    std::sort(out.begin(), out.end(), [](const KeptVersion& a, const KeptVersion& b) {
        return a.seen != b.seen ? a.seen > b.seen : a.revision > b.revision;
    });
    return out;
}

void KeptVersions::prune(std::int64_t now) const {
    const auto versions = list();
    std::set<std::string> stay;
    std::set<std::int64_t> days;
    std::size_t shared = 0;
    if (const auto current = head()) stay.insert(current->revision);
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const KeptVersion& v = versions[i];
        const std::int64_t day = v.seen / kDay;
        if (i < kKeepNewest) stay.insert(v.revision);
        if (v.seen >= now - kKeepDays * kDay && days.insert(day).second) stay.insert(v.revision);
        if (!v.here && shared < kKeepShared) {
            ++shared;
            stay.insert(v.revision);
            if (const auto a = ancestry(v.revision))
                stay.insert(a->parents.begin(), a->parents.end());
        }
    }
    for (const KeptVersion& v : versions) {
        if (stay.contains(v.revision)) continue;
        // The record goes first: without it the bytes no longer count as kept.
        (void)remove_quietly(with_suffix(dir_, v.revision, kAncestrySuffix));
        (void)remove_quietly(with_suffix(dir_, v.revision, kStoredSuffix));
    }
    // Bytes whose record never got written (a crash between the two).
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(kStoredSuffix)) continue;
        const std::string revision = name.substr(0, name.size() - kStoredSuffix.size());
        if (!fs::exists(with_suffix(dir_, revision, kAncestrySuffix), ec))
            (void)remove_quietly(entry.path());
    }
}

Result<fs::path> move_merged_copy(const AppConfig& config, std::string_view user,
                                  const fs::path& copy, std::int64_t now,
                                  const std::optional<std::string_view>& stored_as) {
    if (auto s = follow_profile_password(config, user); !s) return s.take_error();
    auto profile = profile_state_folder(config, user);
    if (!profile) return profile.take_error();
    const fs::path dir = *profile / kCopiesFolder;
    if (auto s = create_private_dirs(dir); !s) return s.take_error();
    // Copies older than kCopyDays go; their names start with the time they came.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        char* end = nullptr;
        const long long came = std::strtoll(name.c_str(), &end, 10);
        if (end != name.c_str() && *end == '-' && came < now - kCopyDays * kDay)
            (void)remove_quietly(entry.path());
    }
    const fs::path target = dir / (std::to_string(now) + "-" + copy.filename().string());
    if (!stored_as) {
        if (::rename(copy.c_str(), target.c_str()) == 0) return target;
        if (errno != EXDEV) return fail(errno_text(errno));
    }
    // Other bytes, or another file system: written first, so the copy is
    // never only half kept.
    std::optional<std::string> bytes;
    if (!stored_as) {
        auto read = read_text_file(copy);
        if (!read) return read.take_error();
        bytes = std::move(*read);
    }
    if (auto s = write_file_atomic(target, stored_as ? *stored_as : *bytes, 0600); !s)
        return s.take_error();
    if (auto s = remove_quietly(copy); !s) return s.take_error();
    return target;
}

bool kept_under_profile_password(const AppConfig& config, std::string_view user) {
    auto profile = profile_state_folder(config, user);
    std::error_code ec;
    if (!profile || !fs::exists(*profile, ec)) return true;
    auto mark = password_mark(config, user);
    auto noted = read_text_file(*profile / kPasswordMarkName);
    // A config.json that cannot be read tells nothing: the next look decides.
    return !mark || (noted && *noted == *mark);
}

Status follow_profile_password(const AppConfig& config, std::string_view user) {
    auto profile = profile_state_folder(config, user);
    if (!profile) return profile.take_error();
    auto mark = password_mark(config, user);
    if (!mark) return mark.take_error();
    const fs::path noted_at = *profile / kPasswordMarkName;
    if (auto noted = read_text_file(noted_at); noted && *noted == *mark) return {};
    // Kept under another password, in the clear, or under one not noted
    // (kept before the note was): none of it may stay.
    std::error_code ec;
    if (fs::exists(*profile, ec)) {
        log::info("The password of user " + std::string(user) +
                  " is not the one this computer kept its versions under; they are dropped");
        if (auto s = forget_kept_versions(config, user); !s) return s;
    }
    if (auto s = create_private_dirs(*profile); !s) return s;
    return write_file_unsynced(noted_at, *mark);
}

Status forget_kept_versions(const AppConfig& config, std::string_view user) {
    auto profile = profile_state_folder(config, user);
    if (!profile) return profile.take_error();
    std::error_code ec;
    fs::remove_all(*profile, ec);
    if (ec) return fail(ec.message());
    return {};
}

Status rename_kept_versions(const AppConfig& config, std::string_view old_name,
                            std::string_view new_name) {
    auto from = profile_state_folder(config, old_name);
    if (!from) return from.take_error();
    auto to = profile_state_folder(config, new_name);
    if (!to) return to.take_error();
    std::error_code ec;
    if (!fs::exists(*from, ec)) return {};
    fs::remove_all(*to, ec);
    fs::rename(*from, *to, ec);
    if (ec) return fail(ec.message());
    return {};
}

}  // namespace saldovyn
