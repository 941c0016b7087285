/*
 * Checks the texts and figures of the net worth statement made for one record, which is picked by
 * its id out of data built in memory. Each test goes through netWorthStatement and mostly compares
 * finished Swedish strings, so rounding, signs and no-break spaces are pinned along with the sums.
 * Records are handed over newest first, and that order decides which of two records with the same
 * date counts. The account tables come first, then the change over a year, then the curve and its
 * value axis.
 */
#include "finance/net_worth_statement.h"

#include <gtest/gtest.h>

#include "support/documents.h"

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;

namespace {

// Lets a test write plain spaces between digit groups and still match the no-break spaces of the
// statement: "1 500" becomes 1, U+00A0, 500, U+00A0, kr. The loop goes byte by byte, which is
// enough while the argument is ASCII.
std::string kr(const std::string& digits) {
    std::string out;
    for (char ch : digits) out += ch == ' ' ? std::string("\u00A0") : std::string(1, ch);
    return out + "\u00A0kr";
}
// U+2212, not the ASCII hyphen; with a hyphen the negative amounts would compare unequal.
const std::string kMinus = "\u2212";

// The name is made from the id, so an expected line such as "Konto fond" can be traced back to its
// account.
Account account(const std::string& id, std::string type, std::optional<std::string> subtype,
                double order, bool hidden = false) {
    return test::makeAccount(id, "Konto " + id, std::move(type), std::move(subtype), order, hidden);
}

Snapshot record(std::string id, std::string date, std::vector<BalanceEntry> entries) {
    return Snapshot{std::move(id), std::move(date), std::move(entries), {}};
}

// One asset "k" holding the whole net worth; the records as given (newest first).
FinanceData history(const std::vector<std::pair<std::string, double>>& rows) {
    // The id is "r" plus the date, so two rows of one date share an id too; ask for a statement on
    // a date that is listed once. Nothing is sorted here, the caller's order stands.
    FinanceData d;
    d.accounts = {account("k", "asset", "cash", 0)};
    for (const auto& [date, amount] : rows)
        d.snapshots.push_back(record("r" + date, date, {{"k", amount, {}}}));
    return d;
}

}  // namespace

TEST(NetWorthStatement, AccountsAsTheMonthlyTableShowsThem) {
    FinanceData d;
    // The list order differs from the `order` values on both sides (fond 2 before lön 1, bolån 1
    // before billån 0), so the expected tables come out only if the lines are sorted.
    d.accounts = {
        account("fond", "asset", "equity", 2),        account("lön", "asset", "cash", 1),
        account("tom", "asset", "cash", 3),           account("gömd1", "asset", {}, 4, true),
        account("gömd2", "asset", "equity", 5, true), account("bolån", "liability", {}, 1),
        account("billån", "liability", {}, 0)};
    d.snapshots = {record("s2", "2025-11-05",
                          {{"fond", 120000, {}},
                           {"lön", 15000.5, {}},
                           {"gömd1", 1000, {}},
                           {"gömd2", 500, {}},
                           {"borta", 999999, {}},
                           {"bolån", 1500000, {}},
                           {"billån", 0, {}}}),
                   record("s1", "2025-10-05", {{"lön", 1, {}}})};
    const auto s = netWorthStatement(d, "s2", "Anna Åberg", "2025-11-20");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->heading, "Förmögenhetsöversikt");
    EXPECT_EQ(s->profileName, "Anna Åberg");
    EXPECT_EQ(s->dateLine, "Per 2025-11-05");
    // Visible accounts by order; one without an amount that day is left out;
    // the hidden ones are one "Övrigt"; an unknown account counts nowhere.
    EXPECT_EQ(s->assets.heading, "Tillgångar");
    // The half krona in 15000.5 rounds up to 15 001, and the hidden 1000 and 500 share one line
    // although only one of them has a subtype.
    EXPECT_EQ(s->assets.lines, (std::vector<StatementLine>{
                                   {"Konto lön", "Kontanter", kr("15 001")},
                                   {"Konto fond", "Värdepapper", kr("120 000")},
                                   {"Övrigt", "", kr("1 500")},
                               }));
    EXPECT_EQ(s->assets.totalLabel, "Summa tillgångar");
    // 15000.5 + 120000 + 1500 = 136500.5, shown as 136 501. Hidden accounts are in the sum,
    // "borta" is not.
    EXPECT_EQ(s->assets.total, kr("136 501"));
    EXPECT_EQ(s->liabilities.heading, "Skulder");
    // billån has an entry of 0 and keeps its line, whereas tom has no entry at all and gets none.
    EXPECT_EQ(s->liabilities.lines, (std::vector<StatementLine>{
                                        {"Konto billån", "", kr("0")},
                                        {"Konto bolån", "", kr("1 500 000")},
                                    }));
    EXPECT_EQ(s->liabilities.total, kr("1 500 000"));
    // Taken from the exact amounts, not from the rounded totals: 136500.5 − 1500000 = −1363499.5,
    // shown as 1 363 500 after the minus. Subtracting the two printed totals would give 1 363 499.
    EXPECT_EQ(s->netWorth, kMinus + kr("1 363 500"));
    EXPECT_FALSE(s->change);  // nothing near a year earlier
    // The footer carries the day passed in, while the file name below carries the record's own
    // date.
    EXPECT_EQ(s->footer, "Skapad 2025-11-20 med Saldovyn");
    EXPECT_EQ(netWorthStatementFileName(s->date), "Förmögenhetsöversikt 2025-11-05.pdf");

    // s1 holds an amount for lön only, so both loans drop out: no lines, the empty text, and still
    // a total of 0 kr.
    const auto older = netWorthStatement(d, "s1", "Anna Åberg", "2025-11-20");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->liabilities.lines, std::vector<StatementLine>{});
    EXPECT_EQ(older->liabilities.emptyText, "Inga skulder");
    EXPECT_EQ(older->liabilities.total, kr("0"));
    EXPECT_FALSE(netWorthStatement(d, "nope", "Anna", "2025-11-20"));
}

