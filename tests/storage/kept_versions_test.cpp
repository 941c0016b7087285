/*
 * Runs the write and read commands on a profile and checks that replaced versions remain available
 * through KeptVersions, in the same bytes the data folder held. The parameterised fixture repeats
 * this for both data files, open and password protected. Versions arrive through the commands or
 * are put straight into the data folder, as a sync from another computer would do. The remaining
 * tests cover where the state folder lies and, with explicit timestamps, which versions pruning
 * leaves.
 */
#include "storage/kept_versions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "crypto/encryption.h"
#include "storage/computer_folder.h"
#include "support/ancestry.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

// The write and read commands must belong to the named file, since the tests write through one and
// inspect the other on disk.
struct FileCase {
    const char* write;
    const char* read;
    const char* file;
    const char* password;  // null: an open profile
};

// Members are initialised in the order they are declared, and later ones use earlier ones: config
// needs home, ctx needs config, and file needs both home and c. Reordering them would read members
// that are not yet built.
class KeptVersionsTest : public ::testing::TestWithParam<FileCase> {
protected:
    test::TempHome home;
    AppConfig config = home.config();
    CommandContext ctx{config};
    const FileCase& c = GetParam();
    fs::path file = home.data_dir() / "users" / "anna" / c.file;

    void SetUp() override {
        // The password is set before any document is written, so a protected profile has its files
        // encrypted from the first version on.
        if (c.password) {
            ASSERT_TRUE(dispatch(ctx, "set_user_password",
                                 {{"userName", "anna"}, {"password", c.password}}));
        }
    }
    // An open profile sends an explicit JSON null. The null pointer is tested first because a JSON
    // string cannot be built from it.
    json pw() const { return c.password ? json(c.password) : json(nullptr); }
    void write(const std::string& doc) {
        auto r = dispatch(ctx, c.write, {{"userName", "anna"}, {"data", doc}, {"password", pw()}});
        // A failed ASSERT leaves only this helper, and the calling test goes on. It also requires
        // a void function, which is why read() uses EXPECT and returns an empty string on failure.
        ASSERT_TRUE(r.ok()) << r.error();
    }
    std::string read() {
        auto r = dispatch(ctx, c.read, {{"userName", "anna"}, {"password", pw()}});
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? r->get<std::string>() : std::string();
    }
    // Opened anew on each call, so the checks after a command do not rely on a handle made before
    // it.
    KeptVersions kept() { return KeptVersions::open(config, "anna", c.file).value(); }
    // What the data folder holds for a document text, as another computer
    // would have stored it.
    std::string stored_form(const std::string& doc) const {
        return c.password ? encrypt_data(doc, c.password).value() : doc;
    }
};

TEST_P(KeptVersionsTest, EveryWriteNamesTheVersionItReplacesAndIsKeptAsStored) {
    std::vector<Ancestry> versions;
    std::vector<std::string> stored;
    for (int n = 1; n <= 3; ++n) {
        write(R"({"version":1,"data":{"n":)" + std::to_string(n) + "}}");
        // The ancestry comes from the text the read command returns, the bytes straight from disk.
        // Both must be collected inside the loop, because the next write replaces the file.
        versions.push_back(*test::ancestry_of(read()));
        stored.push_back(test::slurp(file));
    }
    EXPECT_TRUE(versions[0].parents.empty());
    EXPECT_EQ(versions[1].parents, std::vector<std::string>{versions[0].revision});
    // Nearest first: the third version lists the second, then the first.
    EXPECT_EQ(versions[2].ancestors,
              (std::vector<std::string>{versions[1].revision, versions[0].revision}));
    const KeptVersions k = kept();
    for (std::size_t i = 0; i < versions.size(); ++i) {
        EXPECT_EQ(k.ancestry(versions[i].revision), versions[i]);
        // As the data folder had it: encrypted for a protected profile.
        EXPECT_EQ(k.stored(versions[i].revision), stored[i]);
        if (c.password) {
            // The key would be visible in a plain document, so its absence shows that the kept
            // bytes, equal to these, are not plain text.
            EXPECT_EQ(stored[i].find("\"n\""), std::string::npos);
        }
    }
    EXPECT_EQ(k.head()->revision, versions[2].revision);
}

TEST_P(KeptVersionsTest, AVersionFromElsewhereIsReadKeptAndNamedAsTheParent) {
    write(R"({"version":1,"data":{"n":1}})");
    const Ancestry mine = *test::ancestry_of(read());
    // The sync engine brings the other computer's version, and later one
    // written before revisions existed.
    const std::string theirs = R"({"version":1,"revision":"00000000000000e1","parents":[")" +
                               mine.revision + R"("],"ancestors":[")" + mine.revision +
                               R"("],"data":{"n":2}})";
    const std::string old_form = R"({"version":1,"data":{"n":3}})";
    const std::string their_bytes = stored_form(theirs);
    // The order matters: the first round's write of n = 4 is what the older form then replaces in
    // the second round.
    for (const std::string& doc : {theirs, old_form}) {
        const std::string bytes = doc == theirs ? their_bytes : stored_form(doc);
        // Goes past the commands, so nothing has recorded this version when the next write finds
        // it.
        test::spit(file, bytes);
        ::chmod(file.c_str(), 0600);
        // A text that names no revision gets an id derived from its stored bytes, which for a
        // protected profile are the encrypted ones.
        const std::string expected =
            doc == theirs ? std::string("00000000000000e1") : revision_of_stored(bytes);
        write(R"({"version":1,"data":{"n":4}})");
        const Ancestry next = *test::ancestry_of(read());
        EXPECT_EQ(next.parents, std::vector<std::string>{expected});
        EXPECT_EQ(next.ancestors.at(0), expected);
        // The write has already replaced the file, so these bytes must have been kept before that
        // happened.
        EXPECT_EQ(kept().stored(expected), bytes);
    }
    // A read keeps what it saw as well.
    const std::string seen = R"({"version":1,"revision":"00000000000000e2","data":{"n":5}})";
    // No write follows this time, so the read alone has to make the version the head.
    test::spit(file, stored_form(seen));
    (void)read();
    EXPECT_EQ(kept().head()->revision, "00000000000000e2");
    EXPECT_EQ(kept().stored("00000000000000e2"), test::slurp(file));
}

