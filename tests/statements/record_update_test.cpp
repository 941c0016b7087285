/*
 * Checks how the balances of a bank file become changes to the monthly records of a finance
 * document. planRecordUpdate compares the file's balances with the records and returns one line
 * per possible change; the lines that differ, or those a user would check, go to
 * applyRecordUpdate, which changes a document that may have moved on since the plan was made.
 * matchOverview and overviewBalances feed the same plan from a list of accounts instead of one
 * account's bookings. File balances are whole öre while the records hold kronor, so the tests
 * state the same amount in both forms.
 */
#include "statements/record_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finance/finance_changes.h"
#include "support/documents.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {

// The empty last member leaves the record without anything beyond its date and balances; the
// entries' own empty braces likewise mean no noted source.
Snapshot record(std::string id, std::string date, std::vector<BalanceEntry> balances) {
    return Snapshot{std::move(id), std::move(date), std::move(balances), {}};
}

// Records on the 5th of October, November and December; the file below
// covers 2025-10-28 to 2025-12-09.
FinanceData household() {
    // Each call builds a fresh document, so a test can change its copy without touching another's.
    FinanceData d;
    d.accounts = {test::cashAccount("lon", "Lönekonto"), test::cashAccount("spar", "Sparkonto")};
    // Newest first, an order the tests index by: 0 is December, 1 November, 2 October. December's
    // 12504.10 equals the file's 1250410 öre, while November's 9000 differs from its 1045050.
    d.snapshots = {record("dec", "2025-12-05", {{"lon", 12504.10, {}}, {"spar", 900, {}}}),
                   record("nov", "2025-11-05", {{"lon", 9000, {}}, {"spar", 800, {}}}),
                   record("oct", "2025-10-05", {{"lon", 1, {}}, {"spar", 700, {}}})};
    return d;
}

// The days must be in ascending order and not empty, since the period is taken from the first and
// last of them. Both dates are copied before the vector is moved away.
StatementBalances balances(std::vector<DayBalance> days) {
    StatementBalances b;
    b.source = BalanceSource::Running;
    b.firstDay = days.front().date;
    b.lastDay = days.back().date;
    b.days = std::move(days);
    return b;
}

// Closing balances: 2025-11-05 is no booking day, so its record takes 11-03's.
const StatementBalances kFile = balances({{"2025-10-28", 500000},
                                          {"2025-11-03", 1045050},
                                          {"2025-12-05", 1250410},
                                          {"2025-12-09", 1310000}});

// Keeps the plan's order, so comparing the texts also checks the order of the lines.
std::vector<std::string> texts(const RecordUpdatePlan& plan) {
    std::vector<std::string> out;
    for (const auto& line : plan.lines) out.push_back(line.text);
    return out;
}

// The new record's line comes first and the others follow from newest to oldest. The day each line
// takes its balance from can be earlier than the record's own date.
TEST(RecordUpdate, OneLinePerRecordInsideThePeriodAndOneForTheFilesLastDay) {
    const auto plan = planRecordUpdate(household(), {statementAccountBalances("lon", kFile)});
    // October's record lies before the file's first day; the file's last day
    // is after the newest record.
    EXPECT_EQ(texts(plan),
              (std::vector<std::string>{
                  "Ny månadskoll 2025-12-09: Lönekonto 13\u00A0100,00\u00A0kr",
                  "2025-12-05 · Lönekonto: 12\u00A0504,10\u00A0kr enligt kontoutdraget – stämmer",
                  "2025-11-05 · Lönekonto: 10\u00A0450,50\u00A0kr enligt kontoutdraget (nu "
                  "9\u00A0000,00\u00A0kr)"}));
    // Fatal, because the lines below index the plan.
    ASSERT_EQ(plan.lines.size(), 3u);
    EXPECT_TRUE(plan.lines[0].isNewRecord());
    EXPECT_TRUE(plan.lines[0].differs);
    EXPECT_FALSE(plan.lines[1].differs) << "equal amounts are not checked";
    EXPECT_TRUE(plan.lines[2].differs);
    EXPECT_EQ(plan.lines[2].balanceDay, "2025-11-03") << "the last booking day before the record";
    // The note names the newest record, 2025-12-05, which is the one a new record takes its other
    // amounts from when the plan is applied.
    EXPECT_NE(plan.newRecordNote.find("(2025-12-05)"), std::string::npos) << plan.newRecordNote;
}