// The window reaches 45 days to either side of the day one year earlier, both ends included. A
// rise is written with a plus, a fall with U+2212 and no change without a sign.
TEST(NetWorthStatement, ChangeAgainstTheRecordNearestToAYearEarlier) {
    struct Case {
        const char* what;
        FinanceData data;
        std::string id;
        // Empty means the statement must have no change line at all.
        std::optional<std::string> change;
    } const cases[] = {
        {"exactly a year", history({{"2025-11-05", 150000}, {"2024-11-05", 100000}}), "r2025-11-05",
         "Förändring sedan 2024-11-05: +" + kr("50 000")},
        // 2024-09-21 is 45 days before 2024-11-05, 2024-09-20 is 46.
        {"45 days off", history({{"2025-11-05", 90000}, {"2024-09-21", 100000}}), "r2025-11-05",
         "Förändring sedan 2024-09-21: " + kMinus + kr("10 000")},
        {"46 days off", history({{"2025-11-05", 90000}, {"2024-09-20", 100000}}), "r2025-11-05",
         std::nullopt},
        {"45 days after", history({{"2025-11-05", 100000}, {"2024-12-20", 100000}}), "r2025-11-05",
         "Förändring sedan 2024-12-20: " + kr("0")},
        // The nearer of two, whichever side; a date that is no day is passed over.
        {"the nearest",
         history({{"2025-11-05", 100000},
                  {"2024-11-30", 1},
                  {"2024-11-02", 60000},
                  {"2024-11-05x", 2},
                  {"2024-10-01", 3}}),
         "r2025-11-05", "Förändring sedan 2024-11-02: +" + kr("40 000")},
        // A year before 29 February is 28 February.
        {"leap day", history({{"2024-02-29", 5000}, {"2023-03-01", 4000}, {"2023-02-28", 1000}}),
         "r2024-02-29", "Förändring sedan 2023-02-28: +" + kr("4 000")},
        {"an older record's statement",
         history({{"2025-11-05", 1}, {"2024-11-05", 300}, {"2023-11-05", 100}}), "r2024-11-05",
         "Förändring sedan 2023-11-05: +" + kr("200")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = netWorthStatement(c.data, c.id, "Anna", "2025-11-20");
        ASSERT_TRUE(s);
        // Compares the optionals themselves, so a missing text and an unexpected one both fail.
        EXPECT_EQ(s->change, c.change);
    }
}

TEST(NetWorthStatement, CurveOfUpToFiveYearsBeforeTheRecord) {
    // Older than five years, the five-year day itself, two of one date (the
    // first listed counts), and a record after the chosen one.
    const FinanceData d = history({{"2026-01-05", 7},
                                   {"2025-11-05", 300000},
                                   {"2023-01-01", 250000},
                                   {"2023-01-01", 1},
                                   {"2020-11-05", 100000},
                                   {"2020-11-04", 5}});
    const auto s = netWorthStatement(d, "r2025-11-05", "Anna", "2025-11-20");
    ASSERT_TRUE(s);
    const StatementCurve& c = s->curve;
    EXPECT_EQ(c.title, "Nettoförmögenhet 2020-11-05 – 2025-11-05");
    // Six rows leave three points; this must hold before the points are indexed below.
    ASSERT_EQ(c.points.size(), 3u);
    // 2020-11-05 → 2023-01-01: 787 days; → 2025-11-05: 1 826 days.
    EXPECT_EQ(c.points[0].day, 0);
    EXPECT_EQ(c.points[0].netWorth, 100000);
    EXPECT_EQ(c.points[1].day, 787);
    // 250000 and not 1, since the row listed first wins for 2023-01-01.
    EXPECT_EQ(c.points[1].netWorth, 250000);
    EXPECT_EQ(c.points[2].day, 1826);
    EXPECT_EQ(c.points[2].netWorth, 300000);
    std::vector<std::string> years;
    for (const auto& t : c.yearTicks) years.push_back(t.label);
    // A tick stands on 1 January, so 2020 has none: that day lies before the first point.
    EXPECT_EQ(years, (std::vector<std::string>{"2021", "2022", "2023", "2024", "2025"}));
    // Counted from the first point, 2020-11-05: 25 days to the end of November, 31 in December and
    // one more.
    EXPECT_EQ(c.yearTicks[0].at, 57);  // 2021-01-01
    // Round values in one step that cover the curve, each with its own label.
    ASSERT_GE(c.valueTicks.size(), 2u);
    EXPECT_LE(c.valueTicks.front().at, 100000);
    EXPECT_GE(c.valueTicks.back().at, 300000);
    EXPECT_EQ(c.valueTicks.front().label, "100 kkr");
    EXPECT_EQ(c.valueTicks.back().label, "300 kkr");
    // 100, 150, 200, 250 and 300 thousand.
    EXPECT_EQ(c.valueTicks.size(), 5u);  // steps of 50 000

    // Fewer than two records in the window: no curve.
    const auto alone = netWorthStatement(history({{"2025-11-05", 1}, {"2019-11-05", 2}}),
                                         "r2025-11-05", "Anna", "2025-11-20");
    ASSERT_TRUE(alone);
    // The other record is six years older, which leaves one point. The statement itself is still
    // made.
    EXPECT_TRUE(alone->curve.points.empty());
}

TEST(NetWorthStatement, ValueTicksNeverRepeatALabel) {
    // A flat curve in millions and one that barely moves: the short labels
    // have one decimal, so the steps grow until every label differs.
    for (const auto& [low, high] : std::vector<std::pair<double, double>>{
             {1000000, 1000000}, {1000000, 1040000}, {-2500, 2500}, {0, 0}}) {
        // The newer record gets `high`, keeping the rows newest first.
        const auto s = netWorthStatement(history({{"2025-11-05", high}, {"2025-10-05", low}}),
                                         "r2025-11-05", "Anna", "2025-11-20");
        ASSERT_TRUE(s);
        const auto& ticks = s->curve.valueTicks;
        ASSERT_GE(ticks.size(), 2u) << low;
        EXPECT_LE(ticks.front().at, low);
        EXPECT_GE(ticks.back().at, high);
        // Comparing neighbours is enough: the values rise, so equal labels would stand side by
        // side.
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_NE(ticks[i].label, ticks[i - 1].label) << low << " " << high;
            EXPECT_GT(ticks[i].at, ticks[i - 1].at);
        }
    }
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