TEST_P(KeptVersionsTest, APasswordChangeOrADeletedProfileLeavesNothingKept) {
    write(R"({"version":1,"data":{"n":1}})");
    const fs::path folder = profile_state_folder(config, "anna").value();
    // Without this check the later EXPECT_FALSE would also pass if the folder had never been made.
    ASSERT_TRUE(fs::exists(folder));
    const json change =
        c.password
            ? json{{"userName", "anna"}, {"currentPassword", c.password}, {"newPassword", "ny"}}
            : json{{"userName", "anna"}, {"password", "ny"}};
    ASSERT_TRUE(dispatch(ctx, c.password ? "change_user_password" : "set_user_password", change));
    EXPECT_FALSE(fs::exists(folder));
    // This read, with the new password, creates the folder again and so gives delete_user
    // something to remove.
    ASSERT_TRUE(dispatch(ctx, c.read, {{"userName", "anna"}, {"password", "ny"}}));
    EXPECT_TRUE(fs::exists(folder));
    ASSERT_TRUE(dispatch(ctx, "delete_user", {{"userName", "anna"}}));
    EXPECT_FALSE(fs::exists(folder));
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptVersionsTest,
    ::testing::Values(
        FileCase{"write_finance_data", "read_finance_data", "balances.json", nullptr},
        FileCase{"write_transaction_data", "read_transaction_data", "transactions.json", nullptr},
        FileCase{"write_finance_data", "read_finance_data", "balances.json", "hemligt"},
        FileCase{"write_transaction_data", "read_transaction_data", "transactions.json",
                 "hemligt"}),
    [](const auto& test_case) {
        // Test names must be unique and made of letters, digits or underscores, so they are built
        // from the file's first letter and the password: "balances.json" with a password gives
        // FinanceProtected.
        return std::string(test_case.param.file[0] == 'b' ? "Finance" : "Transactions") +
               (test_case.param.password ? "Protected" : "Open");
    });

TEST(StateFolder, FollowsXdgStateHomeAndKeepsDataFoldersApart) {
    test::TempHome home;
    EXPECT_EQ(state_folder().value(), home.state_dir() / "saldovyn");
    // A relative XDG_STATE_HOME is to be ignored.
    ::setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(state_folder().value(), home.path() / ".local" / "state" / "saldovyn");
    ::setenv("XDG_STATE_HOME", home.state_dir().c_str(), 1);

    // Same profile name, different data directory. Both paths end in "anna", so the difference has
    // to lie further up.
    AppConfig other = home.config();
    other.paths.data_directory = (home.path() / "Sync" / "pengar").string();
    const fs::path a = profile_state_folder(home.config(), "anna").value();
    const fs::path b = profile_state_folder(other, "anna").value();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.filename(), "anna");
    // The profile name becomes a folder name, so one that climbs out of its parent is refused.
    EXPECT_FALSE(profile_state_folder(home.config(), "../x").ok());
}

TEST(KeptVersionsPruning, KeepsTheNewestTheLastOfEachDayAndWhatCameFromElsewhere) {
    test::TempHome home;
    const KeptVersions k = KeptVersions::open(home.config(), "anna", "balances.json").value();
    constexpr std::int64_t day = 24 * 60 * 60;
    const std::int64_t now = 100 * day;
    auto id = [](int n) {
        // Sixteen hexadecimal digits and the closing null fill the 17 bytes. The number is decimal
        // in the test but hexadecimal in the id: id(32) ends in "20".
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016x", n);
        return std::string(buf);
    };
    // 40 days, 3 versions a day written here (the oldest first), and on day
    // 70 one version from the other computer whose parent is day 70's first.
    int n = 0;
    for (int d = 60; d < 100; ++d) {
        for (int h = 0; h < 3; ++h) {
            ++n;
            // On day 70 the numbers are 31, 32 and 33, so the foreign version is 32 and its parent
            // 31. Neither is the day's last, so the daily rule alone would not save them.
            const bool theirs = d == 70 && h == 1;
            const std::vector<std::string> parents =
                theirs ? std::vector<std::string>{id(n - 1)} : std::vector<std::string>{};
            ASSERT_TRUE(k.keep({id(n), parents, parents}, "v" + std::to_string(n), !theirs,
                               d * day + h * 3600));
        }
    }
    k.prune(now);
    std::set<std::string> left;
    for (const auto& v : k.list()) left.insert(v.revision);
    std::set<std::string> expected;
    // n is 120 here, so this covers 105 to 120.
    for (int i = n - 15; i <= n; ++i) expected.insert(id(i));              // the newest 16
    // Day 70 gives 33 and day 99 gives 120. Days 60 to 69 fall outside the period and lose all
    // their versions. Six of these ids are also among the newest 16, so 42 of the 120 versions
    // remain in all.
    for (int d = 70; d < 100; ++d) expected.insert(id((d - 60) * 3 + 3));  // each day's last
    expected.insert(id(32));  // from elsewhere (day 70, the second) ...
    expected.insert(id(31));  // ... and its parent
    EXPECT_EQ(left, expected);
    // Bytes of a pruned version are gone with it.
    EXPECT_EQ(k.stored(id(1)), std::nullopt);
    EXPECT_EQ(k.stored(id(n)), "v" + std::to_string(n));
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