// Each case gives one account's file and the exact lines expected; an empty list means nothing is
// offered.
TEST(RecordUpdate, CasesOfPeriodEmptyCellsAndLiabilities) {
    struct Case {
        const char* what;
        FinanceData data;
        std::string account;
        StatementBalances file;
        std::vector<std::string> expected;
        // True where a note about the new record is expected. Only the loan case ends after the
        // newest record for an account the document holds, so only that case sets it.
        bool note = false;
    };
    // Index 1 is November. Clearing its balances removes the cell itself, which the line must show
    // as empty rather than as zero.
    FinanceData empty = household();
    empty.snapshots[1].balances.clear();
    // No record has an amount for the loan, so December's cell is empty too. Its balance comes
    // from 2025-12-01: -150000000 öre is shown as a debt of 1 500 000,00 kr, without the sign.
    FinanceData loan = household();
    loan.accounts.push_back(test::makeAccount("bolan", "Bolån", "liability", std::nullopt, 0));
    const Case cases[] = {
        {"a file ending on the newest record's day offers no new record",
         household(),
         "lon",
         balances({{"2025-11-20", 100}, {"2025-12-05", 1250410}}),
         {"2025-12-05 · Lönekonto: 12\u00A0504,10\u00A0kr enligt kontoutdraget – stämmer"}},
        {"a file wholly between two records offers nothing",
         household(),
         "lon",
         balances({{"2025-11-10", 100}, {"2025-11-20", 200}}),
         {}},
        {"an account without an amount in the record",
         empty,
         "spar",
         balances({{"2025-11-01", 90000}, {"2025-11-30", 95000}}),
         {"2025-11-05 · Sparkonto: 900,00\u00A0kr enligt kontoutdraget (nu tomt)"}},
        {"a liability holds the size of the debt the bank writes as negative",
         loan,
         "bolan",
         balances({{"2025-12-01", -150000000}, {"2025-12-20", -149500000}}),
         {"Ny månadskoll 2025-12-20: Bolån 1\u00A0495\u00A0000,00\u00A0kr",
          "2025-12-05 · Bolån: 1\u00A0500\u00A0000,00\u00A0kr enligt kontoutdraget (nu tomt)"},
         true},
        {"an account the document does not hold",
         household(),
         "gone",
         balances({{"2025-11-01", 1}, {"2025-12-20", 2}}),
         {}},
        {"a file without balances", household(), "lon", StatementBalances{}, {}},
    };
    for (const Case& c : cases) {
        const auto plan = planRecordUpdate(c.data, {statementAccountBalances(c.account, c.file)});
        EXPECT_EQ(texts(plan), c.expected) << c.what;
        // Checked in both directions: a note without a new record would fail as well as a missing
        // one.
        EXPECT_EQ(!plan.newRecordNote.empty(), c.note) << c.what;
    }
}

// The plan is made from one copy of the document and applied to others that were changed in
// between, so the lines must carry what they need to find their record and cell again.
TEST(RecordUpdate, CheckedLinesChangeOneCellEachOfTheDocumentAsItIsNow) {
    const FinanceData seen = household();
    const auto plan = planRecordUpdate(seen, {statementAccountBalances("lon", kFile)});
    std::vector<RecordUpdateLine> checked;
    for (const auto& line : plan.lines)
        if (line.differs) checked.push_back(line);
    // The new record and November, in the plan's order; checked[0] is used further down as the new
    // record's line.
    ASSERT_EQ(checked.size(), 2u);

    // Meanwhile another writer changed another cell of November's record.
    FinanceData onDisk = seen;
    // The same record as a checked line but another account, so replacing the whole record instead
    // of one cell would lose the 850.
    ASSERT_TRUE(setSnapshotAmount(onDisk, "nov", "spar", 850.0));
    ASSERT_TRUE(applyRecordUpdate(onDisk, checked, "nordea.csv"));

    // The new record is put first, which moves the old ones down a step: December is now at index
    // 1 and November at 2.
    const Snapshot& fresh = onDisk.snapshots.front();
    EXPECT_EQ(fresh.date, "2025-12-09");
    // Made as "Kopiera senaste raden": the other account's latest amount.
    EXPECT_EQ(fresh.amountFor("spar"), 900.0);
    EXPECT_FALSE(amountSource(*fresh.entryFor("spar"))) << "a copied amount is not the file's";
    EXPECT_EQ(fresh.amountFor("lon"), 13100.0);
    EXPECT_EQ(amountSource(*fresh.entryFor("lon")), (AmountSource{"nordea.csv", "2025-12-09"}));

    const Snapshot& nov = onDisk.snapshots[2];
    ASSERT_EQ(nov.id, "nov");
    EXPECT_EQ(nov.amountFor("lon"), 10450.5);
    // The source keeps the booking day the balance comes from, 2025-11-03, not the record's date
    // of 2025-11-05.
    EXPECT_EQ(amountSource(*nov.entryFor("lon")), (AmountSource{"nordea.csv", "2025-11-03"}));
    EXPECT_EQ(nov.amountFor("spar"), 850.0) << "the other writer's cell stays";
    EXPECT_EQ(onDisk.snapshots[1], seen.snapshots[0]) << "the unchecked line changes nothing";

    // A record of the new record's date made elsewhere meanwhile is filled, not replaced.
    FinanceData other = seen;
    other.snapshots.insert(other.snapshots.begin(), record("x", "2025-12-09", {{"spar", 5, {}}}));
    ASSERT_TRUE(applyRecordUpdate(other, {checked[0]}, "nordea.csv"));
    // Three records and the one added above; a fifth would mean a second record for 2025-12-09.
    ASSERT_EQ(other.snapshots.size(), 4u);
    // Still the 5 already there, not the 900 that a newly made record would copy from December.
    EXPECT_EQ(other.snapshots.front().amountFor("spar"), 5.0);
    EXPECT_EQ(other.snapshots.front().amountFor("lon"), 13100.0);

    // A record deleted elsewhere: the update fails, so the store writes none of it.
    FinanceData deleted = seen;
    // November's line is among the checked ones and now has no record to go to.
    removeSnapshot(deleted, "nov");
    Status gone = applyRecordUpdate(deleted, checked, "nordea.csv");
    EXPECT_EQ(gone.error_code(), ErrorCode::NotFound);
}

