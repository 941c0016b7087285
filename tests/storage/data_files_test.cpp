/*
 * Tests the reading and writing of a profile's two documents, finance and transactions, through
 * the same command dispatcher for each call. The fixture's helpers pack arguments into JSON and
 * send them; the tests then compare the answer with the bytes found on disk. Some files are put on
 * disk directly, to stand for older versions, killed writes or another program. The later tests
 * run once for each combination of document and open or protected profile, and follow a stamp: a
 * read or write returns it, and the next call passes it back to show which version it knows.
 */
#include "storage/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "crypto/encryption.h"
#include "profiles/passwords.h"
#include "storage/write_testing.h"
#include "support/ancestry.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

namespace fs = std::filesystem;

class DataFiles : public ::testing::Test {
protected:
    // Members are built in the order they are declared. The config comes from the home and the
    // context takes the config, so these three must keep their order.
    test::TempHome home;
    AppConfig config = home.config();
    CommandContext ctx{config};
    fs::path users = home.data_dir() / "users";

    Result<json> call(const std::string& name, json args) { return dispatch(ctx, name, args); }
    Result<json> read(const std::string& command, const std::string& user,
                      json password = nullptr) {
        // Without a password the argument is still sent, as an explicit null.
        return call(command, {{"userName", user}, {"password", password}});
    }
    Result<json> write(const std::string& command, const std::string& user, const std::string& data,
                       json password = nullptr) {
        return call(command, {{"userName", user}, {"data", data}, {"password", password}});
    }
    // Gives the nine permission bits, or 0 if the file can't be examined, so a missing file fails
    // a comparison with 0600 instead of passing unnoticed.
    static unsigned mode(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
    std::vector<std::string> files_of(const std::string& user) const {
        return test::profile_files(users / user);
    }
};

TEST_F(DataFiles, MissingFilesReadAsEmptyDocumentsAndCreateTheProfile) {
    // json(...) around a raw string makes a JSON string, not an object. The commands answer with
    // the document as text, and the comparison covers its exact spelling.
    EXPECT_EQ(read("read_finance_data", "anna").value(),
              json(R"({"version":1,"data":{"accounts":[],"balances":[],"snapshots":[]}})"));
    EXPECT_EQ(call("read_transaction_data", {{"userName", "anna"}}).value(),
              json(R"({"version":1,"data":{"accounts":[],"transactions":[],"categories":[]}})"));
    EXPECT_EQ(mode(users / "anna"), 0700u);
    // The read made the profile's folder but stored no document in it.
    EXPECT_TRUE(files_of("anna").empty());
    EXPECT_EQ(call("list_users", json::object()).value(), json({"anna"}));
}

TEST_F(DataFiles, PlainProfilesStoreTheTextAsGivenWithItsAncestry) {
    // The uneven spacing and the 5.0 would be lost if the write parsed the text and printed it
    // again.
    const std::string doc = "{ \"version\": 1,\n  \"data\": {\"accounts\": [], \"x\": 5.0} }";
    ASSERT_TRUE(write("write_finance_data", "anna", doc, "ignored").ok());
    // The write names the new version after `version`, in the text's layout;
    // every other byte is the caller's.
    const std::string stored = test::slurp(users / "anna" / "balances.json");
    // The revision is new for each write, so the expected text has to borrow it from the stored
    // file.
    const auto ancestry = test::ancestry_of(stored);
    ASSERT_TRUE(ancestry);
    EXPECT_EQ(stored, "{ \"version\": 1,\n  \"revision\": \"" + ancestry->revision +
                          "\",\n  \"parents\": [],\n  \"ancestors\": [],\n  \"data\": "
                          "{\"accounts\": [], \"x\": 5.0} }");
    EXPECT_EQ(mode(users / "anna" / "balances.json"), 0600u);
    // Version 1 comes back byte for byte whatever password is passed, and is not rewritten.
    const auto before = fs::last_write_time(users / "anna" / "balances.json");
    EXPECT_EQ(read("read_finance_data", "anna", "wrong").value(), json(stored));
    EXPECT_EQ(fs::last_write_time(users / "anna" / "balances.json"), before);

    // The write takes text that is not JSON, and the problem comes up at the next read.
    ASSERT_TRUE(write("write_transaction_data", "anna", "not json").ok());
    auto bad = read("read_transaction_data", "anna");
    ASSERT_FALSE(bad.ok());
    // rfind with position 0 asks whether the error starts with this prefix. The rest is the
    // parser's own wording and is left open.
    EXPECT_EQ(bad.error().rfind("Failed to parse transaction data: ", 0), 0u) << bad.error();
}

TEST_F(DataFiles, OlderDocumentsAreUpgradedAndStoredBack) {
    // A document without a version is wrapped as "data" under version 1. The version "1" as a
    // string and the number 2 are kept as they are, but those documents are still printed anew,
    // with sorted keys and no spacing. The 5.0 must not turn into 5.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\n  \"snapshots\": [],\n  \"accounts\": [],\n  \"balances\": []\n}",
         R"({"data":{"accounts":[],"balances":[],"snapshots":[]},"version":1})"},
        {R"({"version": "1", "data": {"b": 2, "a": 1}})",
         R"({"data":{"a":1,"b":2},"version":"1"})"},
        {"{\"version\": 2,\n \"data\": {\"n\": 5.0}}", R"({"data":{"n":5.0},"version":2})"},
    };
    for (const auto& [stored, upgraded] : cases) {
        // Written straight to disk, since the write command could add to the text.
        test::spit(users / "anna" / "balances.json", stored);
        EXPECT_EQ(read("read_finance_data", "anna").value(), json(upgraded));
        EXPECT_EQ(test::slurp(users / "anna" / "balances.json"), upgraded);
    }
}

