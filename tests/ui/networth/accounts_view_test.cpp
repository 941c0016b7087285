/*
 * Drives the accounts view through its named widgets and then reads the stored document back, so a
 * test covers both what the user sees and what gets written. A test seeds the document with
 * store(), or relies on the fixture starting without accounts, before show() builds the view.
 * Questions take their answers from dialogs.answers, which has to be filled before the click that
 * asks, while dialogs.notices gathers the messages over the whole test. Equal fileText() before
 * and after a step is the proof that the step wrote nothing.
 */
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "client/FinanceStore.h"
#include "networth/AccountsView.h"
#include "support/store_session.h"
#include "view_fixture.h"
#include "widgets/GoneElsewhere.h"
#include "widgets/OverlayDialog.h"

namespace saldovyn::test {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Assets "a1" (order 1), "a2" (order 2), "a3" (order 3, hidden) and liabilities
// "l1" (order 0), "l2" (order 1); "a1" has amounts in one record.
constexpr char kDocument[] = R"({"accounts": [
  {"id": "a1", "name": "Sparkonto", "type": "asset", "subtype": "cash", "order": 1},
  {"id": "a2", "name": "Fonder", "type": "asset", "subtype": "equity", "order": 2},
  {"id": "a3", "name": "Gammalt", "type": "asset", "subtype": "cash", "order": 3, "hidden": true},
  {"id": "l1", "name": "Bolån", "type": "liability", "order": 0},
  {"id": "l2", "name": "Billån", "type": "liability", "order": 1}],
 "balances": [],
 "snapshots": [{"id": "s1", "date": "2025-01-05", "balances": [{"accountId": "a1", "amount": 5}]},
               {"id": "s2", "date": "2024-12-05", "balances": []}]})";

class AccountsViewTest : public ViewTest {
protected:
    // The result refers into d, so a caller that passes the temporary from document() has to read
    // the field in the same expression or copy the account. An unknown id fails the test but
    // yields an empty account, so the expectations after it can still run.
    const Account& account(const FinanceData& d, const std::string& id) {
        static const Account none;
        const Account* a = d.accountById(id);
        EXPECT_NE(a, nullptr) << id;
        return a ? *a : none;
    }
    // Null means that no such dialog is open; the tests rely on that to check closing as well as
    // opening.
    OverlayDialog* dialog(const QString& name) { return find<OverlayDialog>(name); }
};

TEST_F(AccountsViewTest, OpeningNumbersAccountsWithoutOrderAndStoresThem) {
    // Numbering goes on from the highest order within a type: x holds 3, so y gets 4 and the
    // hidden z gets 5. Liabilities count on their own, and with no order among them l starts at 0.
    store(R"({"accounts": [
      {"id": "x", "name": "X", "type": "asset", "order": 3},
      {"id": "y", "name": "Y", "type": "asset"},
      {"id": "l", "name": "L", "type": "liability"},
      {"id": "z", "name": "Z", "type": "asset", "hidden": true}],
     "balances": [], "snapshots": []})");
    show<AccountsView>();
    // Nothing has been clicked yet, so any order found here was stored by opening the view.
    const FinanceData d = document();
    EXPECT_EQ(account(d, "x").order, 3.0);
    EXPECT_EQ(account(d, "y").order, 4.0);
    EXPECT_EQ(account(d, "z").order, 5.0);
    EXPECT_EQ(account(d, "l").order, 0.0);
    ASSERT_NE(find<QWidget>("hiddenAccountsToggle"), nullptr);
    EXPECT_EQ(find<QAbstractButton>("hiddenAccountsToggle")->text(),
              QStringLiteral("Visa dolda konton (1)"));
}