// Matches come back in the order of the overview's accounts, with an empty id where nothing fits.
// Until a number is remembered, even a match by name is marked as asked.
TEST(RecordUpdate, AnOverviewMatchesByNameUntilTheMatchIsRemembered) {
    FinanceData d = household();
    d.accounts.push_back(test::cashAccount("buf", "Buffert"));
    AccountOverview overview;
    overview.accounts = {{"9021 12 34567", "Lönekonto", 1250410},
                         {"9021-55-55555", "buffert ", 2000000},
                         {"9021 99 99999", "Okänt konto", 100}};
    overview.date = "2025-12-05";

    auto matches = matchOverview(d, overview);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].accountId, "lon");
    EXPECT_EQ(matches[1].accountId, "buf") << "a name in another case, with spaces around";
    EXPECT_EQ(matches[2].accountId, "");
    for (const auto& m : matches) EXPECT_TRUE(m.asked);

    // The user matched the unknown account to Sparkonto; the next file finds
    // it by number even though the bank writes it otherwise.
    ASSERT_TRUE(rememberStatementAccount(d, "spar", "9021 99 99999"));
    // The same digits without the spaces, so the number must be compared by its digits and not as
    // written.
    overview.accounts[2].number = "90219999999";
    matches = matchOverview(d, overview);
    EXPECT_EQ(matches[2].accountId, "spar");
    EXPECT_FALSE(matches[2].asked);
    // The member is kept by the document's reader and writer.
    auto again = financeDataFromText(financeDataToText(d));
    ASSERT_TRUE(again);
    EXPECT_EQ(matchOverview(*again, overview)[2].accountId, "spar");
    // All balances get the one date given here. It is the newest record's own date, so the plan
    // fills that record and offers no new one.
    const auto plan = planRecordUpdate(d, overviewBalances(matches, "2025-12-05"));
    EXPECT_EQ(
        texts(plan),
        (std::vector<std::string>{
            "2025-12-05 · Lönekonto: 12\u00A0504,10\u00A0kr enligt kontoutdraget – stämmer",
            "2025-12-05 · Buffert: 20\u00A0000,00\u00A0kr enligt kontoutdraget (nu tomt)",
            "2025-12-05 · Sparkonto: 1,00\u00A0kr enligt kontoutdraget (nu 900,00\u00A0kr)"}));

    // Remembered for another account, the number leaves the first.
    ASSERT_TRUE(rememberStatementAccount(d, "buf", "9021 99 99999"));
    // Null, not an empty object: taking away the number leaves no trace in the account it was
    // remembered for.
    EXPECT_TRUE(d.accountById("spar")->extra.is_null());
    EXPECT_EQ(matchOverview(d, overview)[2].accountId, "buf");
}

TEST(RecordUpdate, DoneText) {
    EXPECT_EQ(recordUpdateDoneText("nordea.csv", 2),
              "Månadskollen uppdaterad från nordea.csv (2 belopp)");
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