TEST_F(DataFiles, OnlyTheFinanceDocumentChecksTheProfileName) {
    fs::create_directories(users / "a.b");
    // The transaction write lets this name through; the finance write just below refuses it.
    ASSERT_TRUE(write("write_transaction_data", "a.b", "{}").ok());
    EXPECT_EQ(write("write_finance_data", "a.b", "{}").error(), "Username cannot contain '.'");
    // A finance read that must store an upgrade fails there and keeps the file.
    test::spit(users / "a.b" / "balances.json", "{}");
    EXPECT_EQ(read("read_finance_data", "a.b").error(), "Username cannot contain '.'");
    EXPECT_EQ(test::slurp(users / "a.b" / "balances.json"), "{}");
    // The message names '..' and not '.', so the longer form is tested first.
    EXPECT_EQ(write("write_finance_data", "../x", "{}").error(), "Username cannot contain '..'");
}

TEST_F(DataFiles, AFailedWriteLeavesNoTemporaryFile) {
    // A directory with something in it stands where the file should go, and a rename can't put a
    // file over a directory. Unlike missing permissions, this also stops a write by root.
    fs::create_directories(users / "anna" / "balances.json" / "blocker");
    EXPECT_FALSE(write("write_finance_data", "anna", "{}").ok());
    EXPECT_EQ(files_of("anna"), std::vector<std::string>{"balances.json"});
    EXPECT_TRUE(fs::is_directory(users / "anna" / "balances.json"));
}

TEST_F(DataFiles, DeeplyNestedDocumentsAreRefusedNotFatal) {
    // Bare, so that the read has to upgrade (and write back) what it finds.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    // The deepest nesting that still passes, to show that the limit itself is allowed.
    const std::string at_limit = std::string(512, '[') + std::string(512, ']');
    struct Case {
        const char* read;
        const char* write;
        const char* prefix;
    };
    for (const Case& c :
         {Case{"read_finance_data", "write_finance_data", "Failed to parse finance data: "},
          Case{"read_transaction_data", "write_transaction_data",
               "Failed to parse transaction data: "}}) {
        SCOPED_TRACE(c.read);
        // Writing succeeds for the deep text too; the limit applies when it is read.
        ASSERT_TRUE(write(c.write, "anna", deep).ok());
        auto r = read(c.read, "anna");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), std::string(c.prefix) + "nesting deeper than 512 levels");
        ASSERT_TRUE(write(c.write, "anna", at_limit).ok());
        EXPECT_TRUE(read(c.read, "anna").ok());
    }
    // The profile's config has the same limit, but its error comes without a prefix.
    test::spit(users / "anna" / "config.json", std::string(5000, '[') + std::string(5000, ']'));
    auto has = call("has_password", {{"userName", "anna"}});
    ASSERT_FALSE(has.ok());
    EXPECT_EQ(has.error(), "nesting deeper than 512 levels");
}

