#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace saldovyn {

// One file of a profile folder and the text it is to hold.
struct StagedFile {
    std::string name;  // balances.json, transactions.json or config.json
    std::string text;
};

// Replaces the files of one profile folder as one unit, also across a crash:
// every new text is staged beside its file (fsynced) and the old file kept as
// a hard link, then one durable commit mark is written, the staged files are
// renamed into place in the given order and the mark is removed. A failure
// before the mark leaves the folder as it was; a failure after it rolls back
// to the old files. Staged texts are wiped before returning.
Status replace_profile_files(const std::filesystem::path& dir, std::vector<StagedFile>& files);

// Finishes what a crash interrupted in a profile folder: with a commit mark the
// staged files are rolled forward (or a started roll-back is completed), without
// one any staged leftovers are deleted. A missing folder is fine.
Status recover_profile_dir(const std::filesystem::path& dir);

}  // namespace saldovyn
