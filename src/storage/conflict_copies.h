#pragma once

// The copies that sync engines leave beside a file that two computers changed
// while apart. Each engine names them its own way; other engines are known by
// the general form: a sibling whose name starts with the file's stem, holds
// "conflict" in any case and ends in ".json".

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/app_config.h"

namespace saldovyn {

enum class SyncEngine { Syncthing, Nextcloud, Dropbox, Other };

struct ConflictCopy {
    std::string name;  // the copy's file name in the profile folder
    std::string_view
        file;  // the file it is a copy of: balances.json, transactions.json or config.json
    SyncEngine engine;

    bool operator==(const ConflictCopy&) const = default;
};

// The copy a file name in a profile folder stands for, or none: the files
// themselves, temporary files of an engine or of this program, and names of
// other files are none. Copies of config.json are found too, to be reported;
// they are never merged.
std::optional<ConflictCopy> conflict_copy_of(std::string_view name);

// The conflict copies in the profile folder, by name. Only regular files
// count: a link is never followed out of the folder.
Result<std::vector<ConflictCopy>> list_conflict_copies(const AppConfig& config,
                                                       std::string_view user);

std::string_view engine_name(SyncEngine engine);

// True for the name of a file that a write in progress uses and that comes
// and goes with every write: this program's own `<name>.<hex>.tmp`,
// Syncthing's `.syncthing.<name>.tmp`, Dropbox's and Nextcloud's hidden and
// `.part` files. Only what they turn into counts.
bool is_temporary_name(std::string_view name);

// The name this program gives a version of a data file (`file`) that its own
// write replaced after another program had put it there: the general form,
// "<stem>.conflict-<YYYYMMDD>-<HHMMSS>-<tag>.json" in local time, so that it
// is merged as any engine's copy is. `tag` tells two such copies apart.
std::string own_conflict_copy_name(std::string_view file, std::time_t when, std::string_view tag);

}  // namespace saldovyn
