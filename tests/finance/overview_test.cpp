/*
 * Checks the figures behind the overview cards, the chart points and the texts and names of
 * exported files, all computed from data built in memory. Snapshots run newest first, so index 0
 * is the current record and index 1 the one before it. The cards use two comparisons: the headline
 * change is against the previous record, while the sentences below it look k records back.
 * Expected strings are Swedish and compared exactly, no-break spaces and signs included.
 */
#include <gtest/gtest.h>

#include "finance/overview_figures.h"

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;
using namespace std::chrono;

namespace {

const std::string kNbsp = "\u00A0";
// The digits are used as given, so a thousands separator has to be put in by the caller, as in "1"
// + kNbsp + "200".
std::string kr(const std::string& digits) { return digits + kNbsp + "kr"; }

// Subtype and hidden stay unset unless given, and unset fields do not appear in the JSON that the
// backup test compares.
Account acc(std::string id, std::string name, std::string type,
            std::optional<std::string> subtype = {}, std::optional<bool> hidden = {}) {
    Account a;
    a.id = std::move(id);
    a.name = std::move(name);
    a.type = std::move(type);
    a.subtype = std::move(subtype);
    a.hidden = hidden;
    return a;
}

// n records, newest first: net worth 1000 + 100 × (n − 1 − i), debt 500 − 10 × (n − 1 − i).
FinanceData history(int n) {
    FinanceData d;
    d.accounts = {acc("c", "Cash", "asset", "cash"), acc("l", "Loan", "liability")};
    for (int i = 0; i < n; ++i) {
        // 0 for the oldest record. With n = 3 the newest has age 2: cash 1680, debt 480, net worth
        // 1200.
        const int age = n - 1 - i;
        char date[16];
        // The records lie a year apart although the cards speak of months, because the comparison
        // counts records and not dates.
        std::snprintf(date, sizeof date, "%04d-01-05", 3000 - i);
        d.snapshots.push_back(Snapshot{"s" + std::to_string(i),
                                       date,
                                       {{"c", 1500.0 + 90 * age, {}}, {"l", 500.0 - 10 * age, {}}},
                                       {}});
    }
    return d;
}

}  // namespace

TEST(Overview, NoRecords) {
    const OverviewFigures f = computeOverview(FinanceData{});
    // k is 0 exactly when there is no earlier record to compare with, and `comparison` is then
    // empty.
    EXPECT_EQ(f.k, 0);
    EXPECT_FALSE(f.comparison.has_value());
    EXPECT_EQ(f.netWorthCard.value, kr("0"));
    EXPECT_TRUE(f.netWorthCard.lines.empty());
    EXPECT_EQ(f.changeCard.value, kr("0"));
    EXPECT_EQ(f.changeCard.tone, OverviewCard::Tone::Positive);
    EXPECT_EQ(f.changeCard.lines, std::vector<std::string>{"senaste månaden"});
    // With no assets the shares are 0 %, not the result of a division by zero.
    EXPECT_EQ(f.assetsCard.lines, (std::vector<std::string>{"Värdepapper: " + kr("0") + " (0 %)",
                                                            "Kontanter: " + kr("0") + " (0 %)"}));
    EXPECT_TRUE(f.liabilitiesCard.lines.empty());
}

TEST(Overview, ComparisonRecordByCount) {
    // k is the number of earlier records, at most 12: 5 records give 4, while 13 and 20 both give
    // 12. At 12 the period reads "året".
    const struct {
        int n;
        int k;
        const char* period;
        std::string up;    // net worth against record k
        std::string down;  // debt against record k
    } cases[] = {{2, 1, "1 månaderna", kr("100"), kr("10")},
                 {5, 4, "4 månaderna", kr("400"), kr("40")},
                 {13, 12, "året", kr("1" + kNbsp + "200"), kr("120")},
                 {20, 12, "året", kr("1" + kNbsp + "200"), kr("120")}};
    for (const auto& c : cases) {
        const OverviewFigures f = computeOverview(history(c.n));
        EXPECT_EQ(f.k, c.k);
        // Stays 100 for every n, being the step from the previous record; only the sentence below
        // grows with k, to 400 for k = 4.
        EXPECT_EQ(f.change, 100);
        EXPECT_EQ(f.changeCard.value, "+" + kr("100"));
        EXPECT_EQ(f.changeCard.lines.at(0), "Ökat " + c.up + " senaste " + c.period);
        // The debt falls by 10 per record. The verb tells the direction, so the amount has no
        // sign.
        EXPECT_EQ(f.liabilitiesCard.lines.at(0), "Minskat " + c.down + " senaste " + c.period);
        EXPECT_EQ(f.netWorthCard.lines, std::vector<std::string>{"3000-01-05"});
    }
    // A single record has nothing before it, so the change card falls back to its fixed text and
    // the debt card has no line.
    const OverviewFigures one = computeOverview(history(1));
    EXPECT_EQ(one.changeCard.lines, std::vector<std::string>{"senaste månaden"});
    EXPECT_TRUE(one.liabilitiesCard.lines.empty());
}

