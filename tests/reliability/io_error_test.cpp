// Writes that the file system refuses: each reports the system's own text and
// leaves the old files byte for byte, with no temporary file behind. The
// read-only and full cases need a small file system of their own (a tmpfs in
// a private mount namespace); where the test cannot make one it says so and
// skips.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "profiles/passwords.h"
#include "profiles/profiles.h"
#include "reliability_support.h"
#include "storage/data_files.h"
#include "support/temp_home.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

// DiskFull and ReadOnlyFolder act on a whole file system and so need the private tmpfs;
// FileIsFolder only changes one path and runs in the ordinary temporary folder.
enum class Fault { ReadOnlyFolder, FileIsFolder, DiskFull };
enum class Operation { WriteFinance, SetPassword };

struct IoCase {
    const char* name;
    Fault fault;
    Operation operation;
    const char* error;
};

bool write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// A private tmpfs at `mount_point`, visible to this (child) process only.
std::string mount_private_tmpfs(const fs::path& mount_point) {
    // Mounting needs privileges that an ordinary user gains only inside a new user namespace. The
    // ids are read before unshare, because afterwards they show as the overflow id until a mapping
    // is written.
    if (::geteuid() != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no user namespace: ") + std::strerror(errno);
        // The kernel refuses gid_map from an unprivileged process until setgroups is denied, so
        // that comes first. Each map line reads inside id, outside id, count: uid 1000 gives "0
        // 1000 1", which makes the user root in the namespace.
        if (!write_text("/proc/self/setgroups", "deny") ||
            !write_text("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_text("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map the user into the namespace";
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return std::string("no mount namespace: ") + std::strerror(errno);
    }
    // Where the root mount is shared, a new mount would spread back to the parent namespace; this
    // has to come before the tmpfs is mounted.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make mounts private: ") + std::strerror(errno);
    if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=512k,mode=0700") != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return "";
}

// Writes whole blocks until one is refused, then single bytes to use up any space smaller than a
// block.
void fill_up(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const char byte = 'f';
    while (::write(fd, &byte, 1) > 0) {
    }
    ::close(fd);
}

// Runs in the child: "" when the case holds, "SKIP: …" or the failure otherwise.
std::string run_case(const IoCase& c, const fs::path& root) {
    const fs::path mnt = root / "mnt";
    fs::create_directories(mnt);
    if (c.fault != Fault::FileIsFolder) {
        // The mount comes before the profile is written, since it would hide anything already in
        // the folder.
        if (auto why = mount_private_tmpfs(mnt); !why.empty()) return "SKIP: " + why;
    }
    AppConfig config;
    config.paths.data_directory = (mnt / "data").string();
    const std::string user = "Anna";
    const fs::path dir = mnt / "data" / "users" / user;
    const std::string old_doc = round_document(1, 32 * 1024);
    if (!write_finance_data(config, user, old_doc, std::nullopt).ok() ||
        !write_transaction_data(config, user, R"({"version":1,"data":{}})", std::nullopt).ok())
        return "could not set the profile up";

    switch (c.fault) {
        case Fault::ReadOnlyFolder:
            // MS_REMOUNT changes the flags of the existing mount and keeps its files, where a
            // fresh tmpfs would cover them with an empty one.
            if (::mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=512k") != 0)
                return std::string("SKIP: cannot remount read-only: ") + std::strerror(errno);
            break;
        case Fault::FileIsFolder:
            // The file has to go before a folder can take its name. The inner folder keeps the new
            // one from being empty, so a plain rmdir cannot clear it away.
            fs::remove(dir / "balances.json");
            fs::create_directories(dir / "balances.json" / "inside");
            break;
        case Fault::DiskFull:
            fill_up(mnt / "filler");
            break;
    }
    // Taken after the fault is in place, so the fault's own changes do not count. Paths map to
    // contents, so a lost file, a changed byte or a leftover temporary file each make the two maps
    // differ.
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        before[entry.path().string()] = entry.is_regular_file() ? slurp(entry.path()) : "<dir>";

    Status result = c.operation == Operation::WriteFinance
                        ? write_finance_data(config, user, round_document(2, 64 * 1024),
                                             std::nullopt)
                        : set_user_password(config, user, "hemligt");
    if (result.ok()) return "the operation reported success";
    if (result.error() != c.error) return "error text: " + result.error();

    std::map<std::string, std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        after[entry.path().string()] = entry.is_regular_file() ? slurp(entry.path()) : "<dir>";
    if (after != before) return "the profile folder changed";
    return "";
}

class IoErrors : public testing::TestWithParam<IoCase> {};

TEST_P(IoErrors, ReportTheSystemsTextAndKeepTheOldFiles) {
    TempHome home;
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // unshare and the mounts affect only the calling process, so each case gets a child and its
    // tmpfs disappears with it. A gtest failure recorded in the child would be lost to the parent,
    // so the result comes back as text through the pipe.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipe_fds[0]);
        std::string verdict;
        // An exception must not unwind into the child's copy of the test runner. It becomes the
        // verdict, and _exit then ends the child without running destructors such as that of home.
        try {
            verdict = run_case(GetParam(), home.path());
        } catch (const std::exception& e) {
            verdict = e.what();
        }
        (void)!::write(pipe_fds[1], verdict.data(), verdict.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string verdict;
    char buf[512];
    // read returns 0 only once every write end is closed, which is why the parent closed its own
    // first. Draining the pipe before waitpid also keeps a long verdict from blocking the child.
    for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) verdict.append(buf, n);
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Checked before the verdict, because a child killed by a signal may have sent nothing, and an
    // empty verdict means success.
    ASSERT_TRUE(WIFEXITED(status)) << "the case's process died";
    // The prefix "SKIP: " is six characters long, so substr(6) leaves just the reason.
    if (verdict.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << verdict.substr(6);
    EXPECT_EQ(verdict, "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, IoErrors,
    testing::Values(
        IoCase{"ReadOnlyWrite", Fault::ReadOnlyFolder, Operation::WriteFinance,
               "Read-only file system"},
        IoCase{"ReadOnlySetPassword", Fault::ReadOnlyFolder, Operation::SetPassword,
               "Read-only file system"},
        IoCase{"FolderWrite", Fault::FileIsFolder, Operation::WriteFinance, "Is a directory"},
        IoCase{"FolderSetPassword", Fault::FileIsFolder, Operation::SetPassword,
               "Is a directory"},
        IoCase{"FullWrite", Fault::DiskFull, Operation::WriteFinance, "No space left on device"},
        IoCase{"FullSetPassword", Fault::DiskFull, Operation::SetPassword,
               "No space left on device"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