TEST_F(AccountsViewTest, FirstAccountOfATypeGetsOrderOneAndCancelKeepsTheFields) {
    show<AccountsView>();
    ASSERT_NE(find<QWidget>("noAccountsText"), nullptr);
    click("addAccountButton");
    ASSERT_NE(dialog("addAccountDialog"), nullptr);
    // The name field is still empty, which keeps the accept button disabled.
    EXPECT_FALSE(find<QAbstractButton>("accountDialogAccept")->isEnabled());
    // The spaces around the name are deliberate: they show below that neither Cancel nor saving
    // trims the text.
    QTest::keyClicks(find<QLineEdit>("accountNameField"), "  Bolån ");
    find<QRadioButton>("typeLiability")->click();
    EXPECT_EQ(find<QRadioButton>("subtypeCash"), nullptr);  // only for assets
    click("cancelButton");
    EXPECT_EQ(dialog("addAccountDialog"), nullptr);

    // The same view opens the dialog again, so the fields can only hold what was typed before
    // Cancel.
    click("addAccountButton");
    auto* field = find<QLineEdit>("accountNameField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("  Bolån "));
    EXPECT_TRUE(find<QRadioButton>("typeLiability")->isChecked());
    // Return in the name field has to save just as the accept button does.
    QTest::keyClick(field, Qt::Key_Return);
    waitForViews();

    EXPECT_EQ(dialog("addAccountDialog"), nullptr);
    const FinanceData d = document();
    ASSERT_EQ(d.accounts.size(), 1u);
    EXPECT_EQ(d.accounts[0].name, "  Bolån ");  // stored as typed
    EXPECT_EQ(d.accounts[0].type, "liability");
    EXPECT_FALSE(d.accounts[0].subtype.has_value());
    // An account added by hand starts at 1 when its type is empty, unlike the numbering at
    // opening, where a lone liability gets 0.
    EXPECT_EQ(d.accounts[0].order, 1.0);
    EXPECT_FALSE(d.accounts[0].hidden.has_value());
}

TEST_F(AccountsViewTest, MovesExchangeOrdersAndDoNothingAtTheEndsOrWhenHidden) {
    struct Case {
        const char* button;
        const char* moved;
        const char* other;  // nullptr: nothing may be written
    } const cases[] = {
        {"moveUp:a1", "a1", nullptr},    // first asset
        {"moveDown:a2", "a2", nullptr},  // last visible asset (a3 is hidden)
        {"moveDown:l2", "l2", nullptr},  // last liability
        {"moveUp:a3", "a3", nullptr},    // hidden
        {"moveDown:a3", "a3", nullptr}, {"moveDown:a1", "a1", "a2"}, {"moveUp:l2", "l2", "l1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts from the same orders; otherwise an exchange in one case would decide
        // which account is first or last in the next.
        store(kDocument);
        auto* view = show<AccountsView>();
        // The row of a3 has to be brought out before its buttons can be pressed.
        if (std::string(c.moved) == "a3") click("hiddenAccountsToggle");
        // Read after the view is open and the toggle is pressed, so a write made by either is not
        // blamed on the move.
        const std::string before = fileText();
        const FinanceData old = document();
        click(c.button);
        if (!c.other) {
            EXPECT_EQ(fileText(), before);
        } else {
            const FinanceData d = document();
            // For moveDown:a1 the orders 1 and 2 change places, so a1 ends at 2 and a2 at 1, while
            // the hidden a3 keeps 3.
            EXPECT_EQ(account(d, c.moved).order, account(old, c.other).order);
            EXPECT_EQ(account(d, c.other).order, account(old, c.moved).order);
            EXPECT_EQ(account(d, "a3").order, 3.0);
        }
        EXPECT_TRUE(dialogs.notices.isEmpty());
        (void)view;
    }
}

TEST_F(AccountsViewTest, SavingAnUsedAccountAsksFirstAndCancelChangesNothing) {
    store(kDocument);
    show<AccountsView>();
    click("edit:a1");
    ASSERT_NE(dialog("editAccountDialog"), nullptr);
    // The count is 1 because only record s1 holds an amount for a1; s2 has no balances.
    EXPECT_EQ(find<QLabel>("usageWarning")->text(),
              QStringLiteral("Detta konto används i 1 månadskoll. Att ändra typen kommer påverka "
                             "all historisk data."));
    const std::string before = fileText();
    auto* field = find<QLineEdit>("accountNameField");
    field->selectAll();
    QTest::keyClicks(field, "Buffert");

    // The answer is queued first because the question is put and answered within the click. It is
    // asked although only the name was changed.
    dialogs.answers.push_back(false);  // Cancel
    click("accountDialogAccept");
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0],
              QStringLiteral("Detta konto används i 1 månadskoll. Att ändra typen kommer påverka "
                             "all historisk data. Vill du fortsätta?"));
    EXPECT_EQ(fileText(), before);
    ASSERT_NE(dialog("editAccountDialog"), nullptr);

    // The dialog stayed open with the typed name, so a second accept saves it without any
    // retyping.
    dialogs.answers.push_back(true);
    click("accountDialogAccept");
    EXPECT_EQ(dialog("editAccountDialog"), nullptr);
    EXPECT_EQ(account(document(), "a1").name, "Buffert");
    EXPECT_EQ(dialogs.notices, QStringList{QStringLiteral("Konto uppdaterat")});
}

