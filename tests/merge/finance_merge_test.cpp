/*
 * Runs a three-way merge of finance documents and checks its result: a base, this computer's
 * edited document and a copy edited elsewhere go in, a merged document and a report come out. The
 * usual pattern is to build one small household, edit two copies of it independently, merge, and
 * compare document, conflict ids and kept ids. After the table of rules come the conflict texts,
 * amounts filled from a file, a merge with no base, and record order. The last test states general
 * properties over seeded random edits, where no expected document is written out by hand.
 */
#include "merge/finance_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finance/finance_changes.h"
#include "merge/random_documents.h"
#include "support/documents.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

// The last member of the record stays empty; the others are taken by value so that literals can be
// moved straight in.
Snapshot record(std::string id, std::string date, std::vector<BalanceEntry> balances) {
    return Snapshot{std::move(id), std::move(date), std::move(balances), {}};
}

// Two accounts and two records, the newest first.
FinanceData household() {
    FinanceData d;
    // The edits below go by position: index 0 is lon and index 1 is spar, in the accounts and in
    // each record's balances. A new account or record here must keep that, or pop_back() and
    // begin() + 1 hit something else.
    d.accounts = {test::cashAccount("lon", "Lönekonto"), test::cashAccount("spar", "Sparkonto")};
    d.snapshots = {record("dec", "2026-12-05", {{"lon", 38397, {}}, {"spar", 1000, {}}}),
                   record("nov", "2026-11-05", {{"lon", 30000, {}}, {"spar", 900, {}}})};
    return d;
}

// Keeps the report's order and any repeated id, so comparing with a literal vector checks the
// number and order of conflicts as well as their names.
std::vector<std::string> conflictIds(const MergeReport& report) {
    std::vector<std::string> ids;
    for (const auto& c : report.conflicts) ids.push_back(c.id);
    return ids;
}

std::vector<std::string> keptIds(const MergeReport& report) {
    std::vector<std::string> ids;
    for (const auto& k : report.kept) ids.push_back(k.id);
    return ids;
}

