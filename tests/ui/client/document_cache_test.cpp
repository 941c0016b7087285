// The documents the session keeps between operations: read from the file only
// when it changed, handed back by every change, never written over a version
// the session has not seen, and dropped whenever the profile or its password
// changes.
#include <gtest/gtest.h>

#include <QSettings>
#include <functional>
#include <map>

#include "client/FinanceStore.h"
#include "client/TransactionStore.h"
#include "storage/data_files.h"
#include "support/documents.h"
#include "support/temp_home.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

using nlohmann::json;

// Passes every command on and counts them, and the answers that carried a
// document read from its file.
class CountingClient : public BackendClient {
public:
    // Keeps a reference only, so the wrapped client must outlive this one.
    explicit CountingClient(BackendClient& inner) : inner_(inner) {}
    // Counts the command before passing it on, so a command that the backend refuses is counted
    // too. The hook runs between the count and the real call, which lets a test change the file at
    // the last moment before a write.
    Result<json> callCommand(const std::string& name, const json& args) override {
        ++calls[name];
        if (before) before(name);
        auto answer = inner_.callCommand(name, args);
        // A string under "data" marks an answer that carried the document's text. The is_object()
        // test has to come first, because value() throws on JSON that is not an object.
        if (answer && answer->is_object() && answer->value("data", json()).is_string()) ++fileReads;
        return answer;
    }
    std::map<std::string, int> calls;
    // Grows through the whole test, so a test sets it to zero after its setup to measure just the
    // step it is about.
    int fileReads = 0;
    // Runs before each command is passed on (another program at work).
    std::function<void(const std::string&)> before;

private:
    BackendClient& inner_;
};

// Only id and amount vary, as these tests compare documents and never look at dates or categories
// on their own.
Transaction tx(std::string id, double amount) {
    Transaction t;
    t.id = std::move(id);
    t.date = "2025-03-01";
    t.amount = amount;
    t.description = "ICA";
    t.accountId = "acc";
    return t;
}

class DocumentCacheTest : public ::testing::Test {
protected:
    // Runs after all members below are built, so each test starts as Anna with no password given.
    DocumentCacheTest() { session.setCurrentUser("Anna"); }

    // Another program writing the file behind the session's back.
    void writeElsewhere(const FinanceData& data) {
        // Goes straight to the storage function, past the client and the session's cache. It
        // borrows the session's user and password so that the session can still read the result. A
        // failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(write_finance_data(home.config(), session.getCurrentUser(),
                                       financeDataToText(data), session.getSessionPassword())
                        .ok());
    }
    void protect(const std::string& password) {
        // Saved first, while no password is set, so the profile has a finance document before it
        // is protected.
        ASSERT_TRUE(saveFinanceData(ctx, FinanceData{}).ok());
        ASSERT_TRUE(
            client.callCommand("set_user_password", {{"userName", "Anna"}, {"password", password}})
                .ok());
        // Comes last: the session takes the password once the backend has accepted it. Setting it
        // also empties the cache, so the next operation starts from the file.
        session.setSessionPassword(password);
    }

    // The order of these members matters, since they are built from top to bottom and each uses
    // earlier ones: home gives the paths, settings feeds the session, backend sits inside client,
    // and ctx ties client and session together.
    test::TempHome home;
    QSettings settings{QString::fromStdString((home.path() / "settings.ini").string()),
                       QSettings::IniFormat};
    Session session{settings};
    InProcessClient backend{home.config()};
    CountingClient client{backend};
    StoreContext ctx{client, session};
};

TEST_F(DocumentCacheTest, ALoadWithoutAChangeReadsNoFile) {
    ASSERT_TRUE(saveAccount(ctx, test::cashAccount("a", "Sparkonto")).ok());
    ASSERT_TRUE(saveTransaction(ctx, tx("t", -5)).ok());
    // Reset after the two saves, so only the loads below count. The documents those saves handed
    // back are enough to answer all six loads.
    client.fileReads = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loadFinanceData(ctx).accounts.size(), 1u);
        EXPECT_EQ(loadTransactionData(ctx).transactions.size(), 1u);
    }
    EXPECT_EQ(client.fileReads, 0);
}

