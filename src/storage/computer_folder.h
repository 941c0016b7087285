#pragma once

// This computer's own folders, outside the data folder that a sync engine may
// share with another computer: what must stay on this computer (the single
// instance's lock and hand-over socket, the kept versions, merged copies)
// lives here.

#include <filesystem>
#include <string_view>

#include "base/result.h"
#include "config/app_config.h"

namespace saldovyn {

// $XDG_STATE_HOME/saldovyn, or ~/.local/state/saldovyn when the variable is
// unset or not an absolute path (as the XDG rules say).
Result<std::filesystem::path> state_folder();

// This computer's own folder for a data folder: in the state folder, named by
// a digest of the data folder's path, so that two data folders never mix.
// What must stay on this computer although the data folder may be shared
// (the single instance's lock, the kept versions) goes here. Created owner
// only when `create`.
Result<std::filesystem::path> computer_folder(const AppConfig& config, bool create = false);

// A profile's folder in it.
Result<std::filesystem::path> profile_state_folder(const AppConfig& config, std::string_view user);

}  // namespace saldovyn
