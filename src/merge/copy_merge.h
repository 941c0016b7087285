#pragma once

// Merging a conflict copy that a sync engine left in a profile folder into
// the data file it is a copy of. The copy is the other computer's version,
// the file this computer's; the merge starts from the version both had last,
// found through the ancestry both name (migrations/envelope.h) among the
// versions this computer kept (storage/kept_versions.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/app_config.h"
#include "merge/three_way.h"
#include "storage/conflict_copies.h"

namespace saldovyn {

// Where the merge started from.
enum class MergeBase {
    Shared,     // a version both sides descend from
    Nearest,    // a copy that names no shared version: the kept version nearest to it
    None,       // nothing kept: the union, every difference a conflict
    Contained,  // this computer's version already holds the copy: nothing to merge
};

struct CopyMergeRequest {
    std::string copy_name;  // the copy's file name in the profile folder
    std::optional<std::string> password;
    // The copy's password, when the other computer wrote it under another one.
    std::optional<std::string> copy_password;
    // None: write only a merge without conflicts, otherwise report them.
    // Given: write, each conflict as chosen. A conflict without a choice
    // (one the asker never saw) fails with ErrorCode::DocumentChanged.
    std::optional<MergeChoices> choices;
    // Merge only into this version of the data file, and only this version
    // of the copy (ErrorCode::DocumentChanged otherwise).
    std::optional<std::string> expected_stamp;
    std::optional<std::string> expected_copy_stamp;
};

struct CopyMergeOutcome {
    ConflictCopy copy;
    MergeBase base = MergeBase::None;
    std::vector<MergeConflict> conflicts;
    std::vector<KeptChange> kept;
    bool written = false;    // the data file holds the merge
    bool removed = false;    // the copy left the profile folder for the state folder
    std::string stamp;       // the data file's stamp afterwards
    std::string copy_stamp;  // the copy's stamp when it was read
};

// Reads the copy and the data file under the profile lock, merges them and,
// as the request says, writes the merge, keeps the copy's version and moves
// the copy out of the profile folder. A copy that cannot be read fails with
// ErrorCode::CopyOtherPassword, CopyDamaged or CopyNotADocument and stays
// where it is; so does a copy of config.json, which is never merged.
Result<CopyMergeOutcome> merge_conflict_copy(const AppConfig& config, std::string_view user,
                                             const CopyMergeRequest& request);

std::string_view merge_base_name(MergeBase base);

}  // namespace saldovyn