TEST(FinanceMerge, DecidesEachValueAsTheRulesSay) {
    using Edit = std::function<void(FinanceData&)>;
    // Builds an edit instead of making it, so one call can serve as local change, copy change or
    // expected result. The pointers are captured by value and must outlive the edit, which string
    // literals do. A record id that matches nothing leaves the document as it was.
    auto cell = [](const char* record, const char* account, std::optional<double> amount) -> Edit {
        return [=](FinanceData& d) {
            // As the monthly table sets a cell: in place, appended, or taken out.
            for (auto& s : d.snapshots) {
                if (s.id != record) continue;
                auto it =
                    std::find_if(s.balances.begin(), s.balances.end(),
                                 [&](const BalanceEntry& e) { return e.accountId == account; });
                // An empty amount means the cell is taken out, which differs from a zero; taking
                // out a cell that is already missing does nothing.
                if (!amount) {
                    if (it != s.balances.end()) s.balances.erase(it);
                } else if (it != s.balances.end()) {
                    // Only the number is replaced; whatever else the entry holds stays.
                    it->amount = *amount;
                } else {
                    s.balances.push_back({account, *amount, {}});
                }
            }
        };
    };
    auto none = [](FinanceData&) {};
    struct Case {
        const char* name;
        Edit local, copy;
        // An edit rather than a document, so a case states only what differs from the base after
        // the merge.
        Edit expected;  // applied to the base
        std::vector<std::string> conflicts;
        std::vector<std::string> kept;
    };
    // Conflicts and kept ids are separate outcomes. Two new values for one cell ask the user and
    // default to local, as with 38397.5 against 38500. A deleted record edited on the other side
    // comes back without a question and is listed as kept.
    const std::vector<Case> cases = {
        {"different cells of one record, one each",
         cell("dec", "lon", 1),
         cell("dec", "spar", 2),
         [&](FinanceData& d) {
             cell("dec", "lon", 1)(d);
             cell("dec", "spar", 2)(d);
         },
         {},
         {}},
        {"the same change on both sides",
         cell("dec", "lon", 5),
         cell("dec", "lon", 5),
         cell("dec", "lon", 5),
         {},
         {}},
        {"one cell, two new values: this computer's by default",
         cell("dec", "lon", 38397.5),
         cell("dec", "lon", 38500),
         cell("dec", "lon", 38397.5),
         {"snapshot/dec/balance/lon"},
         {}},
        {"a cell emptied here and changed there is a conflict too",
         cell("dec", "lon", std::nullopt),
         cell("dec", "lon", 7),
         cell("dec", "lon", std::nullopt),
         {"snapshot/dec/balance/lon"},
         {}},
        {"a record deleted and unchanged on the other side",
         [](FinanceData& d) { d.snapshots.pop_back(); },
         none,
         [](FinanceData& d) { d.snapshots.pop_back(); },
         {},
         {}},
        {"a record deleted here and edited there is kept as edited",
         [](FinanceData& d) { d.snapshots.pop_back(); },
         cell("nov", "lon", 31000),
         cell("nov", "lon", 31000),
         {},
         {"snapshot/nov"}},
        {"an account added there, transactions' account renamed here",
         [](FinanceData& d) { d.accounts[0].name = "Lön"; },
         [](FinanceData& d) { d.accounts.push_back(test::cashAccount("kort", "Kortkonto")); },
         [](FinanceData& d) {
             d.accounts[0].name = "Lön";
             d.accounts.push_back(test::cashAccount("kort", "Kortkonto"));
         },
         {},
         {}},
        {"an account deleted with its amounts, the other side unchanged",
         [](FinanceData& d) {
             // Removes spar; its amount is the last one in both records, so the pop_back() below
             // takes out exactly the amounts that belong to it.
             d.accounts.erase(d.accounts.begin() + 1);
             for (auto& s : d.snapshots) s.balances.pop_back();
         },
         cell("dec", "lon", 1),
         [](FinanceData& d) {
             d.accounts.erase(d.accounts.begin() + 1);
             for (auto& s : d.snapshots) s.balances.pop_back();
             // Index 0 is still lon after spar's amounts are gone. The result combines the
             // deletion with the copy's edit: dec holds lon 1 alone and nov holds lon 30000 alone.
             d.snapshots[0].balances[0].amount = 1;
         },
         {},
         {}},
        {"an account deleted here whose amount changed there stays with its amounts",
         [](FinanceData& d) {
             // The copy changes only nov's amount, 900 to 950, yet the expected result is the
             // whole base with that edit: the account returns, and so does dec's untouched 1000.
             // One kept id, the account's, stands for all of it.
             d.accounts.erase(d.accounts.begin() + 1);
             for (auto& s : d.snapshots) s.balances.pop_back();
         },
         cell("nov", "spar", 950),
         cell("nov", "spar", 950),
         {},
         {"account/spar"}},
        {"both change the record's date differently",
         [](FinanceData& d) { d.snapshots[0].date = "2026-12-06"; },
         [](FinanceData& d) { d.snapshots[0].date = "2026-12-07"; },
         [](FinanceData& d) { d.snapshots[0].date = "2026-12-06"; },
         {"snapshot/dec/date"},
         {}},
        {"savings goals merge by id like accounts",
         [](FinanceData& d) {
             d.goals.push_back({"resa", "Resa", std::nullopt, 20000, std::nullopt, {}});
         },
         [](FinanceData& d) {
             d.goals.push_back({"bil", "Bil", "spar", 90000, "2027-06-01", {}});
         },
         [](FinanceData& d) {
             // The copy's goal is expected ahead of the local one, although each side appended its
             // own at the end.
             d.goals.push_back({"bil", "Bil", "spar", 90000, "2027-06-01", {}});
             d.goals.push_back({"resa", "Resa", std::nullopt, 20000, std::nullopt, {}});
         },
         {},
         {}},
        {"members the application does not know survive and merge",
         [](FinanceData& d) {
             d.accounts[0].extra = {{"färg", "blå"}};
         },
         [](FinanceData& d) {
             d.accounts[0].extra = {{"ikon", "🏦"}};
         },
         [](FinanceData& d) {
             // Each side added a different member to the same account, so both are expected, with
             // no conflict on the account.
             d.accounts[0].extra = {{"färg", "blå"}, {"ikon", "🏦"}};
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FinanceData base = household();
        // All three start from the same fresh base, so no case sees another's edits and any
        // difference comes from the case's own.
        FinanceData local = base, copy = base, expected = base;
        c.local(local);
        c.copy(copy);
        c.expected(expected);
        // No choices are passed, so every conflict in the table is settled by its default, the
        // local value.
        const auto merged = mergeFinanceData(&base, local, copy);
        EXPECT_EQ(merged.doc, expected);
        EXPECT_EQ(conflictIds(merged.report), c.conflicts);
        EXPECT_EQ(keptIds(merged.report), c.kept);
    }
}

TEST(FinanceMerge, AConflictShowsBothValuesAsTheUserKnowsThem) {
    const FinanceData base = household();
    FinanceData local = base, copy = base;
    local.snapshots[0].balances[0].amount = 38397;
    copy.snapshots[0].balances[0].amount = 38500;
    local.snapshots[0].balances[0].amount = 38397.4;
    const auto merged = mergeFinanceData(&base, local, copy);
    // Must be fatal: the next line indexes the first conflict.
    ASSERT_EQ(merged.report.conflicts.size(), 1u);
    const MergeConflict& c = merged.report.conflicts[0];
    // The subject is made of the record's date and the account's name, while the conflict id uses
    // their ids.
    EXPECT_EQ(c.subject, "2026-12-05 · Lönekonto");
    // Decimals appear only when there is a fraction: 38397.4 gets two, 38500 none. The spaces are
    // no-break ones, so an ordinary space here would fail the comparison.
    EXPECT_EQ(c.localText, "38\u00A0397,40\u00A0kr");
    EXPECT_EQ(c.copyText, "38\u00A0500\u00A0kr");
    // The raw numbers travel beside the texts, unrounded and unformatted.
    EXPECT_EQ(c.local, 38397.4);
    EXPECT_EQ(c.copy, 38500);
    // Choosing the copy's value takes it.
    const auto chosen = mergeFinanceData(&base, local, copy, {{c.id, Side::Copy}});
    EXPECT_EQ(chosen.doc.snapshots[0].balances[0].amount, 38500);
}

TEST(FinanceMerge, AnAmountsSourceMergesWithItsAmount) {
    const FinanceData base = household();
    const AmountSource file{"nordea.csv", "2026-12-03"};
    // A fatal assertion returns from the enclosing function, which must therefore be void. In
    // these lambdas it ends only the lambda, and the test goes on.
    auto fill = [&](FinanceData& d) {
        ASSERT_TRUE(setSnapshotAmountFromFile(d, "dec", "lon", 38500, file));
    };
    auto type = [](FinanceData& d, double amount) {
        ASSERT_TRUE(setSnapshotAmount(d, "dec", "lon", amount));
    };
    {
        SCOPED_TRACE("filled here, another cell changed there");
        FinanceData local = base, copy = base;
        fill(local);
        ASSERT_TRUE(setSnapshotAmount(copy, "nov", "spar", 950));
        const auto merged = mergeFinanceData(&base, local, copy);
        EXPECT_TRUE(merged.report.conflicts.empty());
        EXPECT_EQ(amountSource(*merged.doc.snapshots[0].entryFor("lon")), file);
        EXPECT_EQ(merged.doc.snapshots[1].amountFor("spar"), 950);
    }
    {
        SCOPED_TRACE("filled there, then typed here");
        FinanceData filled = base;
        fill(filled);
        // The filled document is the base here, so the copy is unchanged and only local has an
        // edit. Typing 40000 drops the source, and the merge must carry that removal through
        // instead of restoring the source from the copy.
        FinanceData local = filled, copy = filled;
        type(local, 40000);
        const auto merged = mergeFinanceData(&filled, local, copy);
        EXPECT_TRUE(merged.report.conflicts.empty());
        EXPECT_EQ(merged.doc.snapshots[0].amountFor("lon"), 40000);
        EXPECT_FALSE(amountSource(*merged.doc.snapshots[0].entryFor("lon")));
    }
    {
        SCOPED_TRACE("the same amount typed there: the source is a member like any other");
        FinanceData local = base, copy = base;
        fill(local);
        // Both sides now hold 38500, so the amounts agree; the source is a change made on one side
        // only and is taken without a question.
        type(copy, 38500);
        const auto merged = mergeFinanceData(&base, local, copy);
        EXPECT_TRUE(merged.report.conflicts.empty());
        EXPECT_EQ(merged.doc.snapshots[0].amountFor("lon"), 38500);
        EXPECT_EQ(amountSource(*merged.doc.snapshots[0].entryFor("lon")), file);
    }
    {
        SCOPED_TRACE("another amount typed there: one conflict, the source goes with its amount");
        FinanceData local = base, copy = base;
        fill(local);
        type(copy, 38000);
        const auto merged = mergeFinanceData(&base, local, copy);
        // Fatal, since the second merge uses this very id as the key of its choice.
        ASSERT_EQ(conflictIds(merged.report),
                  (std::vector<std::string>{"snapshot/dec/balance/lon"}));
        EXPECT_EQ(amountSource(*merged.doc.snapshots[0].entryFor("lon")), file);
        const auto theirs =
            mergeFinanceData(&base, local, copy, {{"snapshot/dec/balance/lon", Side::Copy}});
        // Choosing the copy takes amount and source together: 38000 with no source. Keeping the
        // local file name beside it would credit the file with a number it never gave.
        EXPECT_EQ(theirs.doc.snapshots[0].amountFor("lon"), 38000);
        EXPECT_FALSE(amountSource(*theirs.doc.snapshots[0].entryFor("lon")));
    }
}

TEST(FinanceMerge, WithoutABaseEverythingIsKeptAndEveryDifferenceAsked) {
    FinanceData local = household(), copy = household();
    local.accounts.push_back(test::cashAccount("a", "A"));
    copy.accounts.push_back(test::cashAccount("b", "B"));
    // With a base this would count as a deletion of nov; without one it can't be told from a
    // record the copy added, so nov stays.
    local.snapshots.pop_back();
    copy.snapshots[0].balances[1].amount = 2;
    const auto merged = mergeFinanceData(nullptr, local, copy);
    // The two shared accounts appear once each, plus one new account from either side: 2 + 1 + 1.
    EXPECT_EQ(merged.doc.accounts.size(), 4u);
    EXPECT_EQ(merged.doc.snapshots.size(), 2u);  // nothing is deleted without a base
    // Only spar in dec differs, 1000 against 2. What exists on one side alone is taken over
    // without being asked about.
    EXPECT_EQ(conflictIds(merged.report), std::vector<std::string>{"snapshot/dec/balance/spar"});
}

TEST(FinanceMerge, RecordsAddedOnBothSidesComeOutNewestFirstWhicheverSideIsThisComputer) {
    const FinanceData base = household();
    FinanceData local = base, copy = base;
    // Each side keeps its own list newest first; the merge has to interleave them by date, as the
    // local January record belongs between the copy's February and the shared December.
    local.snapshots.insert(local.snapshots.begin(), record("jan", "2027-01-05", {}));
    copy.snapshots.insert(copy.snapshots.begin(), record("feb", "2027-02-05", {}));
    copy.snapshots.push_back(record("okt", "2026-10-05", {}));
    const auto one = mergeFinanceData(&base, local, copy);
    const auto other = mergeFinanceData(&base, copy, local);
    EXPECT_EQ(one.doc, other.doc);
    std::vector<std::string> dates;
    for (const auto& s : one.doc.snapshots) dates.push_back(s.date);
    EXPECT_EQ(dates, (std::vector<std::string>{"2027-02-05", "2027-01-05", "2026-12-05",
                                               "2026-11-05", "2026-10-05"}));
}

// The properties over many random histories: two sides edit one base apart.
TEST(FinanceMerge, PropertiesOfRandomHistories) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Three generators with separate seeds, so the sides edit differently while a failing
        // seed, shown by the trace, can be run again.
        test::RandomEdits gen(seed, "b"), here(seed * 7919, "l"), there(seed * 104729, "c");
        const FinanceData base = gen.finance(1 + gen.below(5), gen.below(6));
        FinanceData local = base, copy = base;
        // The count is drawn once, from the base's generator; the side's own generator is spent
        // only on its edits.
        for (int i = gen.below(6); i > 0; --i) here.edit(local);
        for (int i = gen.below(6); i > 0; --i) there.edit(copy);

        // merge(base, x, x) = x and merge(base, base, x) = x, either way round.
        for (const FinanceData* x : {&local, &copy}) {
            EXPECT_EQ(mergeFinanceData(&base, *x, *x).doc, *x);
            EXPECT_EQ(mergeFinanceData(&base, base, *x).doc, *x);
            EXPECT_EQ(mergeFinanceData(&base, *x, base).doc, *x);
            EXPECT_TRUE(mergeFinanceData(&base, base, *x).report.conflicts.empty());
        }
        // Which side is this computer changes only the conflicts' defaults.
        const auto merged = mergeFinanceData(&base, local, copy);
        MergeChoices theirs;
        // After the swap the first run's local document is the copy, so choosing Copy for each
        // conflict picks the same values the first run took by default. This needs conflict ids
        // that don't depend on the side.
        for (const auto& c : merged.report.conflicts) theirs.emplace(c.id, Side::Copy);
        const auto swapped = mergeFinanceData(&base, copy, local, theirs);
        EXPECT_EQ(swapped.doc, merged.doc);
        EXPECT_EQ(conflictIds(swapped.report), conflictIds(merged.report));
        // Merging again changes nothing.
        EXPECT_EQ(mergeFinanceData(&base, merged.doc, copy).doc, merged.doc);
        // With the merged document on both sides even the settled conflicts are gone, as both
        // sides made the same change.
        EXPECT_EQ(mergeFinanceData(&base, merged.doc, merged.doc).doc, merged.doc);
    }
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
