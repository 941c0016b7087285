#pragma once

// What each computer keeps of a profile's data files outside the data folder,
// which a sync engine may share with another computer: under the user's state
// folder, $XDG_STATE_HOME (default ~/.local/state)/saldovyn/<data folder>/
// <profile>/. Merging two computers' versions of a file starts from the
// version both had last; this is where it is found. Every read and write
// through the backend keeps the version it saw, as the data folder stores it:
// encrypted for a protected profile, never in the clear.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/app_config.h"
#include "migrations/envelope.h"

namespace saldovyn {

// The revision of a stored version that names none (written before revisions
// existed, or not a current document): a digest of its stored bytes, which
// the sync engine hands to the other computer unchanged.
std::string revision_of_stored(std::string_view stored);

struct KeptVersion {
    std::string revision;
    std::int64_t seen = 0;  // seconds since 1970 when it was first kept
    bool here = false;      // written on this computer
};

// The kept versions of one data file of a profile.
class KeptVersions {
public:
    // Creates the folder (owner only) when it is missing.
    static Result<KeptVersions> open(const AppConfig& config, std::string_view user,
                                     std::string_view file_name);

    // The version this computer saw last in the data folder, with the stamp
    // (base/file_stamp.h) the file had then: while the file keeps that stamp,
    // its revision is known without reading it.
    struct Head {
        std::string stamp;
        std::string revision;
    };
    std::optional<Head> head() const;
    Status set_head(const Head& head) const;

    bool has(std::string_view revision) const;
    std::optional<Ancestry> ancestry(std::string_view revision) const;
    // The bytes as the data folder stored them.
    std::optional<std::string> stored(std::string_view revision) const;
    // Keeps a version that is not kept yet; `here` when this computer wrote it.
    Status keep(const Ancestry& ancestry, std::string_view stored, bool here,
                std::int64_t now) const;
    // Newest first.
    std::vector<KeptVersion> list() const;
    // Drops what a merge can no longer need (kept_versions.cpp says what stays).
    void prune(std::int64_t now) const;

    const std::filesystem::path& folder() const { return dir_; }

private:
    explicit KeptVersions(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::filesystem::path dir_;
};

// A conflict copy that has been merged leaves the data folder for the state
// folder's `copies`, where it stays kCopyDays days. With `stored_as` it is kept
// as those bytes (the copy under this profile's password, when it came under
// another one). Returns where it went.
inline constexpr std::int64_t kCopyDays = 30;
Result<std::filesystem::path> move_merged_copy(
    const AppConfig& config, std::string_view user, const std::filesystem::path& copy,
    std::int64_t now, const std::optional<std::string_view>& stored_as = std::nullopt);

// What this computer keeps of a profile (kept versions, merged copies) is
// stored as the data folder stores the files: under the profile's password,
// or in the clear for an open profile. A password set, changed or removed on
// another computer arrives as its config.json; from then on what was kept
// under the old one must go. `follow_profile_password` drops it when the
// profile's password is not the one it was kept under (or that is not known),
// and notes the password now in force; the caller holds the profile lock.
// `kept_under_profile_password` only asks (true when nothing is kept).
Status follow_profile_password(const AppConfig& config, std::string_view user);
bool kept_under_profile_password(const AppConfig& config, std::string_view user);

// Drops everything kept for the profile: after its password was set, changed
// or removed (versions stored under another password, or in the clear for a
// protected profile, must not stay) and when it is deleted.
Status forget_kept_versions(const AppConfig& config, std::string_view user);
// Follows a profile that was renamed.
Status rename_kept_versions(const AppConfig& config, std::string_view old_name,
                            std::string_view new_name);

// Seconds since 1970, now.
std::int64_t unix_now();

}  // namespace saldovyn
