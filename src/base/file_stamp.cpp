/*
 * Turns what stat reports into a stamp that can be compared, and moves a replaced file's
 * modification time forward when the clock did not.
 */
#include "base/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "base/file_io.h"

namespace saldovyn {

namespace {

constexpr std::int64_t kNanos = 1'000'000'000;

std::int64_t nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * kNanos + t.tv_nsec; }

timespec from_nanoseconds(std::int64_t ns) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns / kNanos);
    t.tv_nsec = static_cast<long>(ns % kNanos);
    return t;
}

}  // namespace

std::string FileStamp::text() const {
    if (!exists) return "absent";
    // The colons keep neighbouring numbers apart: 1 and 23 give "1:23", 12 and 3 give "12:3".
    return std::to_string(device) + ":" + std::to_string(inode) + ":" + std::to_string(size) + ":" +
           std::to_string(modified_ns) + ":" + std::to_string(changed_ns);
}

bool same_placed_file(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified_ns == b.modified_ns;
}

Result<FileStamp> file_stamp(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT counts as absent; a path that runs through a regular file (ENOTDIR) is an
        // error.
        if (errno == ENOENT) return FileStamp{};
        return fail(errno_text(errno));
    }
    return FileStamp{true,
                     static_cast<std::uint64_t>(st.st_dev),
                     static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     nanoseconds(st.st_mtim),
                     nanoseconds(st.st_ctim)};
}

Result<FileStamp> stamp_after_replacing(const std::filesystem::path& path,
                                        const FileStamp& before) {
    auto now = file_stamp(path);
    // With either side missing there is nothing to tell apart, and a later time already does.
    if (!now.ok() || !before.exists || !now->exists || now->modified_ns > before.modified_ns)
        return now;
    // The access time stays as it is. An old time of 1999999999 ns becomes 2 s and 0 ns.
    const timespec times[2] = {{0, UTIME_OMIT}, from_nanoseconds(before.modified_ns + 1)};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return fail(errno_text(errno));
    // Setting the time also changes the change time, so the stamp in `now` is out of date.
    return file_stamp(path);
}

}  // namespace saldovyn
