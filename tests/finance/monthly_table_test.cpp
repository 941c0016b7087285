/*
 * Checks the monthly table: which columns it has, what its cells say, which row a yearly change is
 * measured against, how a typed cell alters a record and how a new month is added. acc and history
 * build small documents for monthlyColumns and buildMonthlyTable, while editedSnapshot runs an
 * edit through its two steps, cellChange and then applyCellChange. Rows are addressed by position,
 * newest first, and edits by snapshot id and field, where a field is "date" or an account id. The
 * accepted dates and numbers come from shared tables of cases.
 */
#include "finance/monthly_table.h"

#include <gtest/gtest.h>

#include "support/date_text_cases.h"
#include "support/swedish_number_cases.h"

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;
using namespace std::chrono;

namespace {

const std::string kNbsp = "\u00A0";

// Order, hidden and subtype may stay unset, which the column test relies on. The name differs from
// the id, so a column sequence that held names instead of ids would not pass.
Account acc(std::string id, std::string type, std::optional<double> order = {},
            std::optional<bool> hidden = {}, std::optional<std::string> subtype = {}) {
    Account a;
    a.id = id;
    a.name = "N" + id;
    a.type = std::move(type);
    a.order = order;
    a.hidden = hidden;
    a.subtype = std::move(subtype);
    return a;
}

// n records, newest first, whose net worth is 100 × (n − i) for row i.
FinanceData history(std::size_t n) {
    FinanceData d;
    d.accounts = {acc("a", "asset")};
    for (std::size_t i = 0; i < n; ++i) {
        char date[16];
        // The records lie a year apart by date, yet the expected labels speak of months: the
        // comparison goes by rows and not by dates.
        std::snprintf(date, sizeof date, "%04zu-01-05", 3000 - i);
        d.snapshots.push_back(Snapshot{
            "s" + std::to_string(i), date, {{"a", 100.0 * static_cast<double>(n - i), {}}}, {}});
    }
    return d;
}

// The record as the change of one typed cell leaves it.
Result<Snapshot> editedSnapshot(const Snapshot& s, std::string_view field, std::string_view text) {
    // Refused text ends here with cellChange's own error, before any document is touched.
    auto change = cellChange(s.id, field, text);
    if (!change) return change.take_error();
    // The document holds the one record and no accounts, so an edit is applied without the account
    // being listed.
    FinanceData d;
    d.snapshots = {s};
    if (Status applied = applyCellChange(d, *change); !applied) return applied.take_error();
    return d.snapshots[0];
}

}  // namespace

TEST(MonthlyTable, ColumnsFollowOrderHiddenAndEquity) {
    FinanceData d;
    // Given out of order on purpose. An unset order comes before 1, equal orders keep the
    // document's sequence (a1 before a1b), and assets precede liabilities. The hidden account h
    // has no field of its own and so cannot be stepped into.
    d.accounts = {acc("a3", "asset", 3),
                  acc("a1", "asset", 1),
                  acc("aNone", "asset"),
                  acc("a1b", "asset", 1),
                  acc("h", "asset", 0, true, "equity"),
                  acc("l2", "liability", 2),
                  acc("l1", "liability", 1)};
    const MonthlyColumns c = monthlyColumns(d);
    EXPECT_EQ(c.fieldSequence,
              (std::vector<std::string>{"date", "aNone", "a1", "a1b", "a3", "l1", "l2"}));
    EXPECT_TRUE(c.hiddenAssetsColumn);
    EXPECT_FALSE(c.hiddenLiabilitiesColumn);
    EXPECT_TRUE(c.equityColumn);  // a hidden equity account is enough
    ASSERT_EQ(c.groups.size(), 6u);
    EXPECT_EQ(c.groups[1].label, "Tillgångar");
    // Four visible assets and the column that gathers the hidden ones. The liabilities have none
    // hidden and span just their two accounts.
    EXPECT_EQ(c.groups[1].span, 5);
    EXPECT_EQ(c.groups[2].span, 2);
    EXPECT_EQ(c.groups[3].span, 4);
    EXPECT_EQ(c.labels.size(), 1u + 5 + 2 + 4 + 3 + 1);
    // Index 0 is the date and 1 to 4 the visible assets, so the hidden assets' column closes its
    // group at 5.
    EXPECT_EQ(c.labels[5], "Övrigt");

    // No accounts: only date, totals, net worth and the delete column.
    const MonthlyColumns empty = monthlyColumns(FinanceData{});
    // Assets and liabilities get no group when there are no accounts, so Totalt follows the date
    // directly.
    ASSERT_EQ(empty.groups.size(), 4u);
    EXPECT_EQ(empty.groups[1].label, "Totalt");
    EXPECT_EQ(empty.groups[1].span, 3);
    EXPECT_EQ(empty.fieldSequence, std::vector<std::string>{"date"});
}

