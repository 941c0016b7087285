// The window follows the profile's files as another program changes them (the
// other computer through a synced folder, a script): the open view shows the
// new content and keeps the scroll position, the selection, the focus and
// what the user is typing; the start page follows the profiles in the data
// folder; and a password changed elsewhere is asked for before anything is
// written.
#include <QLineEdit>

#include "client/FinanceStore.h"
#include "client/TransactionStore.h"
#include "networth/MonthlyTableModel.h"
#include "networth/MonthlyTableView.h"
#include "shell_fixture.h"
#include "support/documents.h"
#include "support/process.h"
#include "support/store_session.h"
#include "text/calendar.h"
#include "transactions/MonthTable.h"
#include "transactions/category_picker.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// The other program's changes are seen well within this.
constexpr std::chrono::seconds kFollowed{2};

class LiveReloadTest : public ShellTest {
protected:
    LiveReloadTest() {
        createProfile("Anna");
        FinanceData start;
        start.accounts = {cashAccount("x", "Lön"), cashAccount("y", "Spar")};
        start.snapshots = {Snapshot{"s", "2025-01-05", {{"x", 1, {}}, {"y", 1, {}}}, {}}};
        EXPECT_TRUE(saveFinanceData(other.ctx, start).ok());
    }

    FinanceData stored() { return loadFinanceDataStrict(other.ctx).value(); }

    // What the overview's monthly table shows in the record's cell of an account.
    QString cell(MonthlyTableView* table, const char* account) {
        MonthlyTableModel* model = table->model();
        return model->data(model->index(model->rowOf("s"), model->columnOf(account))).toString();
    }

    OtherWriter other{home, *client, "Anna"};
};

TEST_F(LiveReloadTest, TheOverviewShowsAnotherWritersCellAndKeepsTheEditorBeingTyped) {
    open();
    signIn("Anna");
    auto* table = find<MonthlyTableView>("monthlyTable");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->openEditor("s", "x"));
    QTest::keyClicks(table->editor(), "7");

    ASSERT_TRUE(setSnapshotAmount(other.ctx, "s", "y", 500).ok());
    ASSERT_TRUE(waitUntil([&] { return cell(table, "y").contains("500"); },
                          "the overview shows the other writer's cell", kFollowed));
    ASSERT_NE(table->editor(), nullptr);
    EXPECT_EQ(table->editor()->text(), "7");
    EXPECT_TRUE(table->editor()->hasFocus());

    // Its save is a change of that one cell, on the record as stored now.
    QTest::keyClick(table->editor(), Qt::Key_Return);
    waitForViews();
    const std::vector<BalanceEntry> both{{"x", 7, {}}, {"y", 500, {}}};
    EXPECT_EQ(stored().snapshots.at(0).balances, both);

    // A record removed elsewhere takes its open editor with it, and says so.
    ASSERT_TRUE(table->openEditor("s", "y"));
    ASSERT_TRUE(deleteSnapshot(other.ctx, "s").ok());
    ASSERT_TRUE(waitUntil([&] { return table->model()->rowOf("s") < 0; },
                          "the overview drops the removed record", kFollowed));
    EXPECT_EQ(table->editor(), nullptr);
    ASSERT_EQ(dialogs.notices.size(), 1);
    EXPECT_TRUE(dialogs.notices.at(0).contains("annan dator"));
}

TEST_F(LiveReloadTest, TheAccountsViewFollowsAndKeepsTheFocusedControl) {
    open();
    signIn("Anna");
    click("nav:accounts");
    auto* edit = find<QPushButton>("edit:y");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();

    ASSERT_TRUE(changeAccount(other.ctx, {"x", "Lönekonto", {}, {}, {}}).ok());
    ASSERT_TRUE(waitUntil(
        [&] {
            auto* name = find<QLabel>("accountName:x");
            return name && name->text() == "Lönekonto";
        },
        "the accounts view shows the name given elsewhere", kFollowed));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "edit:y");
}