TEST(Overview, NegativeAndZeroChanges) {
    FinanceData d = history(2);
    // Net worth down from 1000 to 500 while the debt grows by 10.
    d.snapshots[0].balances[0].amount = 1010;
    // Index 0 is the cash account and 1 the loan, in the order history() writes them: 1010 − 510 =
    // 500.
    d.snapshots[0].balances[1].amount = 510;
    const OverviewFigures down = computeOverview(d);
    EXPECT_EQ(down.change, -500);
    EXPECT_EQ(down.changeCard.value, "\u2212" + kr("500"));
    EXPECT_EQ(down.changeCard.tone, OverviewCard::Tone::Negative);
    EXPECT_EQ(down.changeCard.lines.at(0), "Minskat " + kr("500") + " senaste 1 månaderna");
    EXPECT_EQ(down.liabilitiesCard.lines.at(0), "Ökat " + kr("10") + " senaste 1 månaderna");

    // Same balances in both records, for a change of exactly 0. It counts as a rise in tone and
    // verb, but its value gets no plus.
    d.snapshots[0].balances = d.snapshots[1].balances;
    const OverviewFigures flat = computeOverview(d);
    EXPECT_EQ(flat.changeCard.value, kr("0"));
    EXPECT_EQ(flat.changeCard.tone, OverviewCard::Tone::Positive);
    EXPECT_EQ(flat.changeCard.lines.at(0), "Ökat " + kr("0") + " senaste 1 månaderna");
}

TEST(Overview, Percentages) {
    EXPECT_EQ(sharePercent(1, 8), 13);    // 12.5 rounds up
    // Halves go towards positive infinity, not away from zero, which would give −13.
    EXPECT_EQ(sharePercent(-1, 8), -12);  // −12.5 rounds up too
    EXPECT_EQ(sharePercent(2, 3), 67);
    // A total of zero or below gives 0, whatever the part is.
    EXPECT_EQ(sharePercent(5, 0), 0);
    EXPECT_EQ(sharePercent(5, -10), 0);

    FinanceData d;
    // "c" has no subtype and is still counted as cash.
    d.accounts = {acc("e", "E", "asset", "equity"), acc("c", "C", "asset"),
                  acc("l", "L", "liability")};
    d.snapshots = {Snapshot{"s", "2025-01-05", {{"e", 1, {}}, {"c", 7, {}}, {"l", 9, {}}}, {}}};
    // The assets are 1 + 7 = 8; the loan of 9 is no part of the total. Each share is rounded on
    // its own, so 12.5 and 87.5 become 13 and 88, which add up to 101.
    const OverviewFigures f = computeOverview(d);
    EXPECT_EQ(f.equityPercent, 13);
    EXPECT_EQ(f.cashPercent, 88);  // 87.5
    EXPECT_EQ(f.assetsCard.lines.at(0), "Värdepapper: " + kr("1") + " (13 %)");
    d.snapshots[0].balances[1].amount = -1;  // assets 0: both parts 0 %
    const OverviewFigures none = computeOverview(d);
    EXPECT_EQ(none.equityPercent, 0);
    EXPECT_EQ(none.cashPercent, 0);
}

TEST(Overview, ChartPointsOldestFirst) {
    FinanceData d = history(3);
    // No account has this id, so the amount must not reach the sums: the assets below stay 1680.
    d.snapshots[0].balances.push_back({"unknown", 1e6, {}});
    const auto points = chartPoints(d);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].date, "2998-01-05");
    EXPECT_EQ(points[2].date, "3000-01-05");
    EXPECT_EQ(points[2].assets, 1680);
    EXPECT_EQ(points[2].liabilities, 480);
    EXPECT_EQ(points[2].netWorth, 1200);
}

TEST(Overview, CsvExport) {
    FinanceData d;
    // The liability is listed first, yet its column comes after those of the assets. The hidden
    // account gets a column too, and the names hold a comma, quotes and a line break to exercise
    // the quoting.
    d.accounts = {acc("l", "Bolån", "liability"), acc("h", "Dold, med komma", "asset", {}, true),
                  acc("e", "Fond \"A\"\nB", "asset", "equity")};
    d.snapshots = {Snapshot{"s2", "2025-02-05", {{"e", 0.1, {}}, {"l", 1500000, {}}}, {}},
                   Snapshot{"s1", "2025-01-05", {{"h", 52000.5, {}}, {"e", 0.2, {}}}, {}}};
    // An account without an amount that day leaves an empty cell, while the totals are written
    // even when 0. Amounts are neither grouped nor rounded to whole kronor, and use a decimal
    // point and an ASCII minus.
    EXPECT_EQ(csvExportText(d),
              "Datum,\"Dold, med komma\",\"Fond \"\"A\"\"\nB\",Bolån,"
              "Tillgångar totalt,Skulder totalt,Nettoförmögenhet\n"
              "2025-02-05,,0.1,1500000,0.1,1500000,-1499999.9\n"
              "2025-01-05,52000.5,0.2,,52000.7,0,52000.7\n");
    EXPECT_EQ(csvExportText(FinanceData{}),
              "Datum,Tillgångar totalt,Skulder totalt,Nettoförmögenhet\n");
}

TEST(Overview, BackupTextAndFileNames) {
    FinanceData d;
    d.accounts = {acc("a", "Å", "asset")};
    const std::string backup = jsonBackupText(d);
    EXPECT_EQ(backup.find("version"), std::string::npos);
    // Pins the layout to the byte: two spaces of indentation, keys in alphabetical order, Å
    // unescaped and no line break at the end.
    EXPECT_EQ(
        backup,
        "{\n  \"accounts\": [\n    {\n      \"id\": \"a\",\n      \"name\": \"Å\",\n"
        "      \"type\": \"asset\"\n    }\n  ],\n  \"balances\": [],\n  \"snapshots\": []\n}");

    // 2025-11-05T08:30:00.007Z
    const system_clock::time_point t =
        sys_days{year{2025} / 11 / 5} + hours{8} + minutes{30} + milliseconds{7};
    // The colons and the dot of the time become hyphens; the rest of the UTC time stamp stays.
    EXPECT_EQ(backupFileName(t), "backup-2025-11-05T08-30-00-007Z.json");
    // 7 ms and 999 µs still give 007: the time is cut to milliseconds, not rounded.
    EXPECT_EQ(csvExportFileName(t + microseconds{999}), "export-2025-11-05T08-30-00-007Z.csv");
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
