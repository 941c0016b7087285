#pragma once

// Two computers that share one data folder through a sync engine, in one
// process: folders A and B, each a data folder of its own (so each computer
// also keeps its own versions in the state folder, which is per data
// folder), and a copier that behaves as the engine does.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.h"

namespace saldovyn::test {

enum class Engine { Syncthing, Nextcloud, Dropbox };

class SyncSimulator {
public:
    // The folders go below `root`.
    SyncSimulator(const std::filesystem::path& root, Engine engine);

    // Computer A or B: its configuration and its data folder.
    AppConfig computer(char which) const;
    std::filesystem::path folder(char which) const;
    std::filesystem::path profile(char which, const std::string& user) const {
        return folder(which) / "users" / user;
    }

    // The computers meet. A file that changed on one side since they last
    // met is copied to the other (written to the engine's temporary file and
    // renamed over it, with its modification time). A file that changed on
    // both sides keeps the newer version on both; the older one is saved
    // under the engine's conflict name, on both computers (Syncthing,
    // Dropbox) or only on the computer whose change lost (Nextcloud).
    // Returns the conflict copies made, as paths below the data folder.
    std::vector<std::string> sync();

    // The conflict name the engine gives a file's older version.
    std::string conflictName(const std::string& file, char loser) const;

private:
    std::filesystem::path root_;
    Engine engine_;
    // What both sides held when they last met, by path below the data folder.
    std::map<std::string, std::string> met_;
};

}  // namespace saldovyn::test
