/*
 * Works out where this computer keeps its own state, as nested paths: the program's state folder,
 * in it a folder for the data folder, in that one for the profile. Each function builds on the one
 * before and hands its error on.
 */
#include "storage/computer_folder.h"

#include <cstdlib>
#include <system_error>

#include "base/file_io.h"
#include "crypto/digest.h"
#include "migrations/envelope.h"
#include "profiles/profiles.h"

namespace saldovyn {

namespace fs = std::filesystem;

Result<fs::path> state_folder() {
    // An empty value fails this test too, as its first character is the terminating null.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return fs::path(state) / "saldovyn";
    auto home = home_dir();
    if (!home) return home.take_error();
    return *home / ".local" / "state" / "saldovyn";
}

Result<fs::path> computer_folder(const AppConfig& config, bool create) {
    auto state = state_folder();
    if (!state) return state.take_error();
    auto data = config.expanded_data_dir();
    if (!data) return data.take_error();
    // The same folder reached through a link is the same data folder.
    std::error_code ec;
    fs::path where = fs::weakly_canonical(fs::absolute(*data, ec), ec);
    // Without a resolved path the name rests on the path's text alone, so a link then leads to a
    // different folder.
    if (ec) where = fs::absolute(*data, ec).lexically_normal();
    fs::path folder = *state / digest_hex({"data folder", where.native()}, kRevisionDigits);
    if (create) {
        if (auto s = create_private_dirs(folder); !s) return s.take_error();
    }
    return folder;
}

Result<fs::path> profile_state_folder(const AppConfig& config, std::string_view user) {
    // Called without `create`, so the returned path may not exist yet.
    auto folder = computer_folder(config);
    if (!folder) return folder.take_error();
    // The profile name passes the same check as the profile folder's.
    auto profile = get_user_dir(config, user);
    if (!profile) return profile.take_error();
    return *folder / profile->filename();
}

}  // namespace saldovyn
