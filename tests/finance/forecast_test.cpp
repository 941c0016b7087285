/*
 * Checks the net-worth forecast against figures worked out by hand: pace, spread, the values one,
 * five and ten years ahead, milestones and chart points. The helpers at the top turn short lists
 * of dates and amounts into a FinanceData. The tests pass such a document to computeForecast and
 * compare the Forecast field by field; the chart checks hand that same Forecast on to
 * forecastChart. Nothing here sorts the records, so the lists must be written newest first.
 * Expected amounts are spelled with plain spaces and must go through kr to match the texts.
 */
#include "finance/forecast.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;

namespace {

// "150 077" → "150 077 kr" with the no-break spaces of formatMoney.
std::string kr(std::string digits) {
    // Built up byte by byte, because the no-break space takes more room than the plain space it
    // replaces; other bytes are copied as they are.
    std::string out;
    for (char ch : digits) out += ch == ' ' ? std::string("\u00A0") : std::string(1, ch);
    return out + "\u00A0kr";
}
// Both ends go through kr, so the unit stands twice in the text.
std::string range(const std::string& low, const std::string& high) {
    return "80 %: " + kr(low) + " – " + kr(high);
}

// The id doubles as the name, so an expected milestone such as "Bolån: skuldfri juli 2041" can be
// read straight off the id. The id is copied first and moved into the name last; in the opposite
// order the id would be taken from a moved-from string.
Account account(std::string id, std::string type, double order = 0, bool hidden = false) {
    Account a;
    a.id = id;
    a.name = std::move(id);
    a.type = std::move(type);
    a.order = order;
    if (hidden) a.hidden = true;
    return a;
}

// One record in short form: a date and pairs of account id and amount. An account left out gets no
// balance entry, which differs from an amount of 0: "Gammalt lån" without an entry in the latest
// record gets no milestone, while "Kortskuld" at 0 does.
struct Row {
    std::string date;
    std::vector<std::pair<std::string, double>> amounts;
};

// The records newest first, as the document keeps them.
FinanceData document(std::vector<Account> accounts, const std::vector<Row>& rows) {
    FinanceData d;
    d.accounts = std::move(accounts);
    for (const Row& row : rows) {
        Snapshot s;
        // The number of records stored so far makes the id, so ids are unique within the document
        // and s0 is the first row given, the newest.
        s.id = "s" + std::to_string(d.snapshots.size());
        s.date = row.date;
        for (const auto& [id, amount] : row.amounts) s.balances.push_back({id, amount, {}});
        d.snapshots.push_back(std::move(s));
    }
    return d;
}

// One asset "Konto" holding the whole net worth.
FinanceData netWorths(const std::vector<std::pair<std::string, double>>& newestFirst) {
    std::vector<Row> rows;
    for (const auto& [date, amount] : newestFirst) rows.push_back({date, {{"Konto", amount}}});
    return document({account("Konto", "asset")}, rows);
}

// 40 monthly records: the oldest three at 0, the latest 37 at 5 000.
FinanceData fortyMonths() {
    std::vector<std::pair<std::string, double>> rows;
    for (int i = 0; i < 40; ++i) {
        // Months counted from year 0, so that the year carries by plain division. i = 0 gives 24
        // 291, that is 2024 with remainder 3, April 2024; i = 39 gives 24 252, January 2021.
        const int month = 2021 * 12 + 39 - i;
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-05", month / 12, month % 12 + 1);
        // Rows 0 to 36 are the 37 latest. If a zero row slipped into the forecast's window, the
        // jump to 5 000 would make the drift positive and the case expecting 0 would fail.
        rows.emplace_back(date, i < 37 ? 5000.0 : 0.0);
    }
    return netWorths(rows);
}

// Dates of 2025: the days between them make m = days / 30.436875.
const std::vector<Account> kDebts = {
    account("Konto", "asset"), account("Billån", "liability", 2), account("Bolån", "liability", 1),
    account("Gömt lån", "liability", 3, true), account("Gammalt lån", "liability", 4)};

}  // namespace

