/*
 * Replaces a file's content so that its path leads to either the old text or the whole new one,
 * open to its owner only. The text goes to a temporary file beside the target, is flushed and
 * renamed over it, and then the directory is flushed. A separate lookup tells a missing file from
 * one that cannot be examined.
 */
#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "storage/data_files.h"
#include "storage/file_io.h"

namespace saldovyn {

namespace {

std::string temp_name_suffix() {
    unsigned long long r = 0;
    // When no random bytes can be had, the process id in the high half and a counter in the low
    // half tell names apart.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) {
        static unsigned long long counter = 0;
        r = (static_cast<unsigned long long>(::getpid()) << 32) ^ ++counter;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, ".%016llx.tmp", r);
    return buf;
}

bool write_all(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Status sync_directory(const std::filesystem::path& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail(errno_text(errno));
    const int rc = ::fsync(dfd);
    const int err = errno;
    ::close(dfd);
    if (rc != 0) return fail(errno_text(err));
    return {};
}

Status write_private_file(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path tmp = path;
    tmp += temp_name_suffix();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail(errno_text(errno));
    auto abandon = [&](int err) {
        ::unlink(tmp.c_str());
        return fail(errno_text(err));
    };
    // The umask may have taken bits away, never added any: set exactly 0600.
    if (::fchmod(fd, 0600) != 0 || !write_all(fd, text) || ::fsync(fd) != 0) {
        // Saved before close, which may change errno.
        const int err = errno;
        ::close(fd);
        return abandon(err);
    }
    if (::close(fd) != 0) return abandon(errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon(errno);
    // Makes the rename itself last through a crash. If this fails, the caller gets an error
    // although the new content is already in place.
    return sync_directory(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
}

}  // namespace saldovyn

namespace saldovyn {

Result<bool> file_exists(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return true;
    // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return fail(errno_text(errno));
}

}  // namespace saldovyn