TEST(MonthlyTable, YearChangeComparesTwelveRowsDownOrTheOldest) {
    const struct {
        std::size_t n;
        const char* label;
        // Row i is compared with row i + 12 or, if the table ends sooner, with the last row; the
        // last row itself has none. With 14 rows, row 1 goes to 13 and row 3 to 13 as well. The
        // label names the shorter span: 5 rows give 4 months, and from 13 rows on it is a year.
        std::vector<std::pair<std::size_t, std::optional<std::size_t>>> rows;  // i → j
    } cases[] = {
        {0, "Årsförändr.", {}},
        {1, "Årsförändr.", {{0, std::nullopt}}},
        {2, "1 månadsförändr.", {{0, 1}, {1, std::nullopt}}},
        {5, "4 månadsförändr.", {{0, 4}, {3, 4}, {4, std::nullopt}}},
        {13, "Årsförändr.", {{0, 12}, {1, 12}, {12, std::nullopt}}},
        {14, "Årsförändr.", {{0, 12}, {1, 13}, {3, 13}, {13, std::nullopt}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yearChangeLabel(c.n), c.label) << c.n;
        const MonthlyTable t = buildMonthlyTable(history(c.n));
        EXPECT_EQ(t.columns.yearChangeLabel, c.label);
        for (const auto& [i, j] : c.rows) {
            EXPECT_EQ(yearChangeRow(i, c.n), j) << c.n << " row " << i;
            const auto& change = t.rows[i].yearChange;
            if (j) {
                // Each row down is 100 less, so the change is 100 times the distance: 1 200 from
                // row 1 to row 13.
                EXPECT_EQ(change.value, 100.0 * static_cast<double>(*j - i));
                EXPECT_FALSE(change.red);
            } else {
                EXPECT_EQ(change.text, "-");
                EXPECT_TRUE(change.red);
            }
        }
    }
    // The oldest row has nothing to compare with in both change columns.
    const MonthlyTable five = buildMonthlyTable(history(5));
    EXPECT_EQ(five.rows[4].monthChange.text, "-");
    EXPECT_EQ(five.rows[0].monthChange.text, "+100" + kNbsp + "kr");
}

TEST(MonthlyTable, CellTexts) {
    EXPECT_EQ(amountCellText(std::nullopt), "");
    // A zero amount leaves its cell blank just like a missing one, whereas a zero change is
    // written out as 0 kr.
    EXPECT_EQ(amountCellText(0.0), "");
    EXPECT_EQ(amountCellText(1500.0), "1" + kNbsp + "500" + kNbsp + "kr");
    EXPECT_EQ(changeCell(0.0).text, "0" + kNbsp + "kr");
    EXPECT_FALSE(changeCell(0.0).red);
    EXPECT_EQ(changeCell(-250.0).text,
              "\u2212"
              "250" +
                  kNbsp + "kr");
    EXPECT_TRUE(changeCell(-250.0).red);
    // The sign follows the unrounded value, so a rise of 0.4 keeps its plus although it rounds to
    // 0.
    EXPECT_EQ(changeCell(0.4).text, "+0" + kNbsp + "kr");

    FinanceData d;
    d.accounts = {acc("a", "asset"), acc("h", "asset", 0, true), acc("l", "liability")};
    // Account a is listed twice and "gone" belongs to no account. The cell shows a's first entry,
    // 0, but net worth adds both: 0 + 200 + 999 = 1 199, with the 5 of the unknown account left
    // out.
    d.snapshots = {Snapshot{
        "s", "2025-01-05", {{"a", 0, {}}, {"h", 200, {}}, {"a", 999, {}}, {"gone", 5, {}}}, {}}};
    const MonthlyTable t = buildMonthlyTable(d);
    const MonthlyRow& row = t.rows.at(0);
    EXPECT_EQ(row.assetAmounts, (std::vector<std::optional<double>>{0.0}));  // the first entry
    EXPECT_EQ(row.assetTexts, std::vector<std::string>{""});
    EXPECT_EQ(row.liabilityTexts, std::vector<std::string>{""});
    EXPECT_EQ(row.hiddenAssetsText, "200" + kNbsp + "kr");
    EXPECT_EQ(row.hiddenLiabilitiesText, "");
    // Totals write out a zero, unlike the account cells above.
    EXPECT_EQ(row.liabilitiesText, "0" + kNbsp + "kr");
    EXPECT_EQ(row.netWorthText, "1" + kNbsp + "199" + kNbsp + "kr");
}

TEST(MonthlyTable, EditingCells) {
    const Snapshot s{"s", "2025-01-05", {{"a", 12.5, {}}, {"b", 3, {}}}, {}};
    EXPECT_EQ(editStartText(s, "date"), "2025-01-05");
    // Editing starts from the bare number, with a point and no unit, and from "0" where the
    // account has no entry.
    EXPECT_EQ(editStartText(s, "a"), "12.5");
    EXPECT_EQ(editStartText(s, "missing"), "0");

    auto dated = editedSnapshot(s, "date", "2024-02-29");
    ASSERT_TRUE(dated.ok());
    EXPECT_EQ(dated->date, "2024-02-29");
    EXPECT_EQ(dated->balances, s.balances);
    // The typed flag says whether the text is accepted in the date cell; a refused one must give
    // the message and not a changed record.
    for (const auto& c : test::kDateCases) {
        const auto edited = editedSnapshot(s, "date", c.text);
        EXPECT_EQ(edited.ok(), c.typed) << c.text;
        if (!c.typed) {
            EXPECT_EQ(edited.error(), "Ogiltigt datumformat. Använd yyyy-mm-dd");
        }
    }

    // Exponents are read too. The entry is replaced in place, so the number of balances stays 2.
    auto changed = editedSnapshot(s, "b", "-1e3");
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ(changed->balances[1].amount, -1000);
    EXPECT_EQ(changed->balances.size(), 2u);
    auto zero = editedSnapshot(s, "c", "0");
    ASSERT_TRUE(zero.ok());
    ASSERT_EQ(zero->balances.size(), 3u);  // a 0 is stored as an entry
    EXPECT_EQ(zero->balances[2], (BalanceEntry{"c", 0, {}}));
    for (const auto& c : test::kSwedishNumberCases) {
        const auto edited = editedSnapshot(s, "a", c.text);
        if (c.value) {
            ASSERT_TRUE(edited.ok()) << c.text;
            EXPECT_EQ(edited->balances[0].amount, *c.value) << c.text;
        } else {
            EXPECT_EQ(edited.error(), "Ogiltigt belopp") << c.text;
        }
    }

    // Stepping does not wrap round at either end, and a field outside the sequence has no
    // neighbour.
    const std::vector<std::string> seq{"date", "a", "l"};
    EXPECT_EQ(neighbourField(seq, "date", 1), "a");
    EXPECT_EQ(neighbourField(seq, "l", 1), std::nullopt);
    EXPECT_EQ(neighbourField(seq, "date", -1), std::nullopt);
    EXPECT_EQ(neighbourField(seq, "hidden", 1), std::nullopt);
    // Rows run newest first, so a step of 1 leads to the older record.
    const std::vector<Snapshot> rows{Snapshot{"new", "", {}, {}}, Snapshot{"old", "", {}, {}}};
    EXPECT_EQ(neighbourSnapshotId(rows, "new", 1), "old");
    EXPECT_EQ(neighbourSnapshotId(rows, "new", -1), std::nullopt);
}

TEST(MonthlyTable, NewMonthAndCopyOfTheLatest) {
    const year_month_day today{year{2025}, month{11}, day{20}};
    FinanceData d;
    d.accounts = {acc("a", "asset"), acc("h", "asset", 0, true), acc("l", "liability")};
    d.snapshots = {Snapshot{"s3", "2025-11-05", {{"h", 700, {}}, {"a", 5, {}}}, {}},
                   Snapshot{"s2", "2025-10-05", {}, {}}, Snapshot{"s1", "2025-09-05", {}, {}}};

    const Snapshot fresh = newMonthSnapshot(d, today);
    EXPECT_EQ(fresh.date, "2025-12-05");
    // One zero entry per account, hidden ones included, in the order of the accounts and not of
    // the latest record, which lists h first.
    EXPECT_EQ(fresh.balances,
              (std::vector<BalanceEntry>{{"a", 0, {}}, {"h", 0, {}}, {"l", 0, {}}}));
    // The length of a UUID written with hyphens.
    EXPECT_EQ(fresh.id.size(), 36u);

    const auto copy = copyLatestSnapshot(d, today);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->date, "2025-12-05");
    // The copy takes the entries as they stand: h still comes first, and l, which has no entry,
    // gets none.
    EXPECT_EQ(copy->balances, d.snapshots[0].balances);  // the hidden account's amount too
    // Edits find their record by id, so a copy sharing the id could not be told from its source.
    EXPECT_NE(copy->id, "s3");
    // Without a record there is nothing to copy, so the result is empty.
    EXPECT_FALSE(copyLatestSnapshot(FinanceData{}, today).has_value());
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
