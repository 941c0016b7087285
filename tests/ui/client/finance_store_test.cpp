/*
 * Runs the finance store's operations against the real backend in a temporary home and checks both
 * the document loaded afterwards and the text in the file. A test often writes the file directly
 * to play another program or a damaged document, then loads or changes it through ctx. Two kinds
 * of read matter throughout: the plain load turns a failure into an empty document for display,
 * while the strict one reports it. Changes must fail like the strict read, or that empty document
 * would be saved over the user's data.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <limits>

#include "client/FinanceStore.h"
#include "finance/overview_figures.h"
#include "support/ancestry.h"
#include "support/documents.h"
#include "support/store_session.h"

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;
using namespace std::chrono;

namespace {

// A profile "default" on the real backend in a fresh HOME.
struct StoreFixture : ::testing::Test, test::StoreSession {
    // Must match the place where the backend keeps the profile "default"; the tests read and write
    // this path directly.
    std::filesystem::path file() const {
        return home.data_dir() / "users" / "default" / "balances.json";
    }
    // Bypasses the store, so the next operation has to notice by itself that the file has changed.
    void store(const std::string& text) { test::spit(file(), text); }
};

Account asset(std::string id, std::string name) {
    return test::cashAccount(std::move(id), std::move(name));
}

// The trailing empty braces are the snapshot's extra members; without entries the record has no
// balances.
Snapshot record(std::string id, std::string date, std::vector<BalanceEntry> entries = {}) {
    return Snapshot{std::move(id), std::move(date), std::move(entries), {}};
}

}  // namespace

TEST_F(StoreFixture, NewProfileRoundTrip) {
    ASSERT_TRUE(
        createInitialFinanceData(client, "default", year_month_day{year{2025}, month{1}, day{20}})
            .ok());
    // Stored bare; the first read wraps it.
    EXPECT_EQ(test::slurp(file()).find("version"), std::string::npos);
    FinanceData d = loadFinanceData(ctx);
    // Snapshots are held newest first, so index 2 is the oldest of the three, November 2024 for a
    // profile started in January 2025.
    ASSERT_EQ(d.snapshots.size(), 3u);
    EXPECT_EQ(d.snapshots[2].date, "2024-11-05");

    ASSERT_TRUE(saveAccount(ctx, asset("a", "Sparkonto")).ok());
    const std::string text = test::without_revisions(test::slurp(file()));
    // rfind with position 0 can only match at the very start, so this is a prefix check of the
    // envelope and its indentation.
    EXPECT_EQ(text.rfind("{\n  \"version\": 1,\n  \"data\": {\n    \"accounts\": [\n", 0), 0u)
        << text;
    const FinanceData after = loadFinanceData(ctx);
    EXPECT_EQ(after.accounts, std::vector<Account>{asset("a", "Sparkonto")});
    // Saving an account must leave the snapshots as they were.
    EXPECT_EQ(after.snapshots, d.snapshots);
}

TEST_F(StoreFixture, BareAndMissingMembersReadAndWriteBackWhole) {
    // A document without the envelope, lacking "balances" and "snapshots" and carrying a member
    // the store does not know.
    store(R"({"accounts":[{"id":"a","name":"A","type":"asset"}],"other":true})");
    const FinanceData d = loadFinanceData(ctx);
    ASSERT_EQ(d.accounts.size(), 1u);
    EXPECT_TRUE(d.snapshots.empty());
    ASSERT_TRUE(saveSnapshotByDate(ctx, record("s", "2025-01-05", {{"a", 7, {}}})).ok());
    auto stored = financeDataFromText(test::slurp(file()));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->accounts, d.accounts);
    EXPECT_EQ(stored->snapshots.size(), 1u);
    const std::string text = test::slurp(file());
    // The new snapshot has an entry, so the empty list found here is the document's own
    // "balances", written out although the input lacked it.
    EXPECT_NE(text.find("\"balances\": []"), std::string::npos);
    // An unknown member at the top level is not kept when the document is written back.
    EXPECT_EQ(text.find("other"), std::string::npos);
}

TEST_F(StoreFixture, SnapshotOperationsKeepNewestFirstAndStable) {
    ASSERT_TRUE(saveSnapshotByDate(ctx, record("b", "2025-02-05")).ok());
    ASSERT_TRUE(saveSnapshotByDate(ctx, record("a", "2025-01-05")).ok());
    ASSERT_TRUE(saveSnapshotByDate(ctx, record("c", "2025-03-05")).ok());
    // Moving a record onto an existing date keeps equal dates in their order.
    ASSERT_TRUE(updateSnapshot(ctx, record("c", "2025-01-05")).ok());
    ASSERT_TRUE(updateSnapshot(ctx, record("b", "2025-01-05")).ok());
    // Joins the ids in stored order, so one string shows the whole sequence. The three saves give
    // "cba", moving c to January gives "bca", and moving b there as well leaves "bca", since b
    // already stood first.
    auto ids = [&] {
        std::string out;
        for (const auto& s : loadFinanceData(ctx).snapshots) out += s.id;
        return out;
    };
    EXPECT_EQ(ids(), "bca");
    // By date: the first record of that date is replaced, id included.
    ASSERT_TRUE(saveSnapshotByDate(ctx, record("n", "2025-01-05", {{"x", 1, {}}})).ok());
    EXPECT_EQ(ids(), "nca");
    ASSERT_TRUE(deleteSnapshot(ctx, "c").ok());
    EXPECT_EQ(ids(), "na");
}

TEST_F(StoreFixture, UpdateOfUnknownRecordFailsAndWritesNothing) {
    ASSERT_TRUE(saveSnapshotByDate(ctx, record("s", "2025-01-05")).ok());
    const std::string before = test::slurp(file());
    // An update looks the record up by id and does not add a missing one, unlike a save by date.
    const Status s = updateSnapshot(ctx, record("unknown", "2025-02-05"));
    EXPECT_EQ(s.error(), "Snapshot not found");
    EXPECT_EQ(test::slurp(file()), before);
}

TEST_F(StoreFixture, DeletingAnAccountRemovesItsAmountsEverywhere) {
    store(
        R"({"accounts":[{"id":"a","name":"A","type":"asset"},{"id":"b","name":"B","type":"liability"}],
              "balances":[{"accountId":"a","amount":1},{"accountId":"b","amount":2}],
              "snapshots":[{"id":"s2","date":"2025-02-05","balances":[{"accountId":"a","amount":10},{"accountId":"b","amount":4}]},
                           {"id":"s1","date":"2025-01-05","balances":[{"accountId":"a","amount":20}]}]})");
    const FinanceData before = loadFinanceData(ctx);
    ASSERT_TRUE(deleteAccount(ctx, "a").ok());
    const FinanceData after = loadFinanceData(ctx);
    ASSERT_EQ(after.accounts.size(), 1u);
    // Top-level balances are raw JSON values, and the entry for "b" must survive unchanged.
    EXPECT_EQ(after.balances, std::vector<nlohmann::json>{before.balances[1]});
    EXPECT_EQ(accountUsageCount("a", after.snapshots), 0);
    // The 4 that "b" owes in the newest snapshot is still counted.
    EXPECT_EQ(computeTotals(after.snapshots[0], after.accounts).liabilities, 4);
    // The older snapshot held nothing but "a". It stays as a record without balances and is not
    // deleted along with them.
    EXPECT_TRUE(after.snapshots[1].balances.empty());
}

TEST_F(StoreFixture, GoalChangesApplyToTheDocumentAsItIsReadThen) {
    ASSERT_TRUE(saveGoal(ctx, Goal{"g1", "Buffert", std::nullopt, 100000, std::nullopt, {}}).ok());
    // Another computer's sync adds a goal and a member of its own to ours.
    store(R"({"version":1,"data":{"accounts":[],"balances":[],"snapshots":[],"goals":[)"
          R"({"id":"g1","name":"Buffert","target":100000,"shared":true},)"
          R"({"id":"g2","name":"Miljon","target":1000000}]}})");
    // The goal passed in has no extra members, and this session has not loaded g2. Both "shared"
    // and g2 can therefore only survive if the change is applied to the file's current content.
    ASSERT_TRUE(saveGoal(ctx, Goal{"g1", "Buffert till juni", "a", 50000, "2026-06-05", {}}).ok());
    FinanceData d = loadFinanceData(ctx);
    ASSERT_EQ(d.goals.size(), 2u);
    EXPECT_EQ(d.goals[0].name, "Buffert till juni");
    EXPECT_EQ(d.goals[0].accountId, "a");
    EXPECT_EQ(d.goals[0].date, "2026-06-05");
    // Members the store does not know are carried over from the stored goal with the same id.
    EXPECT_EQ(d.goals[0].extra, (nlohmann::json{{"shared", true}}));
    EXPECT_EQ(d.goals[1].name, "Miljon");

    ASSERT_TRUE(deleteGoal(ctx, "g1").ok());
    d = loadFinanceData(ctx);
    ASSERT_EQ(d.goals.size(), 1u);
    EXPECT_EQ(d.goals[0].id, "g2");
    // The last goal gone, the document is written as one that never had any.
    ASSERT_TRUE(deleteGoal(ctx, "g2").ok());
    EXPECT_EQ(test::slurp(file()).find("goals"), std::string::npos);
}

TEST_F(StoreFixture, UnreadableDocumentIsNeverOverwritten) {
    // One text is not JSON at all. The other parses, but has an object where the list of accounts
    // belongs.
    for (const std::string& bad : {std::string("{ this is not json"),
                                   std::string(R"({"version":1,"data":{"accounts":{"a":1}}})")}) {
        store(bad);
        // Looks just like a new profile, which is why a change must not start from this read.
        EXPECT_EQ(loadFinanceData(ctx), FinanceData{});
        EXPECT_FALSE(loadFinanceDataStrict(ctx).ok());
        EXPECT_FALSE(saveAccount(ctx, asset("x", "X")).ok());
        EXPECT_FALSE(deleteSnapshot(ctx, "s").ok());
        EXPECT_FALSE(deleteGoal(ctx, "g").ok());
        // Compared after three kinds of change, byte for byte.
        EXPECT_EQ(test::slurp(file()), bad);
    }
}

TEST_F(StoreFixture, ProtectedProfileWithWrongPasswordIsNeverOverwritten) {
    // Given before the profile is protected, and the same password is used for both, so the load
    // below can open the file.
    session.setSessionPassword("hemligt");
    ASSERT_TRUE(saveAccount(ctx, asset("a", "A")).ok());
    ASSERT_TRUE(
        client.callCommand("set_user_password", {{"userName", "default"}, {"password", "hemligt"}})
            .ok());
    ASSERT_EQ(loadFinanceData(ctx).accounts.size(), 1u);
    const std::string before = test::slurp(file());

    session.setSessionPassword("fel");
    // The view shows an empty document, while the change below gives the reason.
    EXPECT_EQ(loadFinanceData(ctx), FinanceData{});
    const Status s = saveAccount(ctx, asset("b", "B"));
    EXPECT_EQ(s.error(), "Decryption failed - incorrect password");
    // A missing password gives another message than a wrong one.
    session.clearSessionPassword();
    EXPECT_EQ(saveAccount(ctx, asset("b", "B")).error(), "Password required for encrypted user");
    // Covers both refused saves.
    EXPECT_EQ(test::slurp(file()), before);

    session.setSessionPassword("hemligt");
    ASSERT_TRUE(saveAccount(ctx, asset("b", "B")).ok());
    // "a" is still there beside "b", so the refused attempts cost nothing.
    EXPECT_EQ(loadFinanceData(ctx).accounts.size(), 2u);
}

TEST_F(StoreFixture, BackupComesFromAFreshStrictRead) {
    ASSERT_TRUE(saveAccount(ctx, asset("a", "A")).ok());
    auto backup = readJsonBackupText(ctx);
    ASSERT_TRUE(backup.ok()) << backup.error();
    // The backup text must be the same as one made from the loaded document.
    EXPECT_EQ(*backup, jsonBackupText(loadFinanceData(ctx)));
    store("{ broken");
    EXPECT_FALSE(readJsonBackupText(ctx).ok());  // no empty backup handed out
}

TEST_F(StoreFixture, NumbersJsonCannotHoldAreNotWritten) {
    ASSERT_TRUE(saveSnapshotByDate(ctx, record("s", "2025-01-05")).ok());
    const std::string before = test::slurp(file());
    const double inf = std::numeric_limits<double>::infinity();
    // Record "s" exists, so the refusal comes from the amount and not from a failed lookup. JSON
    // has no form for infinity or NaN, and the library would write null in their place.
    EXPECT_FALSE(updateSnapshot(ctx, record("s", "2025-01-05", {{"a", inf, {}}})).ok());
    Account nan = asset("n", "N");
    nan.order = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(saveAccount(ctx, nan).ok());
    EXPECT_FALSE(saveGoal(ctx, Goal{"g", "Mål", std::nullopt, inf, std::nullopt, {}}).ok());
    EXPECT_EQ(test::slurp(file()), before);
}

TEST_F(StoreFixture, ReadsTheDemoProfile) {
    ASSERT_TRUE(client.callCommand("load_demo_user", nlohmann::json::object()).ok());
    // The command fills the profile, but the session has to be pointed at it separately.
    session.setCurrentUser("demo");
    auto d = loadFinanceDataStrict(ctx);
    ASSERT_TRUE(d.ok()) << d.error();
    EXPECT_EQ(d->accounts.size(), 4u);
    ASSERT_EQ(d->snapshots.size(), 18u);
    // Dates written as year-month-day sort as plain text. The strict comparison also rules out two
    // snapshots on the same date.
    for (std::size_t i = 1; i < d->snapshots.size(); ++i)
        EXPECT_GT(d->snapshots[i - 1].date, d->snapshots[i].date);
    EXPECT_EQ(accountUsageCount(d->accounts[0].id, d->snapshots), 18);
    // A change writes it back whole, in the envelope.
    ASSERT_TRUE(saveAccount(ctx, d->accounts[0]).ok());
    auto again = loadFinanceDataStrict(ctx);
    ASSERT_TRUE(again.ok());
    // Saving an account without changing it must leave the whole document equal, so nothing is
    // lost on the way through.
    EXPECT_EQ(*again, *d);
}

TEST_F(StoreFixture, ImportWritesOnceAndNeverOverAnUnreadableDocument) {
    const std::string tsv =
        "Datum\tSparkonto\tLönekonto\tBolån\n"
        "2025-10-05\t50000\t12500\t-1500000\n"
        "2025-11-05\t52000,50\t13000\t-1495000\n";
    // Reads the table without a check, so the text above has to parse.
    const ImportTable table = *parseImportText(tsv).table;

    ASSERT_TRUE(saveAccount(ctx, asset("s", "Sparkonto")).ok());
    ASSERT_TRUE(importBalances(ctx, table, {}).ok());
    const FinanceData d = loadFinanceData(ctx);
    // Sparkonto is matched by name with the existing account, which keeps the id "s". The other
    // two columns become new accounts, giving three.
    ASSERT_EQ(d.accounts.size(), 3u);
    EXPECT_EQ(d.accounts[0].id, "s");
    ASSERT_EQ(d.snapshots.size(), 2u);
    // Newest first puts the November row at index 0, and "52000,50" with a decimal comma is read
    // as 52000.5.
    EXPECT_EQ(d.snapshots[0].balances[0], (BalanceEntry{"s", 52000.5, {}}));

    // The byte 0xFF never occurs in valid UTF-8, so the file is unreadable before its JSON is even
    // looked at.
    store("\xFF garbage");
    EXPECT_FALSE(importBalances(ctx, table, {}).ok());
    EXPECT_EQ(test::slurp(file()), "\xFF garbage");
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
