/*
 * Swaps a set of profile files for new ones as a unit, using a commit mark in the folder as the
 * record of what was decided. replace_profile_files stages new texts as .pending and old files as
 * .previous, writes the mark, renames, syncs, removes the mark and deletes the leftovers. After a
 * crash recover_profile_dir reads the folder: no mark means the staged files are discarded, a mark
 * names the direction in which to finish. The caller of replace_profile_files must hold the
 * profile exclusively, while recover_profile_dir takes the lock itself.
 */
#include "profiles/profile_commit.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "base/file_io.h"
#include "crypto/secure_wipe.h"
#include "profiles/commit_faults.h"
#include "profiles/profile_files.h"
#include "profiles/profile_lock.h"

namespace saldovyn {

namespace {

constexpr std::string_view kMarkName = "profile-change.commit";
constexpr std::string_view kPendingSuffix = ".pending";
constexpr std::string_view kPreviousSuffix = ".previous";
constexpr std::array<std::string_view, 3> kKnownFiles = {kFinanceFileName, kTransactionFileName,
                                                         kUserConfigFileName};

// Only tests install a plan (through commit_faults.h); without one this is None.
commit_testing::FaultPlan& installed_plan() {
    static commit_testing::FaultPlan plan;
    return plan;
}

commit_testing::Fault at_step(std::string_view step) { return commit_testing::fault_at(step); }

struct Entry {
    std::string name;
    // Whether the file was there before the change: undoing restores it when true and deletes the
    // newly installed one when false.
    bool existed = false;
};

enum class Direction { Forward, Back };

// For example balances.json is staged as balances.json.pending. It lies in the same folder, so the
// later rename stays within one file system and replaces the target in one step.
std::filesystem::path pending_path(const std::filesystem::path& dir, std::string_view name) {
    return dir / (std::string(name) + std::string(kPendingSuffix));
}
std::filesystem::path previous_path(const std::filesystem::path& dir, std::string_view name) {
    return dir / (std::string(name) + std::string(kPreviousSuffix));
}

bool present(const std::filesystem::path& p) {
    // lstat looks at the name itself, so a symbolic link counts as present even when its target is
    // missing.
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

Status remove_if_present(const std::filesystem::path& p) {
    // A file already gone counts as removed, which lets an interrupted recovery be run again from
    // the start.
    if (::unlink(p.c_str()) == 0 || errno == ENOENT) return {};
    return fail(errno_text(errno));
}

Status rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return fail(errno_text(errno));
    return {};
}

// Replacing an existing balances.json and adding a first transactions.json gives the lines
// "forward", "balances.json 1" and "transactions.json 0", each ended by a newline. parse_mark
// reads this back, so the two must change together.
std::string mark_text(Direction direction, const std::vector<Entry>& entries) {
    std::string text = direction == Direction::Forward ? "forward\n" : "back\n";
    for (const auto& e : entries) text += e.name + (e.existed ? " 1\n" : " 0\n");
    return text;
}

bool known_file(std::string_view name) {
    for (const auto known : kKnownFiles)
        if (name == known) return true;
    return false;
}

Result<std::pair<Direction, std::vector<Entry>>> parse_mark(std::string_view text) {
    const Error damaged = fail("Damaged commit record in profile folder");
    const auto first_nl = text.find('\n');
    if (first_nl == std::string_view::npos) return damaged;
    const auto head = text.substr(0, first_nl);
    Direction direction;
    if (head == "forward") {
        direction = Direction::Forward;
    } else if (head == "back") {
        direction = Direction::Back;
    } else {
        return damaged;
    }
    std::vector<Entry> entries;
    std::string_view rest = text.substr(first_nl + 1);
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        // A last line without its newline is taken as cut off, and the whole mark is refused.
        if (nl == std::string_view::npos) return damaged;
        const auto line = rest.substr(0, nl);
        rest = rest.substr(nl + 1);
        // Three characters are the least possible: a name, a space and a flag. "config.json 1" has
        // 13, so the space is at index 11 and the name is the first 11 characters.
        if (line.size() < 3 || line[line.size() - 2] != ' ') return damaged;
        const auto name = line.substr(0, line.size() - 2);
        const char flag = line.back();
        // The names come from disk: only our own three files may ever be touched.
        if (!known_file(name) || (flag != '0' && flag != '1')) return damaged;
        entries.push_back({std::string(name), flag == '1'});
    }
    return std::pair{direction, std::move(entries)};
}

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// "<file>.<16 hex digits>.tmp": what the atomic writer leaves when it dies
// before its rename, for any file the profile folder holds.
bool is_temp_leftover(std::string_view name) {
    // The tail is a dot, 16 digits and ".tmp", 21 characters. "config.json.0123456789abcdef.tmp"
    // has 32, which puts the dot at index 11 and leaves "config.json" as the base.
    constexpr std::size_t kTail = 1 + 16 + 4;
    if (name.size() <= kTail || !ends_with(name, ".tmp") || name[name.size() - kTail] != '.')
        return false;
    for (const char c : name.substr(name.size() - kTail + 1, 16)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    std::string_view base = name.substr(0, name.size() - kTail);
    if (base == kMarkName) return true;
    // Staged files and kept old ones go through the same writer, so the base may carry one of
    // these suffixes: "config.json.pending" is reduced to "config.json" before the check.
    if (ends_with(base, kPendingSuffix)) {
        base.remove_suffix(kPendingSuffix.size());
    } else if (ends_with(base, kPreviousSuffix)) {
        base.remove_suffix(kPreviousSuffix.size());
    }
    return known_file(base);
}

bool is_staged(std::string_view name) {
    for (const auto known : kKnownFiles) {
        const std::string file(known);
        if (name == file + std::string(kPendingSuffix) || name == file + std::string(kPreviousSuffix))
            return true;
    }
    return false;
}

// The names in the folder that only a crash leaves behind. A folder that cannot
// be listed has none we could act on.
std::vector<std::string> leftovers(const std::filesystem::path& dir) {
    // Names are copied out first, as readdir may reuse its entry, and callers delete only after
    // the listing is closed.
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return names;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name == kMarkName || is_staged(name) || is_temp_leftover(name)) names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

// Deletes staged and kept-old files, and the temporary files of writes that
// never finished, when no commit mark says they matter. Runs only with the
// profile locked exclusively, so no other writer's temporary file is in flight.
Status discard_staged(const std::filesystem::path& dir) {
    for (const auto& name : leftovers(dir)) {
        // The mark is removed only by the steps that finish a change, at their own point in the
        // order.
        if (name == kMarkName) continue;
        if (auto s = remove_if_present(dir / name); !s.ok()) return s;
    }
    return {};
}

Status finish_forward(const std::filesystem::path& dir, const std::vector<Entry>& entries) {
    for (const auto& e : entries) {
        const auto pending = pending_path(dir, e.name);
        // A missing staged file means that its rename was already done, so repeating this after
        // another crash picks up where it stopped.
        if (present(pending)) {
            if (auto s = rename_file(pending, dir / e.name); !s.ok()) return s;
        }
    }
    // The renames must be durable before the mark goes. If its removal reached the disk first, a
    // crash could leave old and new files mixed with nothing to tell recovery about it.
    if (auto s = sync_directory(dir); !s.ok()) return s;
    if (auto s = remove_if_present(dir / kMarkName); !s.ok()) return s;
    (void)sync_directory(dir);
    // The .previous files go only after the mark, together with the other leftovers.
    return discard_staged(dir);
}

Status finish_back(const std::filesystem::path& dir, const std::vector<Entry>& entries) {
    for (const auto& e : entries) {
        const auto target = dir / e.name;
        const auto previous = previous_path(dir, e.name);
        if (e.existed) {
            // When the file was never replaced, both names are links to the same
            // old file and the rename does nothing: the unlink below tidies up.
            if (present(previous)) {
                // On a repeated run the kept file may already be back in place; then its name is
                // gone and the target is left alone.
                if (auto s = rename_file(previous, target); !s.ok()) return s;
            }
        } else if (auto s = remove_if_present(target); !s.ok()) {
            return s;
        }
        if (auto s = remove_if_present(previous); !s.ok()) return s;
        if (auto s = remove_if_present(pending_path(dir, e.name)); !s.ok()) return s;
    }
    // As in finish_forward, the restored names are synced before the mark that would repeat the
    // work is removed.
    if (auto s = sync_directory(dir); !s.ok()) return s;
    if (auto s = remove_if_present(dir / kMarkName); !s.ok()) return s;
    (void)sync_directory(dir);
    return {};
}

// Keeps the old file reachable under a second name until the change is final.
Status keep_previous(const std::filesystem::path& dir, std::string_view name) {
    const auto target = dir / name;
    const auto previous = previous_path(dir, name);
    // Both names now share one file, so renaming the new text over the target leaves the old
    // content reachable as .previous without copying it.
    if (::link(target.c_str(), previous.c_str()) == 0) return {};
    // Where no hard link can be made, a copy serves instead. Its text is wiped from memory whether
    // or not the write succeeds.
    auto old = read_text_file(target);
    if (!old.ok()) return old.take_error();
    auto s = write_private_file(previous, *old);
    wipe(*old);
    return s;
}

Status simulated(commit_testing::Fault fault, std::string_view step) {
    if (fault == commit_testing::Fault::Crash)
        return fail("Simulated crash at " + std::string(step));
    return fail(errno_text(EIO));
}

// Undo after the forward mark was written. The "back" mark makes the undo
// itself survive a crash; if even that cannot be written, completing the
// change is the only consistent state left.
Status roll_back(const std::filesystem::path& dir, const std::vector<Entry>& entries,
                 const Error& cause) {
    // This takes the place of the forward mark under the same name. If finish_back then stops
    // halfway, the mark stays and the next recovery continues the undo.
    if (write_private_file(dir / kMarkName, mark_text(Direction::Back, entries)).ok()) {
        (void)finish_back(dir, entries);
        return cause;
    }
    // The caller gets success here although a step failed, because the new files are all in place.
    if (finish_forward(dir, entries).ok()) return {};
    return cause;
}

}  // namespace

Status replace_profile_files(const std::filesystem::path& dir, std::vector<StagedFile>& files) {
    struct WipeAll {
        std::vector<StagedFile>& files;
        // The reference reaches the caller's own strings, so they are wiped on every return and
        // cannot be used for a second attempt.
        ~WipeAll() {
            for (auto& f : files) wipe(f.text);
        }
    } wipe_all{files};

    // Clears what an unmarked attempt left, so that keep_previous finds its name free. A change
    // that has a mark must be finished by recover_profile_dir beforehand, since the staged files
    // deleted here are what it needs.
    if (auto s = discard_staged(dir); !s.ok()) return s;

    std::vector<Entry> entries;
    for (const auto& f : files) {
        if (!known_file(f.name)) return fail("Unknown profile file: " + f.name);
        // entries[i] describes files[i]; the staging loop below relies on the two lists having the
        // same order.
        entries.push_back({f.name, present(dir / f.name)});
    }

    // Usable only until the mark is written: up to then the real files are untouched, and deleting
    // the staged ones undoes everything.
    auto abandon = [&](Error error) -> Status {
        (void)discard_staged(dir);
        return error;
    };

    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string step = "stage:" + files[i].name;
        if (const auto fault = at_step(step); fault != commit_testing::Fault::None) {
            // A simulated crash returns without abandon or roll_back, leaving the folder as
            // recovery would find it.
            if (fault == commit_testing::Fault::Crash) return simulated(fault, step);
            return abandon(simulated(fault, step).take_error());
        }
        if (auto s = write_private_file(pending_path(dir, files[i].name), files[i].text); !s.ok())
            return abandon(s.take_error());
        if (entries[i].existed) {
            if (auto s = keep_previous(dir, files[i].name); !s.ok()) return abandon(s.take_error());
        }
    }

