#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_stamp.h"
#include "base/result.h"

namespace saldovyn {

// The system's description of an errno value, e.g. "No such file or directory".
std::string errno_text(int err);

// A path as the UTF-8 text shown to the user; "Could not convert path to
// string" for a path whose bytes are not UTF-8.
Result<std::string> path_text(const std::filesystem::path& path);

// Reads a whole file that must hold UTF-8 text. Errors carry the system's text,
// or "stream did not contain valid UTF-8" for other bytes. The text has spare
// capacity for the JSON reader to read it where it is (base/json_input.h).
Result<std::string> read_text_file(const std::filesystem::path& path);

// Replaces the file's contents in one step: the text goes to a temporary file in
// the same folder, is flushed to disk and renamed over the target, and the folder
// is synced, so a failed write never leaves a truncated file behind. The folder
// must exist. With `mode` the file gets exactly those permissions; without, it
// keeps those of the file it replaces (a new file gets 0644 less the umask).
// Errors carry the system's text.
Status write_file_atomic(const std::filesystem::path& path, std::string_view text,
                         std::optional<unsigned> mode = std::nullopt);

// The same replacement, owner-only, without waiting for the disk: for copies
// the program can do without (what it keeps in the state folder). A crash may
// leave such a file short or empty under its name, so its reader must check
// what it reads.
Status write_file_unsynced(const std::filesystem::path& path, std::string_view text);

// Replaces a file of a profile folder atomically (temporary file in the same
// folder, fsync, rename, fsync of the folder) and leaves it readable by its
// owner only. Any failure leaves the old file as it was and no temporary file.
Status write_private_file(const std::filesystem::path& path, std::string_view text);
// True when something is at the path (following links); false when nothing
// is; the system's error text for anything else.
Result<bool> file_exists(const std::filesystem::path& path);
// Creates the folder and any missing parents readable by the owner only (0700);
// folders that already exist keep their modes. Errors carry the system's text;
// something other than a folder in the way is "Not a directory".
Status create_private_dirs(const std::filesystem::path& dir);

// Makes renames and creations inside the folder durable.
Status sync_directory(const std::filesystem::path& dir);

// What stood at a file's place when a staged file took it.
struct ReplacedFile {
    // Its stamp as it stood there (a move sets the change time anew, so
    // compare it with same_placed_file).
    FileStamp stamp;
    // Where it is now: beside the target under a temporary name, for the
    // caller to remove or keep. Empty when the file system could not keep it.
    std::filesystem::path kept_at;
};

// A file's new content, written beside it first (owner only, flushed to
// disk) and then put in its place in one step, handing back what it
// replaced: a writer that read one version of the file learns whether it
// replaced that version or one another program put there meanwhile.
class NewFileVersion {
public:
    static Result<NewFileVersion> write(const std::filesystem::path& target, std::string_view text);
    NewFileVersion(NewFileVersion&& other) noexcept;
    NewFileVersion& operator=(NewFileVersion&&) = delete;
    NewFileVersion(const NewFileVersion&) = delete;
    NewFileVersion& operator=(const NewFileVersion&) = delete;
    // A staged file that was never put in place is removed.
    ~NewFileVersion();

    // Puts the file in place. Where the file system swaps two names in one
    // step (renameat2 with RENAME_EXCHANGE; not on every file system, and not
    // with `may_exchange` false) the replaced file comes back whole.
    // Elsewhere a second name for the file in place is made just before the
    // rename and serves as well, short of a replacement in between. None when
    // nothing stood at the target. The caller syncs the folder
    // (sync_directory) once it has dealt with what was replaced.
    Result<std::optional<ReplacedFile>> install(bool may_exchange = true);

private:
    NewFileVersion(std::filesystem::path target, std::filesystem::path temporary)
        : target_(std::move(target)), temporary_(std::move(temporary)) {}
    std::optional<ReplacedFile> linked_before_rename() const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool installed_ = false;
};

}  // namespace saldovyn