TEST_F(DocumentCacheTest, ACellEditOnAProtectedProfileWritesOnceAndReadsNothing) {
    protect("hemligt");
    Snapshot s{"s", "2025-01-05", {{"a", 1, {}}}, {}};
    ASSERT_TRUE(saveAccount(ctx, test::cashAccount("a", "A")).ok());
    ASSERT_TRUE(saveSnapshotByDate(ctx, s).ok());
    // The setup sent commands of its own, including stamped writes, so both counters start over
    // before the edit.
    client.calls.clear();
    client.fileReads = 0;

    // The monthly table's edit: the change, then the view's read.
    s.balances[0].amount = 2;
    auto written = updateSnapshot(ctx, s);
    ASSERT_TRUE(written.ok()) << written.error();
    const FinanceData shown = loadFinanceData(ctx);

    // Compares the whole document, so the view sees exactly what the change returned and not
    // merely the same amount.
    EXPECT_EQ(shown, written->doc);
    EXPECT_EQ(shown.snapshots[0].balances[0].amount, 2);
    EXPECT_EQ(client.fileReads, 0);                            // no decryption
    EXPECT_EQ(client.calls["write_finance_data_stamped"], 1);  // one encryption
}

TEST_F(DocumentCacheTest, WhatAChangeHandsBackIsWhatTheFileHolds) {
    protect("hemligt");
    auto finance = saveAccount(ctx, test::cashAccount("a", "Lön"));
    auto transactions = saveTransactions(ctx, {tx("t1", -5.25), tx("t2", 100)});
    ASSERT_TRUE(finance.ok() && transactions.ok());

    // A session of its own reads both files afresh.
    QSettings otherSettings{QString::fromStdString((home.path() / "other.ini").string()),
                            QSettings::IniFormat};
    Session other{otherSettings};
    other.setCurrentUser("Anna");
    other.setSessionPassword("hemligt");
    // Uses the backend directly, with a session that has cached nothing, so both documents must
    // come from the files.
    const StoreContext fresh{backend, other};
    // The strict load reports an error where the plain one would return an empty document, so a
    // failed decryption cannot pass for a result.
    EXPECT_EQ(loadFinanceDataStrict(fresh).value(), finance->doc);
    auto stored = loadTransactionDocument(fresh);
    ASSERT_TRUE(stored.ok()) << stored.error();
    EXPECT_EQ(stored->transactions, transactions->doc.transactions);
    EXPECT_EQ(stored->categories, transactions->doc.categories);
}

TEST_F(DocumentCacheTest, AFileWrittenBehindTheSessionsBackIsReadAgain) {
    ASSERT_TRUE(saveAccount(ctx, test::cashAccount("a", "A")).ok());
    // Makes sure the session holds the one-account version before the file changes under it.
    ASSERT_EQ(loadFinanceData(ctx).accounts.size(), 1u);
    FinanceData elsewhere;
    elsewhere.accounts = {test::cashAccount("x", "X"), test::cashAccount("y", "Y")};
    writeElsewhere(elsewhere);
    client.fileReads = 0;
    // Account "a" must be gone: the new file replaces the kept document and is not merged with it.
    EXPECT_EQ(loadFinanceData(ctx), elsewhere);
    EXPECT_EQ(client.fileReads, 1);
}

TEST_F(DocumentCacheTest, AChangeMeetingAnotherWriteIsAppliedToWhatThatWrote) {
    ASSERT_TRUE(saveAccount(ctx, test::cashAccount("a", "A")).ok());
    FinanceData elsewhere;
    elsewhere.accounts = {test::cashAccount("x", "X")};
    // The other program writes between this session's read and its write, once.
    client.before = [&](const std::string& command) {
        if (command != "write_finance_data_stamped") return;
        client.before = nullptr;
        writeElsewhere(elsewhere);
    };
    client.calls.clear();
    client.fileReads = 0;
    // The first attempt builds on the kept document with "a" and is refused, because the file now
    // holds "x". The file is then read once, "b" is added to what it holds, and the second write
    // goes through.
    auto written = saveAccount(ctx, test::cashAccount("b", "B"));
    ASSERT_TRUE(written.ok()) << written.error();
    // "a" is missing because the other program's document did not have it. Only the change itself
    // is repeated, not the session's earlier state.
    EXPECT_EQ(written->doc.accounts,
              (std::vector<Account>{test::cashAccount("x", "X"), test::cashAccount("b", "B")}));
    EXPECT_EQ(client.calls["write_finance_data_stamped"], 2);  // the first one refused
    EXPECT_EQ(client.fileReads, 1);
    // A later load must agree with what the retried change returned.
    EXPECT_EQ(loadFinanceDataStrict(ctx).value(), written->doc);
}

