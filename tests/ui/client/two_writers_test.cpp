// Two programs change one profile: this window and another (the other
// computer through a synced folder, a script). Each change of one thing is
// applied to the document as it is on disk at that moment, so that neither
// loses what the other changed, and a change of something the other removed
// is refused without a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "client/FinanceStore.h"
#include "client/TransactionStore.h"
#include "support/documents.h"
#include "support/store_session.h"
#include "transactions/category_picker.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

class TwoWritersTest : public ::testing::Test, protected test::StoreSession {
protected:
    TwoWritersTest() { session.setCurrentUser("default"); }

    std::string financeText() const {
        return test::slurp(home.data_dir() / "users" / "default" / "balances.json");
    }
    FinanceData finance() const { return financeDataFromText(financeText()).value(); }

    test::OtherWriter other{home, client, "default"};
};

Transaction tx(std::string id, std::optional<std::string> category = std::nullopt) {
    Transaction t;
    t.id = std::move(id);
    t.date = "2025-03-01";
    t.amount = -120;
    t.description = "ICA";
    t.accountId = "x";
    t.categoryId = std::move(category);
    return t;
}

TEST_F(TwoWritersTest, DifferentCellsAndFieldsOfOneThingAreBothKept) {
    FinanceData start;
    start.accounts = {test::cashAccount("x", "Lön"), test::cashAccount("y", "Spar")};
    start.snapshots = {Snapshot{"s", "2025-01-05", {{"x", 1, {}}, {"y", 1, {}}}, {}}};
    ASSERT_TRUE(saveFinanceData(ctx, start).ok());
    // Both hold the same version, as two open windows would.
    ASSERT_TRUE(loadFinanceDataStrict(ctx).ok());
    ASSERT_TRUE(loadFinanceDataStrict(other.ctx).ok());

    ASSERT_TRUE(setSnapshotAmount(other.ctx, "s", "y", 500).ok());
    auto written = setSnapshotAmount(ctx, "s", "x", 7);
    ASSERT_TRUE(written.ok()) << written.error();
    const std::vector<BalanceEntry> both{{"x", 7, {}}, {"y", 500, {}}};
    EXPECT_EQ(finance().snapshots[0].balances, both);
    EXPECT_EQ(written->doc, finance());  // what the view is handed is what is stored

    ASSERT_TRUE(changeAccount(other.ctx, {"x", {}, {}, {}, true}).ok());
    ASSERT_TRUE(changeAccount(ctx, {"x", "Lönekonto", {}, {}, {}}).ok());
    const Account x = *finance().accountById("x");
    EXPECT_EQ(x.name, "Lönekonto");
    EXPECT_EQ(x.hidden, true);

    ASSERT_TRUE(setSnapshotDate(other.ctx, "s", "2025-01-04").ok());
    ASSERT_TRUE(setSnapshotAmount(ctx, "s", "y", 600).ok());
    EXPECT_EQ(finance().snapshots[0].date, "2025-01-04");
    EXPECT_EQ(finance().snapshots[0].balances[1].amount, 600);
}

TEST_F(TwoWritersTest, AChangeOfSomethingRemovedElsewhereIsRefusedAndWritesNothing) {
    FinanceData start;
    start.accounts = {test::cashAccount("x", "Lön")};
    start.snapshots = {Snapshot{"s", "2025-01-05", {{"x", 1, {}}}, {}}};
    ASSERT_TRUE(saveFinanceData(ctx, start).ok());
    ASSERT_TRUE(loadFinanceDataStrict(ctx).ok());

    ASSERT_TRUE(deleteSnapshot(other.ctx, "s").ok());
    ASSERT_TRUE(deleteAccount(other.ctx, "x").ok());
    const std::string after = financeText();
    const Status refused[] = {
        setSnapshotAmount(ctx, "s", "x", 7),
        setSnapshotDate(ctx, "s", "2025-02-05"),
        changeAccount(ctx, {"x", "Lönekonto", {}, {}, {}}),
        moveAccount(ctx, "x", false),
    };
    for (const Status& s : refused) EXPECT_EQ(s.error_code(), ErrorCode::NotFound) << s.error();
    EXPECT_EQ(financeText(), after);

    ASSERT_TRUE(saveTransactions(ctx, {tx("t")}).ok());
    ASSERT_TRUE(deleteTransaction(other.ctx, "t").ok());
    const Transaction seen = tx("t");
    EXPECT_EQ(changeTransaction(ctx, seen, withCategory(seen, "cat-mat")).error_code(),
              ErrorCode::NotFound);
    EXPECT_TRUE(loadTransactionDocument(ctx)->transactions.empty());
}

TEST_F(TwoWritersTest, ATransactionKeepsTheMarkSetElsewhereBesideTheCategorySetHere) {
    ASSERT_TRUE(saveTransactions(ctx, {tx("t"), tx("u")}).ok());
    ASSERT_TRUE(loadTransactionDocument(other.ctx).ok());
    const Transaction seen = tx("t");

    ASSERT_TRUE(changeTransaction(other.ctx, seen, withTransferToggled(seen)).ok());
    ASSERT_TRUE(changeTransaction(other.ctx, tx("u"), withCategory(tx("u"), "cat-noje")).ok());
    ASSERT_TRUE(changeTransaction(ctx, seen, withCategory(seen, "cat-mat")).ok());

    const auto stored = loadTransactionDocument(other.ctx);
    ASSERT_TRUE(stored.ok());
    ASSERT_EQ(stored->transactions.size(), 2u);
    EXPECT_TRUE(stored->transactions[0].isTransfer);
    EXPECT_EQ(stored->transactions[0].categoryId, "cat-mat");
    EXPECT_EQ(stored->transactions[1].categoryId, "cat-noje");
}

