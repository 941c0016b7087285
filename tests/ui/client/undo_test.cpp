// Taking back a batch: the documents as they were before it, written only over
// the version the batch wrote.
#include "client/Undo.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/FinanceStore.h"
#include "client/TransactionStore.h"
#include "storage/data_files.h"
#include "support/ancestry.h"
#include "support/documents.h"
#include "support/store_session.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

Transaction tx(std::string id, double amount, std::string account = "lon") {
    return Transaction{std::move(id),      "2025-03-01", amount, "ICA MAXI",
                       std::move(account), std::nullopt, false};
}

class UndoTest : public ::testing::Test, protected test::StoreSession {
protected:
    // Seeds one account with one record and two transactions, food2 without a category so that a
    // proposal can be accepted for it. The checks are EXPECT because gtest's ASSERT macros return
    // and do not compile in a constructor.
    UndoTest() {
        session.setCurrentUser("Anna");
        FinanceData d;
        d.accounts.push_back(test::cashAccount("lon", "Lönekonto"));
        d.snapshots.push_back(Snapshot{"s1", "2025-01-05", {{"lon", 100, {}}}, {}});
        EXPECT_TRUE(saveFinanceData(ctx, d).ok());
        Transaction food = tx("food1", -50);
        food.categoryId = "cat-mat";
        EXPECT_TRUE(saveTransactions(ctx, {food, tx("food2", -60)}).ok());
    }

    void protect(const std::string& password) {
        ASSERT_TRUE(
            client.callCommand("set_user_password", {{"userName", "Anna"}, {"password", password}})
                .ok());
        session.setSessionPassword(password);
    }

    // The documents the files hold, read as another program would (without
    // the ancestry each write gives them).
    std::string financeFile() {
        // Reads the file itself instead of the session's documents. An undo is a write with an
        // ancestry of its own, so without stripping that, the text put back could not equal the
        // text before.
        auto text = read_finance_data(home.config(), "Anna", session.getSessionPassword());
        EXPECT_TRUE(text.ok()) << text.error();
        return text ? test::without_revisions(*text) : std::string();
    }
    std::string transactionFile() {
        auto text = read_transaction_data(home.config(), "Anna", session.getSessionPassword());
        EXPECT_TRUE(text.ok()) << text.error();
        return text ? test::without_revisions(*text) : std::string();
    }
    // Another program writing a file behind the session's back.
    void writeElsewhere(bool finance) {
        // Written through the storage functions, so the session does not learn of it. Both
        // contents are valid documents under the session's password: an undo is then refused for
        // the changed version, not for a file that cannot be read.
        const auto& pw = session.getSessionPassword();
        if (finance) {
            FinanceData other;
            other.accounts.push_back(test::cashAccount("x", "Annat program"));
            ASSERT_TRUE(
                write_finance_data(home.config(), "Anna", financeDataToText(other), pw).ok());
        } else {
            ASSERT_TRUE(write_transaction_data(
                            home.config(), "Anna",
                            R"({"version": 1, "data": {"transactions": [], "categories": []}})", pw)
                            .ok());
        }
    }
};

// One batch of each kind as the views make it; which documents it writes.
struct Kind {
    const char* name;
    BatchKind kind;
    // Which documents the batch changes: the first test checks that exactly these differ, the
    // second uses them to pick the files to change elsewhere.
    bool finance, transactions;
    std::function<void(const StoreContext&)> make;
    const char* done;
};

// Used to ask for a batch of whatever kind; a kind missing here would make the nullptr checks pass
// without looking for it.
const std::vector<BatchKind> kAll = {BatchKind::BalanceImport, BatchKind::Restore,
                                     BatchKind::StatementImport, BatchKind::AcceptProposals};

// The order counts: a test below takes the first and last entries by index.
std::vector<Kind> kinds() {
    return {
        {"balance import", BatchKind::BalanceImport, true, false,
         [](const StoreContext& ctx) {
             // Lönekonto is seeded and Bolån is not, so one row gives one new month and one new
             // account, made a liability.
             auto table = parseImportText("Datum\tLönekonto\tBolån\n2025-02-05\t200\t-900\n");
             ASSERT_TRUE(table.table.has_value());
             auto imported = importBalances(ctx, *table.table, {{"Bolån", {"liability", ""}}});
             ASSERT_TRUE(imported.ok()) << imported.error();
             // The earlier finance document goes third and the earlier transactions fourth;
             // nullopt marks the one the batch did not touch.
             rememberBatch(ctx, {BatchKind::BalanceImport,
                                 balanceImportDoneText(imported->before, imported->after.doc),
                                 earlierOf(*imported), std::nullopt});
         },
         "Importerade 1 månadskoll och 1 nytt konto"},
        {"restore", BatchKind::Restore, true, false,
         [](const StoreContext& ctx) {
             auto replaced = replaceFinanceData(ctx, FinanceData{});
             ASSERT_TRUE(replaced.ok()) << replaced.error();
             rememberBatch(ctx, {BatchKind::Restore, restoreDoneText(FinanceData{}),
                                 earlierOf(*replaced), std::nullopt});
         },
         "Återställde backupen: 0 konton, 0 månadskollar"},
        {"statement import", BatchKind::StatementImport, false, true,
         [](const StoreContext& ctx) {
             // No rememberBatch here: importStatementRows records the batch itself. The finance
             // document passed in is the one from before the import.
             auto before = loadFinanceDataStamped(ctx);
             ASSERT_TRUE(importStatementRows(ctx, {tx("n1", -1), tx("n2", -2)}, *before).ok());
         },
         "Importerade 2 transaktioner till Lönekonto"},
        {"statement import into an account made for it", BatchKind::StatementImport, true, true,
         [](const StoreContext& ctx) {
             // Must be read before the account is created; by comparison with it the new account
             // counts as part of the import and is removed by the undo.
             auto before = loadFinanceDataStamped(ctx);
             ASSERT_TRUE(createCashAccount(ctx, test::cashAccount("ny", "Nytt konto")).ok());
             ASSERT_TRUE(importStatementRows(ctx, {tx("n1", -1, "ny")}, *before).ok());
         },
         "Importerade 1 transaktion till Nytt konto"},
        {"accepted proposals", BatchKind::AcceptProposals, false, true,
         [](const StoreContext& ctx) {
             Transaction accepted = tx("food2", -60);
             accepted.categoryId = "cat-mat";
             auto saved = saveAcceptedProposals(ctx, {accepted});
             ASSERT_TRUE(saved.ok()) << saved.error();
             rememberBatch(ctx, {BatchKind::AcceptProposals,
                                 proposalsAcceptedText(saved->before, saved->after.doc),
                                 std::nullopt, earlierOf(*saved)});
         },
         "Godkände 1 förslag"},
    };
}