TEST_F(DataFiles, OpeningAProfileRemovesTheTemporaryFilesOfKilledWrites) {
    ASSERT_TRUE(write("write_finance_data", "anna", "{}").ok());
    const fs::path dir = users / "anna";
    // The writer's form is a known file name, a dot, 16 lower-case hex digits and .tmp. The
    // foreign names below each break one part of it: no digits, digits that are not hex, an
    // unknown file, or capitals.
    const std::vector<std::string> leftovers = {"balances.json.0123456789abcdef.tmp",
                                                "transactions.json.fedcba9876543210.tmp",
                                                "config.json.00000000000000ff.tmp",
                                                "balances.json.pending.0123456789abcdef.tmp",
                                                "transactions.json.previous.0123456789abcdef.tmp",
                                                "profile-change.commit.0123456789abcdef.tmp"};
    // Not ours, or not in the writer's form: left alone.
    const std::vector<std::string> foreign = {"notes.tmp", "balances.json.xyz.tmp",
                                              "other.json.0123456789abcdef.tmp",
                                              "balances.json.0123456789ABCDEF.tmp"};
    for (const auto& name : leftovers) test::spit(dir / name, "partial");
    for (const auto& name : foreign) test::spit(dir / name, "keep");

    // It is this read that clears the folder.
    ASSERT_TRUE(read("read_finance_data", "anna").ok());
    std::vector<std::string> expected = foreign;
    expected.push_back("balances.json");
    // The comparison goes by order as well as content.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_of("anna"), expected);
}

TEST_F(DataFiles, EncryptedProfilesNeedThePassword) {
    ASSERT_TRUE(set_user_password(config, "anna", "pw").ok());
    // Nothing stored yet: the empty document needs no password.
    EXPECT_TRUE(read("read_finance_data", "anna").ok());
    // Refused outright, and the check below shows that no unencrypted file was left behind.
    EXPECT_EQ(write("write_finance_data", "anna", "{}").error(),
              "Password required for encrypted user");
    EXPECT_FALSE(fs::exists(users / "anna" / "balances.json"));

    const std::string doc = R"({"version":1,"data":{"accounts":[]}})";
    ASSERT_TRUE(write("write_finance_data", "anna", doc, "pw").ok());
    const auto stored = test::slurp(users / "anna" / "balances.json");
    // A key of the document must not be readable in the stored file.
    EXPECT_EQ(stored.find("accounts"), std::string::npos);
    EXPECT_EQ(mode(users / "anna" / "balances.json"), 0600u);
    // A missing password and a wrong one give different errors, so a caller can tell whether to
    // ask or to ask again.
    EXPECT_EQ(read("read_finance_data", "anna").error(), "Password required for encrypted user");
    EXPECT_EQ(read("read_finance_data", "anna", "nope").error(),
              "Decryption failed - incorrect password");
    EXPECT_EQ(test::without_revisions(read("read_finance_data", "anna", "pw").value()), doc);

    // An upgrade is stored back encrypted under a fresh salt and nonce.
    ASSERT_TRUE(write("write_transaction_data", "anna", "{\"transactions\": []}", "pw").ok());
    // Kept for comparison before the read below replaces the file.
    const auto bare = test::slurp(users / "anna" / "transactions.json");
    const std::string upgraded = R"({"data":{"transactions":[]},"version":1})";
    EXPECT_EQ(read("read_transaction_data", "anna", "pw").value(), json(upgraded));
    const auto rewritten = test::slurp(users / "anna" / "transactions.json");
    EXPECT_NE(rewritten, bare);
    // Different bytes would also result from encrypting the old text again. Decrypting proves that
    // the upgraded text was stored.
    EXPECT_EQ(decrypt_data(rewritten, "pw").value(), upgraded);
}

// The stamped reads and writes of both documents, on an open and on a
// protected profile.
struct StampCase {
    const char* read;
    const char* write;
    // Writes without any stamp, and so plays the part of another program that changes the file.
    const char* plain_write;
    const char* file;
    // Null for an open profile.
    const char* password;
};

// Combines the fixture's temporary home with one StampCase, so a test body is written once and
// names its commands and file through the case.
class StampedCommands : public DataFiles, public ::testing::WithParamInterface<StampCase> {
protected:
    const StampCase& c = GetParam();
    // The null check is needed, as a JSON string can't be built from a null pointer.
    json pw() const { return c.password ? json(c.password) : json(nullptr); }
    // A null stamp asks for the document whatever its version. A known one gets the document only
    // if the file has changed since.
    Result<json> read_since(json known, json password) {
        return call(c.read, {{"userName", "anna"}, {"password", password}, {"knownStamp", known}});
    }
    // The write goes through if the file still has the expected stamp. "absent" expects no file,
    // and null accepts whatever is there.
    Result<json> write_over(const std::string& doc, json expected) {
        return call(
            c.write,
            {{"userName", "anna"}, {"data", doc}, {"password", pw()}, {"expectedStamp", expected}});
    }
    std::string stored() const { return test::slurp(users / "anna" / c.file); }
};

