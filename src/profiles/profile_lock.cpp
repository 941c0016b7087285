#include "profiles/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "base/file_io.h"

namespace saldovyn {

namespace {

struct Held {
    int fd = -1;
    LockMode mode = LockMode::Shared;
    int depth = 0;
};

std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, Held>& registry() {
    static std::map<std::string, Held> held;
    return held;
}

// How long acquire waits for another process before giving up.
constexpr int kWaitLimitMs = 5000;

std::string busy_text() {
    return "Profile is in use by another Saldovyn process; try again in a moment";
}

// Waits (bounded) for flock; false with errno EWOULDBLOCK on timeout.
bool lock_fd(int fd, LockMode mode) {
    const int op = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitLimitMs);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, op) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

bool& lock_file_forced() {
    static bool forced = false;
    return forced;
}

// Network file systems either refuse locks on a folder (NFS asks for a file
// open for writing) or keep them on one machine; there the lock is taken on
// a file in the folder, which every client of the server sees.
bool needs_lock_file(const std::filesystem::path& dir) {
    return lock_file_forced() || on_network_file_system(dir);
}

// What to lock: the profile folder itself, or its lock file on a network
// file system. -1 with errno when there is nothing to open.
int open_lock_target(const std::filesystem::path& dir, LockMode mode, bool lock_file) {
    if (!lock_file) {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder we may not open is read without a lock, as one we may only read.
        if (fd < 0 && errno == EACCES && mode == LockMode::Shared) errno = ENOENT;
        return fd;
    }
    const auto path = dir / kProfileLockFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && mode == LockMode::Shared && (errno == EACCES || errno == EROFS)) {
        // A folder we may only read: nobody can change it through us either.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) errno = ENOENT;
    }
    return fd;
}

// Opens and locks what guards the folder. A folder deleted or renamed while
// we waited leaves us holding a lock that nobody else will ask for: check
// that the path still names what we locked, and start over when it does not.
// -1: nothing there to lock (a missing folder, or one we may only read).
Result<int> open_locked(const std::filesystem::path& dir, LockMode mode) {
    const bool lock_file = needs_lock_file(dir);
    const auto path = lock_file ? dir / kProfileLockFileName : dir;
    for (;;) {
        const int fd = open_lock_target(dir, mode, lock_file);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) return -1;
            return fail(errno_text(errno));
        }
        if (!lock_fd(fd, mode)) {
            const int err = errno;
            ::close(fd);
            return fail(err == EWOULDBLOCK ? busy_text() : errno_text(err));
        }
        struct stat locked {
        }, now{};
        const int named = lock_file ? ::lstat(path.c_str(), &now) : ::stat(path.c_str(), &now);
        if (::fstat(fd, &locked) == 0 && named == 0 && locked.st_dev == now.st_dev &&
            locked.st_ino == now.st_ino) {
            return fd;
        }
        ::close(fd);
        struct stat folder {};
        if (::stat(dir.c_str(), &folder) != 0) return -1;
    }
}

}  // namespace

bool on_network_file_system(const std::filesystem::path& dir) {
    struct statfs fs {};
    if (::statfs(dir.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
            return true;
        default:
            return false;
    }
}

Result<ProfileLock> ProfileLock::acquire(const std::filesystem::path& dir, LockMode mode) {
    const std::string key = dir.lexically_normal().native();
    {
        std::lock_guard guard(registry_mutex());
        auto it = registry().find(key);
        if (it != registry().end()) {
            Held& held = it->second;
            if (mode == LockMode::Exclusive && held.mode == LockMode::Shared) {
                if (!lock_fd(held.fd, LockMode::Exclusive))
                    return fail(errno == EWOULDBLOCK ? busy_text() : errno_text(errno));
                held.mode = LockMode::Exclusive;
            }
            ++held.depth;
            return ProfileLock(key);
        }
    }
    auto fd = open_locked(dir, mode);
    if (!fd.ok()) return fd.take_error();
    if (*fd < 0) return ProfileLock(std::string());
    std::lock_guard guard(registry_mutex());
    registry()[key] = Held{*fd, mode, 1};
    return ProfileLock(key);
}

ProfileLock::ProfileLock(ProfileLock&& other) noexcept : key_(std::move(other.key_)) {
    other.key_.clear();
}

ProfileLock::~ProfileLock() {
    if (key_.empty()) return;
    std::lock_guard guard(registry_mutex());
    auto it = registry().find(key_);
    if (it == registry().end()) return;
    if (--it->second.depth == 0) {
        ::close(it->second.fd);  // releases the flock
        registry().erase(it);
    }
}

bool ProfileLock::exclusive() const {
    if (key_.empty()) return true;
    std::lock_guard guard(registry_mutex());
    auto it = registry().find(key_);
    return it != registry().end() && it->second.mode == LockMode::Exclusive;
}

namespace lock_testing {
void force_lock_file(bool on) { lock_file_forced() = on; }
}  // namespace lock_testing

}  // namespace saldovyn
