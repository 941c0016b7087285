/*
 * Checks how proposed categories are accepted and what the user is told after a batch change.
 * Accepting has two steps: proposalsToAccept picks the rows from the list as shown, and
 * acceptProposals applies them to the stored rows, which may have changed since. The done texts
 * are worked out by comparing the data before and after, so most text cases are built as small
 * variations of one starting state.
 */
#include "transactions/batch_changes.h"

#include <gtest/gtest.h>

#include "support/documents.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// Date and payee are fixed, so rows differ only in what a case names. The defaults make an
// uncategorised row that is no transfer, the kind that can show a proposal.
Transaction tx(std::string id, double amount, std::optional<std::string> category = {},
               bool transfer = false, std::string account = "lon") {
    return Transaction{std::move(id),      "2025-03-01",        amount,  "ICA",
                       std::move(account), std::move(category), transfer};
}

const std::vector<Category> kCategories = {{"mat", "Mat", "expense"}, {"lon", "Lön", "income"}};

TEST(AcceptProposals, TakesTheRowsThatShowAProposal) {
    // Each row as its category button shows it: a proposal ("Mat?") only for
    // an uncategorised row that is no transfer, and only for a category that
    // still exists.
    const std::vector<Transaction> month = {
        tx("proposed", -10),
        tx("categorised", -10, "mat"),
        tx("transfer", -10, {}, true),
        tx("none", -10),
        tx("gone", -10),
        tx("income", 500),
    };
    // "none" has no entry here, and "removed-category" is not in kCategories, so neither row is
    // picked. The map has no order of its own; the accepted rows come in the order of the month.
    const std::unordered_map<std::string, std::string> suggestions = {{"proposed", "mat"},
                                                                      {"categorised", "mat"},
                                                                      {"transfer", "mat"},
                                                                      {"gone", "removed-category"},
                                                                      {"income", "lon"}};
    const auto accepted = proposalsToAccept(month, kCategories, suggestions);
    // An ASSERT, because the lines below index the two elements.
    ASSERT_EQ(accepted.size(), 2u);
    EXPECT_EQ(accepted[0], tx("proposed", -10, "mat"));
    EXPECT_EQ(accepted[1], tx("income", 500, "lon"));
    EXPECT_EQ(acceptProposalsButtonText(accepted.size()), "Godkänn förslag (2)");
}

// Only "a" is still free to take its category. "b" has got another one meanwhile, "c" has become a
// transfer and "deleted" is no longer stored, while "d" was not among the accepted rows.
TEST(AcceptProposals, LeavesWhatChangedSinceTheListWasShown) {
    std::vector<Transaction> stored = {tx("a", -1), tx("b", -1, "other"), tx("c", -1, {}, true),
                                       tx("d", -1)};
    const std::vector<Transaction> accepted = {tx("a", -1, "mat"), tx("b", -1, "mat"),
                                               tx("c", -1, "mat"), tx("deleted", -1, "mat")};
    // Must be taken before acceptProposals, which changes the stored rows in place. The done text
    // needs the old state to count what changed.
    const TransactionDocument before{stored, kCategories};
    EXPECT_EQ(acceptProposals(stored, accepted), 1u);
    EXPECT_EQ(stored, (std::vector<Transaction>{tx("a", -1, "mat"), tx("b", -1, "other"),
                                                tx("c", -1, {}, true), tx("d", -1)}));
    EXPECT_EQ(proposalsAcceptedText(before, TransactionDocument{stored, kCategories}),
              "Godkände 1 förslag");
}

FinanceData finance(std::vector<std::string> accountIds, std::vector<Snapshot> records) {
    FinanceData d;
    for (const auto& id : accountIds) d.accounts.push_back(test::cashAccount(id, "Konto " + id));
    d.snapshots = std::move(records);
    return d;
}

// Holds one amount, for account "a", so two records with the same id and date differ only in that
// amount.
Snapshot record(std::string id, std::string date, double amount) {
    return Snapshot{std::move(id), std::move(date), {{"a", amount, {}}}, {}};
}

