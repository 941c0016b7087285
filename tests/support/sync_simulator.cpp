/*
 * Plays a sync engine between two folders by comparing three states: what A holds, what B holds
 * and what was recorded at the last meeting. sync() takes both snapshots first, settles each path
 * by itself, then records the new common state in met_, which is all that one call passes to the
 * next. Modification times decide between two changes, so received files carry the sender's time.
 */
#include "support/sync_simulator.h"

#include <sys/stat.h>

#include <set>

#include "support/temp_home.h"

namespace saldovyn::test {

namespace fs = std::filesystem;

namespace {

// The files an engine carries: everything below users/ except temporary
// files and the network lock file.
std::map<std::string, std::string> files_below(const fs::path& data) {
    std::map<std::string, std::string> out;
    const fs::path users = data / "users";
    std::error_code ec;
    if (!fs::exists(users, ec)) return out;
    // Paths are kept relative to the data folder, so the same file has the same key on both
    // computers.
    for (const auto& entry : fs::recursive_directory_iterator(users)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp") || name == "profile.lock") continue;
        out.emplace(fs::relative(entry.path(), data).string(), slurp(entry.path()));
    }
    return out;
}

// As an engine writes a file it received: a temporary file beside it, then
// a rename; the modification time comes along.
void receive(const fs::path& target, const std::string& bytes, fs::file_time_type modified,
             Engine engine) {
    fs::create_directories(target.parent_path());
    const std::string name = target.filename().string();
    // Either name ends in .tmp, which files_below skips, so a leftover would not be synced.
    const fs::path temp =
        target.parent_path() /
        (engine == Engine::Syncthing ? ".syncthing." + name + ".tmp" : "~sync~" + name + ".tmp");
    spit(temp, bytes);
    ::chmod(temp.c_str(), 0600);
    // The time is set before the rename, so the target never shows the time of copying, which a
    // later conflict would compare.
    fs::last_write_time(temp, modified);
    fs::rename(temp, target);
}

}  // namespace

SyncSimulator::SyncSimulator(const fs::path& root, Engine engine) : root_(root), engine_(engine) {
    fs::create_directories(folder('A') / "users");
    fs::create_directories(folder('B') / "users");
}

// Any letter other than A means computer B.
fs::path SyncSimulator::folder(char which) const {
    return root_ / (which == 'A' ? "A" : "B") / "Synkat" / "Saldovyn";
}

AppConfig SyncSimulator::computer(char which) const {
    AppConfig config;
    config.paths.data_directory = folder(which).string();
    return config;
}

// The file's extension is dropped and .json is put at the end. The stamps are fixed, so names are
// predictable, but a second conflict on the same file with the same loser yields the same name and
// replaces the earlier copy.
std::string SyncSimulator::conflictName(const std::string& file, char loser) const {
    const fs::path path(file);
    const std::string stem = (path.parent_path() / path.stem()).string();
    switch (engine_) {
        case Engine::Syncthing:
            return stem + ".sync-conflict-20261215-142233-" +
                   std::string(7, loser == 'A' ? 'A' : 'B') + ".json";
        case Engine::Nextcloud:
            return stem + " (conflicted copy " + (loser == 'A' ? "Anna" : "Bertil") +
                   " 2026-12-15 142233).json";
        case Engine::Dropbox:
            break;
    }
    return stem + " (" + (loser == 'A' ? "Anna" : "Bertil") + "'s conflicted copy 2026-12-15).json";
}

std::vector<std::string> SyncSimulator::sync() {
    const auto a = files_below(folder('A'));
    const auto b = files_below(folder('B'));
    std::set<std::string> paths;
    for (const std::map<std::string, std::string>* side :
         {&a, &b, static_cast<const std::map<std::string, std::string>*>(&met_)})
        for (const auto& [path, bytes] : *side) paths.insert(path);
    // An absent file reads as no value, which differs from an empty file.
    auto at = [](const std::map<std::string, std::string>& side, const std::string& path) {
        const auto it = side.find(path);
        return it == side.end() ? std::optional<std::string>() : it->second;
    };
    auto modified = [&](char which, const std::string& path) {
        return fs::last_write_time(folder(which) / path);
    };
    std::vector<std::string> copies;
    for (const auto& path : paths) {
        const auto mine = at(a, path), theirs = at(b, path), before = at(met_, path);
        if (mine == theirs) continue;
        // The sides differ here, so at least one of them changed. With "1" recorded, "2" on A and
        // "1" on B, only A changed and its version goes to B.
        const bool a_changed = mine != before, b_changed = theirs != before;
        char from = a_changed ? 'A' : 'B';
        if (a_changed && b_changed) {
            // A deletion loses to a change; of two changes the older loses
            // (a tie goes to B, as a device id would decide it).
            if (!mine) {
                // A has no file, so B must have one: equal sides were skipped above.
                from = 'B';
            } else if (theirs && modified('A', path) <= modified('B', path)) {
                from = 'B';
            }
            const char loser = from == 'A' ? 'B' : 'A';
            // When the loser's change was a deletion there are no bytes to save, and no copy is
            // made.
            if (const auto& lost = loser == 'A' ? mine : theirs) {
                const std::string name = conflictName(path, loser);
                // The loser's time has to be read now, before the winner's version replaces its
                // file below.
                const auto when = modified(loser, path);
                for (const char where : {'A', 'B'}) {
                    if (engine_ == Engine::Nextcloud && where != loser) continue;
                    receive(folder(where) / name, *lost, when, engine_);
                }
                copies.push_back(name);
            }
        }
        const auto& winner = from == 'A' ? mine : theirs;
        const char to = from == 'A' ? 'B' : 'A';
        if (winner) {
            receive(folder(to) / path, *winner, modified(from, path), engine_);
        } else {
            fs::remove(folder(to) / path);
        }
    }
    // Both sides now agree apart from Nextcloud's conflict copies, so reading A is enough.
    met_ = files_below(folder('A'));
    // A copy that stays on one computer only was never met on the other.
    if (engine_ == Engine::Nextcloud) {
        // If a copy kept on A stayed recorded, the next sync() would take its absence on B for a
        // deletion and remove it from A. Forgotten, it counts as a new file and is copied over.
        for (const auto& name : copies) met_.erase(name);
    }
    return copies;
}

}  // namespace saldovyn::test