TEST_F(UndoTest, EachKindPutsBackExactlyTheDocumentsItChanged) {
    protect("hemligt");  // written back encrypted, as every write
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        // Each undo restores the seeded documents, so every kind starts from the same state, on
        // which counts such as 1 nytt konto rest.
        const std::string finance = financeFile(), transactions = transactionFile();
        k.make(ctx);
        EXPECT_EQ(financeFile() != finance, k.finance);
        EXPECT_EQ(transactionFile() != transactions, k.transactions);
        const UndoableBatch* batch = undoableBatch(ctx, {k.kind});
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->done, k.done);

        const Status undone = undoBatch(ctx, {k.kind});
        ASSERT_TRUE(undone.ok()) << undone.error();
        EXPECT_EQ(financeFile(), finance);
        EXPECT_EQ(transactionFile(), transactions);
        EXPECT_EQ(undoableBatch(ctx, kAll), nullptr);  // taken back once only
    }
}

TEST_F(UndoTest, AFileChangedSinceIsNeverWrittenOver) {
    for (const Kind& k : kinds()) {
        for (bool financeChanged : {true, false}) {
            // Leaves out the file the batch did not write. Only the statement import with its own
            // account passes twice, which makes six rounds out of ten.
            if (!(financeChanged ? k.finance : k.transactions)) continue;
            SCOPED_TRACE(std::string(k.name) + (financeChanged ? ", finance" : ", transactions") +
                         " changed");
            k.make(ctx);
            writeElsewhere(financeChanged);
            // Taken after the outside write, so equality below means the undo wrote neither file.
            // For a batch of two documents, one changed file must also keep the other from being
            // put back.
            const std::string finance = financeFile(), transactions = transactionFile();

            const Status undone = undoBatch(ctx, {k.kind});
            ASSERT_FALSE(undone.ok());
            EXPECT_EQ(undone.error_code(), ErrorCode::DocumentChanged) << undone.error();
            EXPECT_EQ(financeFile(), finance);
            EXPECT_EQ(transactionFile(), transactions);
            // A refused undo drops the batch too, so it cannot be tried again.
            EXPECT_EQ(undoableBatch(ctx, kAll), nullptr);
        }
    }
}

TEST_F(UndoTest, TheNextChangeOfTheDocumentEndsTheBatchAndAnotherViewsBatchStays) {
    Kind accept = kinds()[4], import = kinds()[0];
    // One writes only transactions and the other only finance, so the import does not end the
    // batch before it.
    accept.make(ctx);
    import.make(ctx);
    ASSERT_NE(undoableBatch(ctx, {BatchKind::AcceptProposals}), nullptr);
    ASSERT_NE(undoableBatch(ctx, {BatchKind::BalanceImport}), nullptr);

    ASSERT_TRUE(saveAccount(ctx, test::cashAccount("spar", "Sparkonto")).ok());
    EXPECT_EQ(undoableBatch(ctx, {BatchKind::BalanceImport}), nullptr);
    EXPECT_NE(undoableBatch(ctx, {BatchKind::AcceptProposals}), nullptr);

    // Closing the profile forgets it.
    session.forgetDocuments();
    EXPECT_EQ(undoableBatch(ctx, kAll), nullptr);
}

TEST_F(UndoTest, AnAccountChangedOutsideTheImportDialogStaysWithTheImportTakenBack) {
    // Stamped before both changes, as in the import with a new account; there the account alone
    // was added and goes with the undo, here the amount of lon has also gone from 100 to 5.
    auto before = loadFinanceDataStamped(ctx);
    // Not an account appended: the record changed too, so the finance
    // document is not the import's to put back.
    ASSERT_TRUE(saveSnapshotByDate(ctx, Snapshot{"s1", "2025-01-05", {{"lon", 5, {}}}, {}}).ok());
    ASSERT_TRUE(createCashAccount(ctx, test::cashAccount("ny", "Nytt konto")).ok());
    // Taken after both changes: the undo succeeds for the transactions, yet ny and the new amount
    // stay.
    const std::string finance = financeFile();
    ASSERT_TRUE(importStatementRows(ctx, {tx("n1", -1, "ny")}, *before).ok());
    ASSERT_TRUE(undoBatch(ctx, {BatchKind::StatementImport}).ok());
    EXPECT_EQ(financeFile(), finance);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