TEST_F(AccountsViewTest, AssetBecomingALiabilityLosesItsSubtypeAndKeepsHiddenAndOrder) {
    store(kDocument);
    show<AccountsView>();
    click("hiddenAccountsToggle");
    click("edit:a3");
    ASSERT_NE(dialog("editAccountDialog"), nullptr);
    // No record holds an amount for a3, so there is neither a warning here nor a question on
    // saving.
    EXPECT_EQ(find<QLabel>("usageWarning"), nullptr);
    find<QRadioButton>("typeLiability")->click();
    click("accountDialogAccept");

    EXPECT_TRUE(dialogs.questions.isEmpty());
    // A copy, since the document it is read from is gone at the end of this statement.
    const Account a = account(document(), "a3");
    EXPECT_EQ(a.type, "liability");
    EXPECT_FALSE(a.subtype.has_value());
    EXPECT_EQ(a.hidden, true);
    EXPECT_EQ(a.order, 3.0);
}

// The edit panel saves the fields the user changed, on the account as it is
// stored now: a type changed elsewhere while the panel was open stays. An
// account removed elsewhere refuses a change with a notice and leaves the list.
TEST_F(AccountsViewTest, AnEditKeepsAFieldChangedElsewhereAndARemovedAccountRefusesIt) {
    store(kDocument);
    show<AccountsView>();
    OtherWriter other{home, *client, "Anna"};
    click("edit:a2");
    // Only the type is given; the empty members leave the rest alone. It has to come after the
    // panel opened, so that the panel still holds the old type.
    ASSERT_TRUE(changeAccount(other.ctx, {"a2", {}, "liability", {}, {}}).ok());
    auto* field = find<QLineEdit>("accountNameField");
    field->selectAll();
    QTest::keyClicks(field, "Aktier");
    click("accountDialogAccept");
    const Account a2 = account(document(), "a2");
    EXPECT_EQ(a2.name, "Aktier");
    EXPECT_EQ(a2.type, "liability");
    EXPECT_FALSE(a2.subtype.has_value());
    EXPECT_EQ(a2.order, 2.0);

    ASSERT_TRUE(deleteAccount(other.ctx, "l2").ok());
    // Read after the other writer's deletion, so equality further down shows that the refused
    // click added no write of its own.
    const std::string removed = fileText();
    click("toggleHidden:l2");
    // The list is never cleared, so the notice from the edit of a2 comes first.
    EXPECT_EQ(dialogs.notices,
              (QStringList{QStringLiteral("Konto uppdaterat"), goneElsewhereText(Gone::Account)}));
    EXPECT_EQ(fileText(), removed);
    EXPECT_EQ(find<QWidget>("accountName:l2"), nullptr);
    EXPECT_NE(find<QWidget>("accountName:l1"), nullptr);
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn::test
