#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.h"

namespace saldovyn::test {

// A fresh temporary folder installed as $HOME for the life of the object, with
// $XDG_STATE_HOME (the kept versions of data files) inside it; the previous
// values come back and the folder is removed afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The default configuration, whose data directory is ~/.kronvik of this home.
    AppConfig config() const { return AppConfig{}; }
    // ~/.kronvik of this home.
    std::filesystem::path data_dir() const { return path_ / ".kronvik"; }
    // $XDG_STATE_HOME of this home.
    std::filesystem::path state_dir() const { return path_ / ".local" / "state"; }

private:
    std::filesystem::path path_;
    std::optional<std::string> old_home_;
    std::optional<std::string> old_state_;
};

// The names in a profile folder, sorted.
std::vector<std::string> profile_files(const std::filesystem::path& dir);

// Reads a whole file as bytes (empty when it cannot be read).
std::string slurp(const std::filesystem::path& path);
// Writes bytes to a file, creating its parent folders.
void spit(const std::filesystem::path& path, const std::string& bytes);

}  // namespace saldovyn::test