TEST_P(StampedCommands, KnowWhenTheFileChangedAndRefuseToWriteOverAnother) {
    if (c.password) {
        ASSERT_TRUE(set_user_password(config, "anna", c.password).ok());
    }
    const std::string first = R"({"version":1,"data":{"n":1}})";
    const std::string other = R"({"version":1,"data":{"n":2}})";

    auto missing = read_since(nullptr, pw());
    ASSERT_TRUE(missing.ok()) << missing.error();
    // A missing file has a stamp of its own, so a first write can insist that nobody else has
    // created the file meanwhile. The data is still a text, the empty document.
    EXPECT_EQ((*missing)["stamp"], "absent");
    EXPECT_TRUE((*missing)["data"].is_string());

    auto written = write_over(first, "absent");
    ASSERT_TRUE(written.ok()) << written.error();
    const std::string stamp = written->get<std::string>();
    auto fresh = read_since(nullptr, pw());
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    EXPECT_EQ((*fresh)["stamp"], stamp);
    EXPECT_EQ(test::without_revisions((*fresh)["data"]), first);
    // Unchanged: no document, and nothing decrypted (a wrong password passes).
    EXPECT_EQ(read_since(stamp, "fel").value(), (json{{"stamp", stamp}, {"data", nullptr}}));

    // Another writer, through the plain command.
    ASSERT_TRUE(
        call(c.plain_write, {{"userName", "anna"}, {"data", other}, {"password", pw()}}).ok());
    // The stamp is now out of date, so this read brings the other writer's document and its new
    // stamp.
    auto seen = read_since(stamp, pw());
    ASSERT_TRUE(seen.ok()) << seen.error();
    EXPECT_EQ(test::without_revisions((*seen)["data"]), other);
    const std::string now = (*seen)["stamp"];
    EXPECT_NE(now, stamp);

    const std::string before = stored();
    // Two ways to be out of date: knowing the version before the current one, and believing that
    // there is no file. Both leave the stored bytes as they were.
    for (const json& stale : {json(stamp), json("absent")}) {
        auto refused = write_over(first, stale);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error_code(), ErrorCode::DocumentChanged) << refused.error();
        EXPECT_EQ(stored(), before);
    }
    auto over = write_over(first, now);
    ASSERT_TRUE(over.ok()) << over.error();
    // The stamp returned by the write already fits the file, so a writer need not read its own
    // document back.
    EXPECT_EQ(read_since(*over, pw()).value()["data"], nullptr);
    EXPECT_EQ(test::without_revisions(read_since(now, pw()).value()["data"]), first);
}

