/*
 * Checks ProfileLock from the outside: while a lock is held, a second descriptor on the same
 * target tries flock, and the outcome shows which modes still get through. Each case runs once
 * with the lock on the profile folder and once on a lock file inside it, through a switch that
 * SetUp sets and TearDown clears.
 */
#include "profiles/profile_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

// What the lock is taken on: the folder itself, or profile.lock in it as on a
// network file system.
struct Target {
    const char* name;
    bool lock_file;
};

class ProfileLockOn : public ::testing::TestWithParam<Target> {
protected:
    test::TempHome home;
    fs::path dir = home.path() / "users" / "Åsa";

    void SetUp() override {
        fs::create_directories(dir);
        lock_testing::force_lock_file(GetParam().lock_file);
    }
    void TearDown() override { lock_testing::force_lock_file(false); }

    // Another holder of the same target, as another process would open it.
    int other() const {
        const fs::path target = GetParam().lock_file ? dir / kProfileLockFileName : dir;
        // flock ties a lock to the open file description, so a second open conflicts even within
        // this process. Without O_CREAT, the lock file must already exist, so this is called after
        // acquire.
        return ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    }
    static bool can_take(int fd, int op) {
        // LOCK_NB turns a conflict into a failure instead of a hang. A lock that was won is
        // dropped again, so one descriptor serves several probes.
        if (::flock(fd, op | LOCK_NB) != 0) return false;
        ::flock(fd, LOCK_UN);
        return true;
    }
};

TEST_P(ProfileLockOn, KeepsOthersOutUntilReleased) {
    int fd = -1;
    {
        auto exclusive = ProfileLock::acquire(dir, LockMode::Exclusive);
        ASSERT_TRUE(exclusive.ok()) << exclusive.error();
        fd = other();
        ASSERT_GE(fd, 0) << std::strerror(errno);
        EXPECT_FALSE(can_take(fd, LOCK_SH));
    }
    EXPECT_TRUE(can_take(fd, LOCK_EX));
    {
        auto shared = ProfileLock::acquire(dir, LockMode::Shared);
        ASSERT_TRUE(shared.ok()) << shared.error();
        EXPECT_TRUE(can_take(fd, LOCK_SH));
        EXPECT_FALSE(can_take(fd, LOCK_EX));
    }
    ::close(fd);
    const std::vector<std::string> left = GetParam().lock_file
                                              ? std::vector<std::string>{"profile.lock"}
                                              : std::vector<std::string>{};
    EXPECT_EQ(test::profile_files(dir), left);
}

TEST_P(ProfileLockOn, HoldsNothingForAMissingFolder) {
    fs::remove_all(dir);
    auto lock = ProfileLock::acquire(dir, LockMode::Exclusive);
    ASSERT_TRUE(lock.ok()) << lock.error();
    EXPECT_TRUE(lock->exclusive());
    // Acquiring succeeds without creating the missing folder.
    EXPECT_FALSE(fs::exists(dir));
}

INSTANTIATE_TEST_SUITE_P(Targets, ProfileLockOn,
                         ::testing::Values(Target{"Folder", false}, Target{"LockFile", true}),
                         [](const auto& target) { return std::string(target.param.name); });

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