// No write hands back a whole document that it did not just read: each one
// writes only over the version it read, so whatever another program wrote
// since this session read the document stays. The whole-document writes are
// refused then (nothing to apply again); the changes are applied to the
// newer version.
TEST_F(TwoWritersTest, EveryWholeDocumentWriteKeepsWhatAnotherWroteSinceItsRead) {
    FinanceData start;
    start.accounts = {test::cashAccount("x", "Lön")};
    start.snapshots = {Snapshot{"s", "2025-01-05", {{"x", 1, {}}}, {}}};
    ASSERT_TRUE(saveFinanceData(ctx, start).ok());
    ASSERT_TRUE(saveTransactions(ctx, {tx("t")}).ok());

    // What the window shows: read before the other program writes.
    FinanceData shown;
    TransactionDocument shownTransactions;
    struct Case {
        const char* name;
        std::function<Status()> write;
    };
    const Case financeWrites[] = {
        {"saveFinanceData",
         [&] {
             FinanceData changed = shown;
             changed.accounts[0].name = "Lönekonto";
             return Status(saveFinanceData(ctx, changed));
         }},
        {"saveSnapshotByDate",
         [&] {
             return Status(saveSnapshotByDate(ctx, Snapshot{"n", "2025-02-05", {}, {}}));
         }},
        {"updateSnapshot", [&] {
             Snapshot changed = shown.snapshots.back();
             changed.balances[0].amount = 3;
             return Status(updateSnapshot(ctx, changed));
         }}};
    const Case transactionWrites[] = {
        {"saveTransactionData",
         [&] {
             return Status(saveTransactionData(
                 ctx, {{}, shownTransactions.transactions, shownTransactions.categories}));
         }},
        {"saveTransactionDocument",
         [&] { return Status(saveTransactionDocument(ctx, shownTransactions)); }},
        {"updateTransaction",
         [&] { return Status(updateTransaction(ctx, tx("t", std::string("cat-mat")))); }}};

    int n = 0;
    for (const Case& c : financeWrites) {
        SCOPED_TRACE(c.name);
        shown = loadFinanceDataStrict(ctx).value();
        const std::string added = "z" + std::to_string(++n);
        ASSERT_TRUE(addAccount(other.ctx, test::cashAccount(added, "Annan")).ok());
        const Status written = c.write();
        if (!written) {
            EXPECT_EQ(written.error_code(), ErrorCode::DocumentChanged) << written.error();
        }
        EXPECT_TRUE(finance().accountById(added)) << "the other program's account is gone";
    }
    for (const Case& c : transactionWrites) {
        SCOPED_TRACE(c.name);
        shownTransactions = loadTransactionDocument(ctx).value();
        const std::string added = "v" + std::to_string(++n);
        ASSERT_TRUE(saveTransactions(other.ctx, {tx(added)}).ok());
        const Status written = c.write();
        if (!written) {
            EXPECT_EQ(written.error_code(), ErrorCode::DocumentChanged) << written.error();
        }
        const auto stored = loadTransactionDocument(other.ctx).value().transactions;
        EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [&](const Transaction& t) {
            return t.id == added;
        })) << "the other program's transaction is gone";
    }

    // A new profile's first document is never written over one already there.
    const std::string before = financeText();
    EXPECT_FALSE(createInitialFinanceData(
                     client, "default",
                     std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::month{3},
                                                 std::chrono::day{20}})
                     .ok());
    EXPECT_EQ(financeText(), before);
}

// A month added here after one was added elsewhere comes after it, rather
// than replacing it by taking the same date.
TEST_F(TwoWritersTest, NewMonthsAreDatedAfterTheRecordsStoredNow) {
    FinanceData start;
    start.accounts = {test::cashAccount("x", "Lön")};
    ASSERT_TRUE(saveFinanceData(ctx, start).ok());
    const auto today = std::chrono::year_month_day{std::chrono::year{2025}, std::chrono::month{3},
                                                   std::chrono::day{20}};
    ASSERT_TRUE(addNewMonth(other.ctx, today).ok());
    ASSERT_TRUE(setSnapshotAmount(other.ctx, finance().snapshots[0].id, "x", 900).ok());
    ASSERT_TRUE(addCopyOfLatest(ctx, today).ok());
    const FinanceData stored = finance();
    ASSERT_EQ(stored.snapshots.size(), 2u);
    EXPECT_EQ(stored.snapshots[0].date, "2025-04-05");
    EXPECT_EQ(stored.snapshots[0].balances, (std::vector<BalanceEntry>{{"x", 900, {}}}));
    EXPECT_EQ(stored.snapshots[1].balances, stored.snapshots[0].balances);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