    if (const auto fault = at_step("mark"); fault != commit_testing::Fault::None) {
        if (fault == commit_testing::Fault::Crash) return simulated(fault, "mark");
        return abandon(simulated(fault, "mark").take_error());
    }
    // From here on the change counts as made: a crash rolls it forward.
    if (auto s = write_private_file(dir / kMarkName, mark_text(Direction::Forward, entries));
        !s.ok())
        return abandon(s.take_error());

    for (const auto& f : files) {
        const std::string step = "install:" + f.name;
        Status s;
        if (const auto fault = at_step(step); fault != commit_testing::Fault::None) {
            if (fault == commit_testing::Fault::Crash) return simulated(fault, step);
            s = simulated(fault, step);
        } else {
            s = rename_file(pending_path(dir, f.name), dir / f.name);
        }
        // If the second of three installs fails, the first file is restored from .previous or
        // deleted if it was new, and the third's staged text is dropped.
        if (!s.ok()) return roll_back(dir, entries, s.take_error());
    }

    {
        Status s;
        if (const auto fault = at_step("sync"); fault != commit_testing::Fault::None) {
            if (fault == commit_testing::Fault::Crash) return simulated(fault, "sync");
            s = simulated(fault, "sync");
        } else {
            s = sync_directory(dir);
        }
        // Without this sync the renames might not survive a power loss, so its failure undoes the
        // change like a failed install.
        if (!s.ok()) return roll_back(dir, entries, s.take_error());
    }

