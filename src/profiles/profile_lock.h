#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace saldovyn {

// The lock file, kept only in profile folders on network file systems.
inline constexpr std::string_view kProfileLockFileName = "profile.lock";

enum class LockMode { Shared, Exclusive };

// Whether `dir` is on a network file system (NFS, SMB), where a folder cannot
// be locked for every client and another client's changes raise no event
// here. Decided by the file system alone, so every process agrees.
bool on_network_file_system(const std::filesystem::path& dir);

// An advisory lock that keeps two processes — the window and a script, or two
// scripts — from interleaving their changes to one profile. Readers share it;
// anything that writes a profile file or finishes an interrupted change holds
// it exclusively.
//
// The lock is a flock on the profile folder itself, so it leaves no file among
// the user's data, follows the folder through a rename and goes with it when
// the profile is deleted (a process that waited then finds the folder gone
// and works on nothing). On a network file system (NFS, SMB), where a folder
// cannot be locked for every client, it is a flock on profile.lock inside the
// folder instead.
//
// Within one process the lock is re-entrant: an operation that already holds it
// (a read that writes an upgrade back, a password change that reads the
// config) takes it again for free, and asking for Exclusive while Shared is held
// converts the lock. That conversion is not atomic, so a caller that read
// something under Shared must read it again after an upgrade.
//
// A missing folder needs no lock: the guard then holds nothing. The wait for
// another process is bounded; then the error says that the profile is busy.
class ProfileLock {
public:
    static Result<ProfileLock> acquire(const std::filesystem::path& dir, LockMode mode);

    ProfileLock(ProfileLock&& other) noexcept;
    ProfileLock& operator=(ProfileLock&&) = delete;
    ProfileLock(const ProfileLock&) = delete;
    ~ProfileLock();

    // True when this process holds the profile exclusively (or nothing exists
    // to lock).
    bool exclusive() const;

private:
    explicit ProfileLock(std::string key) : key_(std::move(key)) {}
    std::string key_;  // empty: holds nothing
};

namespace lock_testing {
// Takes the lock on profile.lock whatever the file system, as on a network one.
void force_lock_file(bool on);
}  // namespace lock_testing

}  // namespace saldovyn
