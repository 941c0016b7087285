/*
 * Checks that replace_profile_files changes a set of profile files as a whole, even when it is
 * interrupted, and that recover_profile_dir finishes or undoes what was left behind. The main test
 * injects a fault at one named step, lifts it, runs the recovery and compares the folder with the
 * old or the new state. Smaller tests cover file permissions, the wiping of staged texts and
 * commit records that must be refused.
 */
#include "profiles/profile_commit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profiles/commit_faults.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;
using commit_testing::Fault;

// The fault is active for as long as this object lives, so its scope decides which calls are hit.
struct HookGuard : commit_testing::ScopedFaults {
    HookGuard(std::string at, Fault fault)
        : ScopedFaults(commit_testing::fault_only_at(std::move(at), fault)) {}
};

std::vector<std::string> listing(const fs::path& dir) {
    return test::profile_files(dir);
}

// A profile with two data files and no config.json, changed into new texts
// for all three, interrupted at every step in both ways.
TEST(ReplaceProfileFiles, IsAllOrNothingAtEveryStep) {
    // The names must match the steps the code reports, in the order they run, because the
    // expectations below compare positions in this list.
    const std::vector<std::string> steps = {"stage:balances.json",
                                            "stage:transactions.json",
                                            "stage:config.json",
                                            "mark",
                                            "install:balances.json",
                                            "install:transactions.json",
                                            "install:config.json",
                                            "sync",
                                            "unmark",
                                            "cleanup"};
    // This is index 4 and durable_from is index 8. A crash at "mark" (index 3) still counts as
    // before the commit, since the fault strikes before the mark is in place.
    const auto committed_from =
        std::find(steps.begin(), steps.end(), "install:balances.json") - steps.begin();
    const auto durable_from = std::find(steps.begin(), steps.end(), "unmark") - steps.begin();

    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const Fault fault : {Fault::Fail, Fault::Crash}) {
            SCOPED_TRACE(steps[i] + (fault == Fault::Fail ? " fail" : " crash"));
            // A new home for each combination, so no leftovers from one interruption reach the
            // next.
            test::TempHome home;
            const auto dir = home.path() / "anna";
            // config.json is left out on purpose: undoing the change then means removing a file,
            // not just restoring old texts.
            test::spit(dir / "balances.json", "old B");
            test::spit(dir / "transactions.json", "old T");
            std::vector<StagedFile> files = {{"balances.json", "new B"},
                                             {"transactions.json", "new T"},
                                             {"config.json", "new C"}};
            Status result;
            {
                // The inner block ends the fault before the recovery below, which stands for the
                // next undisturbed start.
                HookGuard hook(steps[i], fault);
                result = replace_profile_files(dir, files);
            }
            ASSERT_TRUE(recover_profile_dir(dir).ok());

            // A failure rolls back unless the change was already durable; a crash
            // rolls forward as soon as the commit mark exists.
            const bool expect_new = fault == Fault::Fail ? static_cast<long>(i) >= durable_from
                                                         : static_cast<long>(i) >= committed_from;
            // Success is reported only for a failure at "unmark" or later. At
            // "install:balances.json" a failure gives the old files and a crash the new ones, yet
            // both return an error: after a crash the result does not tell which state recovery
            // will reach.
            EXPECT_EQ(result.ok(), fault == Fault::Fail && expect_new);
            if (expect_new) {
                EXPECT_EQ(listing(dir), (std::vector<std::string>{"balances.json", "config.json",
                                                                  "transactions.json"}));
                EXPECT_EQ(test::slurp(dir / "balances.json"), "new B");
                EXPECT_EQ(test::slurp(dir / "transactions.json"), "new T");
                EXPECT_EQ(test::slurp(dir / "config.json"), "new C");
            } else {
                // config.json did not exist before, so it must be gone again even if the
                // interruption came after it was installed.
                EXPECT_EQ(listing(dir),
                          (std::vector<std::string>{"balances.json", "transactions.json"}));
                EXPECT_EQ(test::slurp(dir / "balances.json"), "old B");
                EXPECT_EQ(test::slurp(dir / "transactions.json"), "old T");
            }
        }
    }
}

TEST(ReplaceProfileFiles, WritesPrivateFilesAndWipesTheStagedTexts) {
    test::TempHome home;
    const auto dir = home.path() / "anna";
    fs::create_directories(dir);
    std::vector<StagedFile> files = {{"config.json", "secret"}};
    ASSERT_TRUE(replace_profile_files(dir, files).ok());
    // The vector is passed as a modifiable object, and its texts are emptied by the call. A caller
    // that needs them afterwards has to keep its own copy.
    EXPECT_TRUE(files[0].text.empty());
    EXPECT_EQ(test::slurp(dir / "config.json"), "secret");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "config.json").c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries. What is left must be exactly
    // read and write for the owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(listing(dir), std::vector<std::string>{"config.json"});
}

TEST(RecoverProfileDir, RefusesACommitRecordNamingOtherFiles) {
    test::TempHome home;
    const auto dir = home.path() / "anna";
    // A record written by hand, whose file name leads out of the profile folder. Recovery acts on
    // the names it finds here, so an unexpected one has to make it fail.
    test::spit(dir / "profile-change.commit", "forward\n../../etc/passwd 1\n");
    EXPECT_FALSE(recover_profile_dir(dir).ok());
    // A folder that does not exist has nothing to recover, and that counts as success.
    EXPECT_TRUE(recover_profile_dir(home.path() / "missing").ok());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