TEST(Forecast, FiguresWorkedOutByHand) {
    struct Case {
        const char* name;
        FinanceData data;
        // Records that count, which can be fewer than those in data: a repeated date, a day that
        // does not exist and whatever lies beyond the latest 37 drop out. Five rows give 3 in the
        // case with equal dates.
        std::size_t records;
        // Newest minus oldest net worth over the mean months between them; the records in between
        // do not affect it.
        double drift;
        // Spread of the intervals' own monthly paces around their plain mean, not around the
        // drift, with the number of intervals less one as divisor. For the irregular dates that
        // mean is 2 029.125 although the drift is 1 521.84375.
        double sigma;
        // Latest net worth plus drift times 12, 60 and 120 months: 6 000 + 12 · 1 521.84375 = 24
        // 262.125, shown as 24 262.
        std::vector<std::string> values;  // 1, 5 and 10 years; empty: not looked at
        // The width grows with the square root of the months. With σ = 1 757.2738 the one-year
        // half width is about 1.2816 · σ · √12 = 7 801.6, so 24 262.1 gives 16 461 to 32 064. Must
        // be as long as values, since one index reads both.
        std::vector<std::string> ranges;
        std::string basis;
        // Net worth comes first, then the debts by their order field, so Bolån (1) stands before
        // Billån (2). A started month counts as whole: 29.5 months after April 2025 becomes 30,
        // October 2027. A hidden debt gets no line but still weighs on net worth, which is why the
        // start there is −165 000.
        std::vector<std::string> milestones;
    };
    const Case cases[] = {
        // 110 kr a day: every c_i and d are 110 × 30.436875 = 3 348.05625, σ = 0.
        {"steady growth",
         netWorths({{"2025-04-05", 109900},
                    {"2025-03-05", 106490},
                    {"2025-02-05", 103410},
                    {"2025-01-05", 100000}}),
         4,
         3348.05625,
         0,
         {kr("150 077"), kr("310 783"), kr("511 667")},  // + 40 176.675, 200 883.375, 401 766.75
         {range("150 077", "150 077"), range("310 783", "310 783"), range("511 667", "511 667")},
         "Baserat på 4 månadskollar: i snitt +" + kr("3 348") + " per månad.",
         {}},
        // 30, 60 and 30 days: c = 3 043.6875, 0, 3 043.6875 (mean 2 029.125);
        // d = 6 000 / (120 / 30.436875) = 1 521.84375;
        // σ = √((1 014.5625² · 2 + 2 029.125²) / 2) = 1 757.2738.
        {"irregular dates",
         netWorths(
             {{"2025-05-01", 6000}, {"2025-04-01", 3000}, {"2025-01-31", 3000}, {"2025-01-01", 0}}),
         4,
         1521.84375,
         1757.2738,
         {kr("24 262"), kr("97 311"), kr("188 621")},
         {range("16 461", "32 064"), range("79 866", "114 755"), range("163 950", "213 292")},
         "Baserat på 4 månadskollar: i snitt +" + kr("1 522") + " per månad.",
         {}},
        // d = 10 000 / (59 / 30.436875) = 5 158.79; 40 000 / d = 7.75: the 8th
        // month after March 2025.
        {"negative start",
         netWorths({{"2025-03-01", -40000}, {"2025-02-01", -45000}, {"2025-01-01", -50000}}),
         3,
         5158.7924,
         371.9260,
         {kr("21 906"), kr("269 528"), kr("579 055")},
         {range("20 254", "23 557"), range("265 835", "273 220"), range("573 834", "584 277")},
         "Baserat på 3 månadskollar: i snitt +" + kr("5 159") + " per månad.",
         {"Positiv nettoförmögenhet: november 2025"}},
        // 90 days = 2.9569 months. Net worth −165 000 → −155 000: d = 3 381.875,
        // 155 000 / d = 45.8 → 46 months. Bolån falls 3 000: 197 000 / 1 014.5625
        // = 194.2 → 195 months. Billån rises; the hidden debt and the one
        // without an amount in the latest record get no line.
        {"one liability paid down, one not",
         document(kDebts,
                  {{"2025-04-05",
                    {{"Konto", 100000}, {"Bolån", 197000}, {"Billån", 51000}, {"Gömt lån", 7000}}},
                   {"2025-03-05",
                    {{"Konto", 100000}, {"Bolån", 198000}, {"Billån", 50500}, {"Gömt lån", 8000}}},
                   {"2025-02-05",
                    {{"Konto", 100000},
                     {"Bolån", 199000},
                     {"Billån", 50000},
                     {"Gömt lån", 9000},
                     {"Gammalt lån", 4000}}},
                   {"2025-01-05",
                    {{"Konto", 100000},
                     {"Bolån", 200000},
                     {"Billån", 50000},
                     {"Gömt lån", 10000},
                     {"Gammalt lån", 5000}}}}),
         4,
         3381.875,
         2297.5501,
         {},
         {},
         "Baserat på 4 månadskollar: i snitt +" + kr("3 382") + " per månad.",
         {"Positiv nettoförmögenhet: februari 2029", "Bolån: skuldfri juli 2041",
          "Billån: amorteras inte"}},
        // A debt first noted in the third record: its pace is taken from there,
        // −1 000 over 31 days = −981.83 a month; 29 000 of it lasts 29.5 months.
        // A debt already at 0 that fell is free in the latest record's month.
        {"a debt noted within the window",
         document({account("Konto", "asset"), account("Studielån", "liability", 1),
                   account("Kortskuld", "liability", 2)},
                  {{"2025-04-05", {{"Konto", 40000}, {"Studielån", 29000}, {"Kortskuld", 0}}},
                   {"2025-03-05", {{"Konto", 40000}, {"Studielån", 30000}, {"Kortskuld", 800}}},
                   {"2025-02-05", {{"Konto", 40000}, {"Kortskuld", 900}}},
                   {"2025-01-05", {{"Konto", 40000}}}}),
         4,
         (11000 - 40000) / (90 / 30.436875),
         19066.3906,
         {},
         {},
         "Baserat på 4 månadskollar: i snitt " + std::string("\u2212") + kr("9 807") +
             " per månad.",
         {"Studielån: skuldfri oktober 2027", "Kortskuld: skuldfri april 2025"}},
        // Two intervals of 30 days: c = 3 043.6875 and 6 087.375, so
        // σ = 1 521.84375 · √2. Of the two records of 2025-01-31 the one listed
        // first counts; 2025-02-30 is no day and is passed over.
        {"two intervals, equal dates and a date that is no day",
         netWorths({{"2025-03-02", 9000},
                    {"2025-02-30", -1000000},
                    {"2025-01-31", 3000},
                    {"2025-01-31", 999999},
                    {"2025-01-01", 0}}),
         3,
         4565.53125,
         2152.2121,
         {kr("63 786"), kr("282 932"), kr("556 864")},
         {range("54 231", "73 341"), range("261 566", "304 297"), range("526 648", "587 079")},
         "Baserat på 3 månadskollar: i snitt +" + kr("4 566") + " per månad.",
         {}},
        {"at most the latest 37 records",
         fortyMonths(),
         37,
         0,
         0,
         {kr("5 000"), kr("5 000"), kr("5 000")},
         {range("5 000", "5 000"), range("5 000", "5 000"), range("5 000", "5 000")},
         "Baserat på 37 månadskollar: i snitt " + kr("0") + " per månad.",
         {}},
    };
    for (const Case& c : cases) {
        // All cases share one test body, so the name is what tells a failure's case.
        SCOPED_TRACE(c.name);
        const Forecast f = computeForecast(c.data);
        // Ends the whole test, later cases included, since the figures below mean nothing for a
        // forecast that lacks records.
        ASSERT_TRUE(f.enough);
        EXPECT_EQ(f.records.size(), c.records);
        // The hand-worked figures carry at most four decimals where they are rounded, so the
        // tolerance has to cover that rounding.
        EXPECT_NEAR(f.drift, c.drift, 1e-4);
        EXPECT_NEAR(f.sigma, c.sigma, 1e-4);
        const char* labels[] = {"Om 1 år", "Om 5 år", "Om 10 år"};
        // Empty values skip the cards altogether; those cases are about milestones.
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(f.cards[i].label, labels[i]);
            EXPECT_EQ(f.cards[i].value, c.values[i]);
            EXPECT_EQ(f.cards[i].lines, std::vector<std::string>{c.ranges[i]});
        }
        EXPECT_EQ(f.basis, c.basis);
        // Comparing whole lists also catches an extra line or a wrong order.
        EXPECT_EQ(f.milestones, c.milestones);
    }
}