TEST_F(DocumentCacheTest, AChangeThatKeepsMeetingOtherWritesIsRefusedAndWritesNothing) {
    ASSERT_TRUE(saveAccount(ctx, test::cashAccount("a", "A")).ok());
    int round = 0;
    FinanceData elsewhere;
    client.before = [&](const std::string& command) {
        if (command != "write_finance_data_stamped") return;
        // A new id each round, x1, x2 and so on, makes the file differ every time, so no retry
        // finds the version it has just read.
        elsewhere.accounts = {test::cashAccount("x" + std::to_string(++round), "X")};
        writeElsewhere(elsewhere);
    };
    auto refused = saveAccount(ctx, test::cashAccount("b", "B"));
    client.before = nullptr;
    ASSERT_FALSE(refused.ok());
    // The error code tells this outcome apart from other failed writes.
    EXPECT_EQ(refused.error_code(), ErrorCode::DocumentChanged) << refused.error();
    // The file holds the other program's last document, with no trace of "b".
    EXPECT_EQ(loadFinanceDataStrict(ctx).value(), elsewhere);
}

// What putting a batch of changes back rests on: the documents as they were
// before it, written only over the version its last change wrote.
TEST_F(DocumentCacheTest, AnEarlierDocumentGoesBackOnlyOverTheVersionLastWritten) {
    ASSERT_TRUE(saveAccount(ctx, test::cashAccount("a", "A")).ok());
    ASSERT_TRUE(saveTransaction(ctx, tx("t1", -1)).ok());
    // The first round puts both documents back, so the second starts from the same state: account
    // "a" and transaction "t1".
    for (const bool changedSince : {false, true}) {
        SCOPED_TRACE(changedSince ? "changed since" : "unchanged");
        auto financeBefore = loadFinanceDataStamped(ctx);
        auto transactionsBefore = loadTransactionDocumentStamped(ctx);
        ASSERT_TRUE(financeBefore.ok() && transactionsBefore.ok());
        auto finance = saveAccount(ctx, test::cashAccount("b", "B"));
        auto transactions = deleteTransaction(ctx, "t1");
        ASSERT_TRUE(finance.ok() && transactions.ok());
        // Builds on the document the batch wrote, so the other program's version differs from it
        // by one account.
        FinanceData elsewhere = finance->doc;
        elsewhere.accounts.push_back(test::cashAccount("x", "X"));
        if (changedSince) writeElsewhere(elsewhere);

        // The content is the document from before the batch, but the stamp is the one its change
        // returned. The stamp from financeBefore would not match, as the batch itself has written
        // since.
        auto financeBack = saveFinanceDataIfUnchanged(ctx, financeBefore->doc, finance->stamp);
        auto transactionsBack =
            saveTransactionDocumentIfUnchanged(ctx, transactionsBefore->doc, transactions->stamp);
        // Holds in both rounds: the two documents are checked separately, so a foreign write to
        // the finance file does not stop the transactions from going back.
        ASSERT_TRUE(transactionsBack.ok()) << transactionsBack.error();
        EXPECT_EQ(loadTransactionDocument(ctx)->transactions, transactionsBefore->doc.transactions);
        if (changedSince) {
            ASSERT_FALSE(financeBack.ok());
            EXPECT_EQ(financeBack.error_code(), ErrorCode::DocumentChanged);
            // The refused write left the other program's document in place.
            EXPECT_EQ(loadFinanceDataStrict(ctx).value(), elsewhere);
        } else {
            ASSERT_TRUE(financeBack.ok()) << financeBack.error();
            EXPECT_EQ(loadFinanceDataStrict(ctx).value(), financeBefore->doc);
        }
    }
}