TEST_F(LiveReloadTest, TheTransactionsViewFollowsAndKeepsTheSelectedRow) {
    ASSERT_TRUE(client->callVoid("set_show_transactions", {{"enabled", true}}).ok());
    const std::string date = dateText(localToday());  // the month the view opens on
    std::vector<Transaction> rows;
    for (const char* id : {"t", "u"}) {
        Transaction t;
        t.id = id;
        t.date = date;
        t.amount = -120;
        t.description = std::string("Köp ") + id;
        t.accountId = "x";
        rows.push_back(t);
    }
    ASSERT_TRUE(saveTransactions(other.ctx, rows).ok());
    open();
    signIn("Anna");
    click("nav:transaktioner");
    auto* table = find<MonthTableView>("monthTable");
    ASSERT_NE(table, nullptr);
    auto* model = table->monthModel();
    auto rowOf = [&](const std::string& id) {
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->transaction(r).id == id) return r;
        return -1;
    };
    table->setCurrentIndex(model->index(rowOf("u"), MonthTableModel::CategoryColumn));
    table->setFocus();

    ASSERT_TRUE(changeTransaction(other.ctx, rows[1], withCategory(rows[1], "cat-mat")).ok());
    ASSERT_TRUE(waitUntil(
        [&] { return model->transaction(rowOf("u")).categoryId == "cat-mat"; },
        "the transactions view shows the category set elsewhere", kFollowed));
    EXPECT_EQ(table->currentIndex().row(), rowOf("u"));
    EXPECT_TRUE(table->hasFocus());
}

TEST_F(LiveReloadTest, TheStartPageFollowsTheProfilesInTheDataFolder) {
    open();
    ASSERT_NE(find<QAbstractButton>("profile:Anna"), nullptr);
    // What a sync engine does when the other computer made a profile or
    // removed one.
    const auto users = home.data_dir() / "users";
    std::filesystem::create_directories(users / "Bo");
    ASSERT_TRUE(waitUntil([&] { return find<QAbstractButton>("profile:Bo") != nullptr; },
                          "the start page shows the profile that appeared", kFollowed));
    std::filesystem::remove_all(users / "Anna");
    ASSERT_TRUE(waitUntil([&] { return find<QAbstractButton>("profile:Anna") == nullptr; },
                          "the start page drops the profile that vanished", kFollowed));
}

TEST_F(LiveReloadTest, APasswordChangedElsewhereIsAskedForBeforeAnythingIsWritten) {
    protect("Anna", "gammalt");
    open();
    signIn("Anna", "gammalt");
    ASSERT_FALSE(root().startPageShown());
    ASSERT_EQ(run_app({"call", "change_user_password",
                       R"({"userName":"Anna","currentPassword":"gammalt","newPassword":"nytt"})"},
                      home.path())
                  .exit_code,
              0);
    ASSERT_TRUE(waitUntil([&] { return dialog("passwordPrompt") != nullptr; },
                          "the window asks for the new password", kFollowed));
    EXPECT_EQ(text("passwordChangedNote"),
              QStringLiteral("Lösenordet har ändrats på en annan dator."));

    // Nothing is written with the old password meanwhile.
    const auto balances = home.data_dir() / "users" / "Anna" / "balances.json";
    const std::string before = slurp(balances);
    const StoreContext window{*client, *session};
    EXPECT_FALSE(setSnapshotAmount(window, "s", "x", 9).ok());
    EXPECT_EQ(slurp(balances), before);

    type("passwordField", "nytt");
    pressEnter("passwordField");
    EXPECT_EQ(dialog("passwordPrompt"), nullptr);
    EXPECT_FALSE(root().startPageShown());
    ASSERT_TRUE(setSnapshotAmount(window, "s", "x", 9).ok());
    other.session.setSessionPassword("nytt");
    EXPECT_EQ(stored().snapshots.at(0).balances.at(0).amount, 9);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
