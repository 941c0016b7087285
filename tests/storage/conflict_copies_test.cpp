/*
 * Checks how conflict copies, the extra files a sync engine leaves when two computers changed the
 * same file, are recognised by name and listed for a profile. The first test passes bare names and
 * touches no disk. The second builds a profile folder in a temporary home and lists what is there.
 * A recognised name yields both the file it is a copy of and the engine whose form it has.
 */
#include "storage/conflict_copies.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(ConflictCopies, NamesOfEachEngineAndTheGeneralForm) {
    struct Case {
        const char* name;
        const char* file;  // null: not a conflict copy
        // Rows that leave this out expect the general rule, which recognises a copy without
        // knowing its engine.
        SyncEngine engine = SyncEngine::Other;
    };
    const std::vector<Case> cases = {
        {"balances.sync-conflict-20261215-142233-ABCDEFG.json", "balances.json",
         SyncEngine::Syncthing},
        {"transactions.sync-conflict-20261215-142233-7XQ2ZZA.json", "transactions.json",
         SyncEngine::Syncthing},
        {"balances (conflicted copy 2026-12-15 142233).json", "balances.json",
         SyncEngine::Nextcloud},
        {"transactions (conflicted copy Anna 2026-12-15 142233).json", "transactions.json",
         SyncEngine::Nextcloud},
        {"balances (conflicted copy Anna _hemma_ 2026-12-15 142233).json", "balances.json",
         SyncEngine::Nextcloud},
        {"balances_conflict-20261215-142233.json", "balances.json", SyncEngine::Nextcloud},
        {"balances (Anna's conflicted copy 2026-12-15).json", "balances.json", SyncEngine::Dropbox},
        {"transactions (Annas bärbara's conflicted copy 2026-12-15 (1)).json", "transactions.json",
         SyncEngine::Dropbox},
        {"balances (Case Conflict).json", "balances.json", SyncEngine::Dropbox},
        // Engines without a known form (OneDrive, Google Drive): the general rule.
        {"balances-LAPTOP-Conflict.json", "balances.json"},
        {"transactions_CONFLICT_2.json", "transactions.json"},
        // config.json's copies are recognised, to be reported.
        {"config.sync-conflict-20261215-142233-ABCDEFG.json", "config.json", SyncEngine::Syncthing},
        {"config (conflicted copy 2026-12-15 142233).json", "config.json", SyncEngine::Nextcloud},
        // Not copies: the files, temporary files of engines and of this program, other names.
        {"balances.json", nullptr},
        {"transactions.json", nullptr},
        {".syncthing.balances.json.tmp", nullptr},
        {"~syncthing~balances.json.tmp", nullptr},
        {".syncthing.balances.sync-conflict-20261215-142233-ABCDEFG.json.tmp", nullptr},
        {"balances.json.0123456789abcdef.tmp", nullptr},
        {"balances.json.pending", nullptr},
        {"balances.sync-conflict-20261215-142233-ABCDEFG.json.tmp", nullptr},
        {"Balances (conflicted copy 2026-12-15 142233).json", nullptr},
        {"notes (conflicted copy 2026-12-15 142233).json", nullptr},
        {"balances-conflict.txt", nullptr},
        {"balances (copy).json", nullptr},
        {"balances/../../conflict.json", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name must begin with a known file name in its exact case, so "Balances" and "notes"
        // are refused although the rest of their form is right. The ending counts too: a copy's
        // name followed by .tmp is a transfer still under way.
        const auto copy = conflict_copy_of(c.name);
        if (!c.file) {
            EXPECT_EQ(copy, std::nullopt);
            continue;
        }
        // Stops before the pointer access below, which needs a value.
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->file, c.file);
        EXPECT_EQ(copy->engine, c.engine);
    }
}

TEST(ConflictCopies, AProfileFolderListsItsCopiesButNoLink) {
    test::TempHome home;
    const auto dir = home.data_dir() / "users" / "anna";
    test::spit(dir / "balances.json", "{}");
    test::spit(dir / "transactions (conflicted copy 2026-12-15 142233).json", "{}");
    test::spit(dir / "balances.sync-conflict-20261215-142233-ABCDEFG.json", "{}");
    test::spit(home.path() / "elsewhere.json", "{}");
    // The link carries a name that the first test accepts, so being a link is the sole reason to
    // leave it out. Following it would bring in a file from outside the profile folder.
    ASSERT_EQ(::symlink((home.path() / "elsewhere.json").c_str(),
                        (dir / "balances (Anna's conflicted copy 2026-12-15).json").c_str()),
              0);
    const auto copies = list_conflict_copies(home.config(), "anna");
    ASSERT_TRUE(copies) << copies.error();
    std::vector<std::string> names;
    for (const auto& c : *copies) names.push_back(c.name);
    // The copies were created in the opposite order, and the plain balances.json beside them is
    // not listed.
    EXPECT_EQ(names,
              (std::vector<std::string>{"balances.sync-conflict-20261215-142233-ABCDEFG.json",
                                        "transactions (conflicted copy 2026-12-15 142233).json"}));
    // A profile without a folder has no copies, and that is an empty list rather than an error.
    EXPECT_TRUE(list_conflict_copies(home.config(), "nobody").value().empty());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
