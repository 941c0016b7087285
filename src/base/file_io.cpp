#include "base/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/json_input.h"
#include "base/utf8.h"

namespace saldovyn {

std::string errno_text(int err) {
    // strerror is fine here: commands run on one thread.
    return std::strerror(err);
}

Result<std::string> path_text(const std::filesystem::path& path) {
    std::string text = path.native();
    if (!is_valid_utf8(text)) return fail("Could not convert path to string");
    return text;
}

Result<std::string> read_text_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno_text(errno));
    // Read straight into the text, sized by the file and with room behind it
    // for the JSON reader to read it where it is; a file that grows meanwhile
    // is read to its end all the same.
    struct stat st {};
    std::string out;
    const size_t expected =
        ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536;
    out.reserve(expected + kJsonReadRoom);
    out.resize(expected);
    size_t used = 0;
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail(errno_text(err));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    if (!is_valid_utf8(out)) return fail("stream did not contain valid UTF-8");
    return out;
}

namespace {

bool write_all(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string temp_suffix() {
    static std::mt19937_64 gen{std::random_device{}()};
    char buf[32];
    std::snprintf(buf, sizeof buf, ".%016llx.tmp", static_cast<unsigned long long>(gen()));
    return buf;
}

}  // namespace

Status create_private_dirs(const std::filesystem::path& dir) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0) {
            // The umask must not take the owner's own access away.
            if (::chmod(partial.c_str(), 0700) != 0) return fail(errno_text(errno));
            continue;
        }
        const int err = errno;
        struct stat st {};
        if (::stat(partial.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return fail(errno_text(ENOTDIR));
            continue;
        }
        return fail(errno_text(err == EEXIST ? errno : err));
    }
    return {};
}

Status sync_directory(const std::filesystem::path& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail(errno_text(errno));
    const int rc = ::fsync(dfd);
    const int err = errno;
    ::close(dfd);
    if (rc != 0) return fail(errno_text(err));
    return {};
}

namespace {

// Writes the text to a new temporary file beside `path` and returns its name.
Result<std::filesystem::path> write_beside(const std::filesystem::path& path, std::string_view text,
                                           std::optional<unsigned> mode, bool durable) {
    std::filesystem::path tmp = path;
    tmp += temp_suffix();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail(errno_text(errno));
    auto abandon = [&](int err) {
        ::unlink(tmp.c_str());
        return fail(errno_text(err));
    };
    mode_t wanted = 0;
    struct stat st {};
    if (mode) {
        wanted = static_cast<mode_t>(*mode);
    } else if (::stat(path.c_str(), &st) == 0) {
        wanted = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        wanted = 0644 & ~mask;
    }
    if (::fchmod(fd, wanted) != 0 || !write_all(fd, text) || (durable && ::fsync(fd) != 0)) {
        const int err = errno;
        ::close(fd);
        return abandon(err);
    }
    if (::close(fd) != 0) return abandon(errno);
    return tmp;
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

Status replace_file(const std::filesystem::path& path, std::string_view text,
                    std::optional<unsigned> mode, bool durable) {
    auto tmp = write_beside(path, text, mode, durable);
    if (!tmp) return tmp.take_error();
    if (::rename(tmp->c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp->c_str());
        return fail(errno_text(err));
    }
    if (!durable) return {};
    return sync_directory(folder_of(path));
}

}  // namespace

Result<NewFileVersion> NewFileVersion::write(const std::filesystem::path& target,
                                             std::string_view text) {
    auto tmp = write_beside(target, text, 0600, true);
    if (!tmp) return tmp.take_error();
    return NewFileVersion(target, std::move(*tmp));
}

NewFileVersion::NewFileVersion(NewFileVersion&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      installed_(other.installed_) {
    other.installed_ = true;  // nothing left for the moved-from one to remove
}

NewFileVersion::~NewFileVersion() {
    if (!installed_) ::unlink(temporary_.c_str());
}

std::optional<ReplacedFile> NewFileVersion::linked_before_rename() const {
    std::filesystem::path side = target_;
    side += temp_suffix();
    if (::link(target_.c_str(), side.c_str()) == 0) {
        if (auto stamp = file_stamp(side); stamp && stamp->exists)
            return ReplacedFile{*stamp, side};
        ::unlink(side.c_str());
    }
    // No second name to be had (a file system without hard links): the stamp
    // alone tells what is being replaced.
    if (auto stamp = file_stamp(target_); stamp && stamp->exists) return ReplacedFile{*stamp, {}};
    return std::nullopt;
}

Result<std::optional<ReplacedFile>> NewFileVersion::install(bool may_exchange) {
    // A swap would put a folder in the file's place where a rename refuses.
    if (struct stat st {}; ::lstat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(errno_text(EISDIR));
    // A few rounds at most: a target that appears or goes between two calls.
    for (int round = 0; may_exchange && round < 3; ++round) {
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) ==
            0) {
            installed_ = true;
            // The replaced file now stands under the temporary name.
            auto stamp = file_stamp(temporary_);
            if (!stamp) return std::optional<ReplacedFile>(ReplacedFile{{}, temporary_});
            if (!stamp->exists) return std::optional<ReplacedFile>();
            return std::optional<ReplacedFile>(ReplacedFile{*stamp, temporary_});
        }
        if (errno == EINVAL || errno == ENOSYS) break;  // not on this file system
        if (errno != ENOENT) return fail(errno_text(errno));
        // Nothing to swap with: in place unless something appeared meanwhile.
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(),
                        RENAME_NOREPLACE) == 0) {
            installed_ = true;
            return std::optional<ReplacedFile>();
        }
        if (errno == EINVAL || errno == ENOSYS) break;
        if (errno != EEXIST) return fail(errno_text(errno));
    }
    std::optional<ReplacedFile> replaced = linked_before_rename();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        if (replaced && !replaced->kept_at.empty()) ::unlink(replaced->kept_at.c_str());
        return fail(errno_text(err));
    }
    installed_ = true;
    return replaced;
}

Status write_file_atomic(const std::filesystem::path& path, std::string_view text,
                         std::optional<unsigned> mode) {
    return replace_file(path, text, mode, true);
}

Status write_file_unsynced(const std::filesystem::path& path, std::string_view text) {
    return replace_file(path, text, 0600, false);
}

}  // namespace saldovyn
