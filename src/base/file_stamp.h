#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/result.h"

namespace saldovyn {

// What tells one version of a file from another without reading it: the
// file's identity (device and inode), its size, and its modification and
// status-change times to the nanosecond. Every write through
// write_file_atomic puts a new inode in place, and the change time is one
// that no program can set back, so two versions with the same stamp are taken
// to hold the same bytes.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;

    bool operator==(const FileStamp&) const = default;
    // The stamp as an opaque text for callers outside the backend: equal
    // texts, equal stamps. A missing file is "absent".
    std::string text() const;
};

// True when both stamps are of one file, unchanged, wherever it stands now:
// the change time is left out, since moving a file sets it anew.
bool same_placed_file(const FileStamp& a, const FileStamp& b);

// The stamp of the file at `path` (following links); a missing file gives a
// stamp with `exists` false. Other failures carry the system's text.
Result<FileStamp> file_stamp(const std::filesystem::path& path);

// File times move in steps of the kernel's clock tick, so a file written
// twice within one tick could, if the second write reused the first one's
// inode number, come back with an equal stamp. Called after a file is
// replaced with the stamp it had before: when the new modification time is not
// later than the old one, sets it one nanosecond past it. Returns the new stamp.
Result<FileStamp> stamp_after_replacing(const std::filesystem::path& path, const FileStamp& before);

}  // namespace saldovyn