// Every way the session's profile or password changes drops what it kept, so
// a document never outlives its profile or its password.
struct Leaving {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Gets the settings as well as the session, because one case changes the stored name without
    // telling the session.
    std::function<void(Session&, QSettings&)> act;
    // Chooses the expected outcome: "Bo" means his open file is read, "Anna" means her protected
    // file is refused.
    const char* userAfter;
};

// WithParamInterface adds GetParam() to a fixture that already derives from Test.
class DocumentsAreDropped : public DocumentCacheTest,
                            public ::testing::WithParamInterface<Leaving> {};

TEST_P(DocumentsAreDropped, WhenTheSessionChanges) {
    protect("hemligt");
    ASSERT_TRUE(saveAccount(ctx, test::cashAccount("a", "Annas konto")).ok());
    ASSERT_TRUE(saveTransaction(ctx, tx("t", -5)).ok());
    // Bo's profile, open, with an account of its own.
    FinanceData bo;
    bo.accounts = {test::cashAccount("b", "Bos konto")};
    // No password, so Bo's document is written open and can be read without one.
    ASSERT_TRUE(write_finance_data(home.config(), "Bo", financeDataToText(bo), std::nullopt).ok());

    GetParam().act(session, settings);
    const DocumentCache& kept = session.documents();
    // Documents may still be in memory if they are filed under another user's name, as when the
    // name changes in the settings behind the session. What must not happen is that they count as
    // the current user's.
    EXPECT_FALSE(kept.finance && kept.user == session.getCurrentUser());
    EXPECT_FALSE(kept.transactions && kept.user == session.getCurrentUser());

    client.fileReads = 0;
    auto shown = loadFinanceDataStrict(ctx);
    // Wrapped in a string to compare the text; two char pointers would compare addresses.
    if (std::string(GetParam().userAfter) == "Bo") {
        ASSERT_TRUE(shown.ok()) << shown.error();
        EXPECT_EQ(*shown, bo);
        // One read shows that Bo's accounts came from his file.
        EXPECT_EQ(client.fileReads, 1);
    } else {
        // Anna's file without her password: nothing comes back from memory.
        ASSERT_FALSE(shown.ok());
        EXPECT_EQ(shown.error(), "Password required for encrypted user");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DocumentsAreDropped,
    ::testing::Values(
        Leaving{"SwitchProfile", [](Session& s, QSettings&) { s.setCurrentUser("Bo"); }, "Bo"},
        Leaving{"NameChangedInTheStore",
                [](Session&, QSettings& store) { store.setValue("currentUser", "Bo"); }, "Bo"},
        Leaving{"EnterAnotherProfile",
                [](Session& s, QSettings&) {
                    // The name changes first, then the password is taken away, as Bo's profile has
                    // none.
                    s.setCurrentUser("Bo");
                    s.setSessionPassword(std::nullopt);
                },
                "Bo"},
        Leaving{"PasswordCleared", [](Session& s, QSettings&) { s.clearSessionPassword(); },
                "Anna"}),
    [](const auto& way) { return std::string(way.param.name); });

TEST_F(DocumentCacheTest, SignOutAndPasswordChangesEmptyTheCache) {
    // The last action sets the same user again, and even that must empty the cache.
    for (const auto& act : std::vector<std::function<void()>>{
             [&] { session.forgetDocuments(); }, [&] { session.clearSessionPassword(); },
             [&] { session.setSessionPassword("nytt"); },
             [&] { session.setCurrentUser("Anna"); }}) {
        // Undoes the "nytt" that an earlier round left behind, so each round saves and loads
        // without a password.
        session.setSessionPassword(std::nullopt);
        ASSERT_TRUE(saveAccount(ctx, test::cashAccount("a", "A")).ok());
        ASSERT_TRUE(loadTransactionDocument(ctx).ok());
        // Without this check the expectations below would also pass if nothing had been kept in
        // the first place. The save fills the finance part and the load fills the transactions.
        ASSERT_TRUE(session.documents().finance && session.documents().transactions);
        act();
        EXPECT_FALSE(session.documents().finance);
        EXPECT_FALSE(session.documents().transactions);
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