TEST(Forecast, FewerThanThreeRecordsGiveOnlyTheNotice) {
    // No records, two records, and three of which two share a date. The last counts as two, so it
    // must be refused although three snapshots are stored.
    const FinanceData cases[] = {
        FinanceData{},
        netWorths({{"2025-02-05", 2000}, {"2025-01-05", 1000}}),
        netWorths({{"2025-02-05", 2000}, {"2025-02-05", 1500}, {"2025-01-05", 1000}}),
    };
    for (const FinanceData& data : cases) {
        const Forecast f = computeForecast(data);
        EXPECT_FALSE(f.enough);
        EXPECT_EQ(f.notice, "Prognosen behöver minst tre månadskollar.");
        EXPECT_TRUE(f.milestones.empty());
        // The chart has to cope with a refused forecast by giving no points, whatever horizon is
        // asked for.
        EXPECT_TRUE(forecastChart(f, 12).empty());
    }
}

TEST(Forecast, ChartRunsFromTheFirstRecordToTheHorizon) {
    // 31 and 30 days before the latest record of 2025-11-05.
    const Forecast f = computeForecast(
        netWorths({{"2025-11-05", 3000}, {"2025-10-05", 2000}, {"2025-09-05", 1000}}));
    const std::vector<ForecastChartPoint> points = forecastChart(f, 12);
    // One point for each of the three records and one for each month 1 to 12. The latest record
    // itself stands for month 0, so that month gets no second point.
    ASSERT_EQ(points.size(), 3u + 12u);

    // The x axis counts mean months from the latest record, so history lies at negative values: 61
    // days back is about −2.004, not −2.
    EXPECT_NEAR(points[0].x, -61 / 30.436875, 1e-9);
    EXPECT_EQ(points[0].axisLabel, "sep 2025");
    EXPECT_EQ(points[0].hoverText, "2025-09-05\nNettoförmögenhet: " + kr("1 000"));
    EXPECT_EQ(points[0].history, 1000);
    EXPECT_FALSE(points[0].expected || points[0].range);

    // The expected path and the range begin at the latest record.
    EXPECT_EQ(points[2].x, 0);
    EXPECT_EQ(points[2].history, 3000);
    EXPECT_EQ(points[2].expected, 3000);
    EXPECT_EQ(points[2].range->low, 3000);
    EXPECT_EQ(points[2].range->high, 3000);

    // Month h sits at index 2 + h, because index 2 is the latest record.
    const ForecastChartPoint& january = points[4];  // h = 2, over the turn of the year
    EXPECT_EQ(january.x, 2);
    EXPECT_EQ(january.axisLabel, "jan 2026");
    EXPECT_FALSE(january.history);
    // The chart must agree exactly with Forecast::at, hence no tolerance below. Drift is 2 000 /
    // (61 / 30.436875) = 997.93, so month 2 expects 3 000 + 1 995.86, shown as 4 996.
    const ForecastRange r = f.at(2);
    EXPECT_EQ(january.expected, r.expected);
    // Strictly below, because intervals of 30 and 31 days with equal rises give slightly different
    // paces and so a spread above zero.
    EXPECT_LT(r.low, r.expected);
    EXPECT_EQ(january.hoverText,
              "januari 2026\nFörväntat: " + kr("4 996") + "\n" + forecastRangeText(r));
    EXPECT_EQ(points.back().x, 12);
    EXPECT_EQ(points.back().axisLabel, "nov 2026");
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