TEST(BatchTexts, BalanceImportCountsTheRecordsAndAccountsItChanged) {
    const FinanceData before = finance({"a"}, {record("s1", "2025-01-05", 1)});
    FinanceData withGoal = finance({"a", "new"}, {record("s1", "2025-01-05", 1)});
    withGoal.goals.push_back(Goal{"g", "Buffert", std::nullopt, 1000, std::nullopt, {}});
    // In the first case s2 is new and s1 unchanged, which counts one record even though s1 has
    // moved to second place. In the second, s1 also goes from 1 to 5, which makes two. With no new
    // account, that half of the sentence is left out.
    struct Case {
        FinanceData after;
        const char* text;
    } const cases[] = {
        {finance({"a", "b", "c"}, {record("s2", "2025-02-05", 2), record("s1", "2025-01-05", 1)}),
         "Importerade 1 månadskoll och 2 nya konton"},
        {finance({"a", "b"}, {record("s2", "2025-02-05", 2), record("s1", "2025-01-05", 5)}),
         "Importerade 2 månadskollar och 1 nytt konto"},
        {finance({"a"}, {record("s1", "2025-01-05", 1)}), "Importerade 0 månadskollar"},
    };
    for (const Case& c : cases) EXPECT_EQ(balanceImportDoneText(before, c.after), c.text);
    // With a single record, the first and last date of the range are the same.
    EXPECT_EQ(restoreDoneText(before),
              "Återställde backupen: 1 konto, 1 månadskoll (2025-01-05 – 2025-01-05)");
}

TEST(BatchTexts, StatementImportNamesTheAccountWhenThereIsOne) {
    const std::vector<Account> accounts = {test::cashAccount("lon", "Lönekonto"),
                                           test::cashAccount("spar", "Sparkonto")};
    const TransactionDocument before{{tx("old", -1)}, kCategories};
    // Adds the rows to a copy of the starting document, so the difference is exactly what the case
    // lists and "old" is not counted.
    auto after = [&](std::vector<Transaction> added) {
        TransactionDocument d = before;
        d.transactions.insert(d.transactions.end(), added.begin(), added.end());
        return d;
    };
    // The account is named when the new rows all belong to one account that is in the list. Rows
    // for both "lon" and "spar", or for the unlisted "unknown", leave the name out.
    struct Case {
        TransactionDocument after;
        const char* text;
    } const cases[] = {
        {after({tx("n1", -1), tx("n2", 3)}), "Importerade 2 transaktioner till Lönekonto"},
        {after({tx("n1", -1)}), "Importerade 1 transaktion till Lönekonto"},
        {after({tx("n1", -1), tx("n2", 3, {}, false, "spar")}), "Importerade 2 transaktioner"},
        {after({tx("n1", -1, {}, false, "unknown")}), "Importerade 1 transaktion"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statementImportDoneText(before, c.after, accounts), c.text);
}

TEST(BatchTexts, OnlyAccountsAddedIsTheAccountOfTheImportDialog) {
    const FinanceData before = finance({"a"}, {record("s1", "2025-01-05", 1)});
    FinanceData withGoal = finance({"a", "new"}, {record("s1", "2025-01-05", 1)});
    withGoal.goals.push_back(Goal{"g", "Buffert", std::nullopt, 1000, std::nullopt, {}});
    // The only true case appends an account and leaves all else alone. The others fail for one
    // reason each: no new account, the amount of s1 changed from 1 to 2, the new account placed
    // before the old one, or a goal added as well.
    struct Case {
        FinanceData after;
        bool onlyAdded;
    } const cases[] = {
        {finance({"a", "new"}, {record("s1", "2025-01-05", 1)}), true},
        {finance({"a"}, {record("s1", "2025-01-05", 1)}), false},
        {finance({"a", "new"}, {record("s1", "2025-01-05", 2)}), false},
        {finance({"new", "a"}, {record("s1", "2025-01-05", 1)}), false},
        {withGoal, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onlyAccountsAdded(before, c.after), c.onlyAdded) << c.after.accounts[0].id;
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