    // The new files are in place and durable; what follows is tidying up, and
    // whatever it leaves behind the next recovery removes.
    if (const auto fault = at_step("unmark"); fault == commit_testing::Fault::Crash) {
        return simulated(fault, "unmark");
    } else if (fault == commit_testing::Fault::None) {
        // A mark that cannot be removed does not fail the change: the next recovery finds nothing
        // left to rename and removes it then.
        if (remove_if_present(dir / kMarkName).ok()) (void)sync_directory(dir);
    }
    if (const auto fault = at_step("cleanup"); fault == commit_testing::Fault::Crash) {
        return simulated(fault, "cleanup");
    } else if (fault == commit_testing::Fault::None) {
        (void)discard_staged(dir);
    }
    return {};
}

Status recover_profile_dir(const std::filesystem::path& dir) {
    // The common case, nothing to finish, costs one listing and no lock change.
    if (leftovers(dir).empty()) return {};
    // The listing ran without the lock, so the names seen may belong to a change still under way
    // elsewhere. Once the lock is held, the mark is looked up afresh.
    auto lock = ProfileLock::acquire(dir, LockMode::Exclusive);
    if (!lock.ok()) return lock.take_error();
    const auto mark = dir / kMarkName;
    if (!present(mark)) {
        struct stat st {};
        // The folder may have vanished since it was listed; then there is nothing to tidy.
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        return discard_staged(dir);
    }
    auto text = read_text_file(mark);
    if (!text.ok()) return text.take_error();
    auto parsed = parse_mark(*text);
    // A damaged mark stops recovery with the mark and the staged files left in place, since
    // neither direction can be chosen.
    if (!parsed.ok()) return parsed.take_error();
    const auto& [direction, entries] = *parsed;
    return direction == Direction::Forward ? finish_forward(dir, entries)
                                           : finish_back(dir, entries);
}

namespace commit_testing {

// The running plan is moved out before the body installs the new one. Nested scopes must therefore
// end in reverse order to bring back the right plan.
ScopedFaults::ScopedFaults(FaultPlan plan) : previous_(std::move(installed_plan())) {
    installed_plan() = std::move(plan);
}

ScopedFaults::~ScopedFaults() { installed_plan() = std::move(previous_); }

Fault fault_at(std::string_view step) {
    const FaultPlan& plan = installed_plan();
    // Calling an empty std::function throws, so the case without a plan is answered here.
    return plan ? plan(step) : Fault::None;
}

}  // namespace commit_testing

}  // namespace saldovyn