// A sync engine that puts the other computer's version in place while a write
// is under way (its key being derived, its text encrypted) never has it
// written over unseen: that version stays beside the file as a conflict copy,
// for the merge to take in. Over a given version and over whatever is there,
// on a file system that swaps two files in one step and on one that cannot.
TEST_P(StampedCommands, AVersionPutInPlaceDuringTheWriteBecomesAConflictCopy) {
    if (c.password) {
        ASSERT_TRUE(set_user_password(config, "anna", c.password).ok());
    }
    auto first = write_over(R"({"version":1,"data":{"n":1}})", "absent");
    ASSERT_TRUE(first.ok()) << first.error();
    std::string stamp = first->get<std::string>();
    std::string theirs = R"({"version":1,"data":{"n":2}})";
    // Encrypted in advance, so the delivered file is what another computer with the same password
    // would have stored.
    if (c.password) theirs = encrypt_data(theirs, c.password).value();
    const std::string ours = R"({"version":1,"data":{"n":3}})";

    for (const bool exchange : {true, false}) {
        for (const bool over_read : {true, false}) {
            SCOPED_TRACE(std::string(exchange ? "exchange" : "no exchange") +
                         (over_read ? ", over the version read" : ", over whatever is there"));
            // Held in an optional because the guard works for as long as it exists. It ends with
            // the round, and the next one can swap files again.
            std::optional<write_testing::ScopedNoExchange> no_exchange;
            if (!exchange) no_exchange.emplace();
            int delivered = 0;
            // Called with the target's path while the write below is under way.
            const write_testing::ScopedInterloper engine([&](const fs::path& file) {
                ++delivered;
                const fs::path temporary = file.parent_path() / ".syncthing.delivery.tmp";
                test::spit(temporary, theirs);
                // The rename puts a complete file in place at once, so the write meets a finished
                // other version and not a half-written one.
                fs::rename(temporary, file);
            });
            // With a stamp, the version it names is still in place when the write begins, so the
            // call succeeds although the file changes before it ends.
            auto written = write_over(ours, over_read ? json(stamp) : json(nullptr));
            ASSERT_TRUE(written.ok()) << written.error();
            // Shows that the change did happen during this write, and that it happened once.
            EXPECT_EQ(delivered, 1);
            // The next round starts from the version just written.
            stamp = written->get<std::string>();
            EXPECT_EQ(test::without_revisions(read_since(nullptr, pw()).value()["data"]), ours);

            auto copies = call("list_conflict_copies", {{"userName", "anna"}});
            ASSERT_TRUE(copies.ok()) << copies.error();
            ASSERT_EQ(copies->size(), 1u) << copies->dump();
            EXPECT_EQ((*copies)[0]["file"], c.file);
            const fs::path copy = users / "anna" / (*copies)[0]["name"].get<std::string>();
            // The copy has the delivered bytes unchanged, so on a protected profile it is still
            // encrypted.
            EXPECT_EQ(test::slurp(copy), theirs);
            for (const auto& name : files_of("anna")) EXPECT_FALSE(name.ends_with(".tmp")) << name;
            // Each round expects exactly one copy, so this one has to go.
            fs::remove(copy);
        }
    }
}

TEST_P(StampedCommands, AnUpgradeOnReadingAnswersWithTheStampOfTheRewrittenFile) {
    // Stored while the profile is still open, since the call gives no password. The document is
    // bare, which forces the next read to upgrade it.
    ASSERT_TRUE(call(c.plain_write, {{"userName", "anna"}, {"data", "{\"n\": 1}"}}).ok());
    if (c.password) {
        ASSERT_TRUE(set_user_password(config, "anna", c.password).ok());
    }
    auto upgraded = read_since(nullptr, pw());
    ASSERT_TRUE(upgraded.ok()) << upgraded.error();
    EXPECT_EQ((*upgraded)["data"], R"({"data":{"n":1},"version":1})");
    // The stamp has to be that of the rewritten file. With one taken before the rewrite, this read
    // would report a change that the reader itself had caused.
    EXPECT_EQ(read_since((*upgraded)["stamp"], pw()).value()["data"], nullptr);
}

TEST_P(StampedCommands, WritesInQuickSuccessionNeverRepeatAStamp) {
    // Same size each time, well within one tick of the file system's clock.
    std::set<std::string> stamps;
    // Null for the first write, when there is no earlier stamp to pass on.
    json expected = nullptr;
    for (int i = 0; i < 20; ++i) {
        auto written =
            write_over(R"({"version":1,"data":{"n":)" + std::to_string(i % 10) + "}}", expected);
        ASSERT_TRUE(written.ok()) << written.error();
        // insert reports false for a stamp that is already in the set.
        EXPECT_TRUE(stamps.insert(written->get<std::string>()).second) << i;
        expected = *written;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, StampedCommands,
    ::testing::Values(StampCase{"read_finance_data_stamped", "write_finance_data_stamped",
                                "write_finance_data", "balances.json", nullptr},
                      StampCase{"read_transaction_data_stamped", "write_transaction_data_stamped",
                                "write_transaction_data", "transactions.json", nullptr},
                      StampCase{"read_finance_data_stamped", "write_finance_data_stamped",
                                "write_finance_data", "balances.json", "lösen"},
                      StampCase{"read_transaction_data_stamped", "write_transaction_data_stamped",
                                "write_transaction_data", "transactions.json", "lösen"}),
    [](const auto& stamp_case) {
        // GoogleTest wants unique test names made of letters, digits and underscores, so the file
        // name with its dot can't be used. Its first letter tells the documents apart, giving
        // names such as FinanceOpen and TransactionsProtected.
        return std::string(stamp_case.param.file[0] == 'b' ? "Finance" : "Transactions") +
               (stamp_case.param.password ? "Protected" : "Open");
    });

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
