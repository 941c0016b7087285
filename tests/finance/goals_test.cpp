/*
 * Checks when a savings goal is expected to be reached and how the goal dialog's texts become a
 * Goal. The helpers build documents with two accounts, and goalFigures gets a goal, the document
 * and the forecast computed from that document. It answers with a state, a Swedish line, perhaps a
 * line about the target date, and the months at which the expected path and both edges of the
 * range reach the target. One test compares texts with hand-worked figures, another checks those
 * months against Forecast::at month by month. The last feeds goalFromInput raw dialog texts and
 * expects a Goal or an error message.
 */
#include "finance/goals.h"

#include <gtest/gtest.h>

namespace {
namespace SALDOVYN_TEST_FILE_ID {

using namespace saldovyn;

namespace {

Account account(std::string id, std::string type = "asset") {
    Account a;
    a.id = id;
    // Moved from last, since the id above still needs the string.
    a.name = std::move(id);
    a.type = std::move(type);
    return a;
}

// Records newest first, each holding the amounts given (an account left out
// has no amount that day).
FinanceData document(
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, double>>>>& rows) {
    FinanceData d;
    // Both accounts exist in every document built here, even when no record holds an amount for
    // one of them. A goal tied to any other id, such as "borta", therefore refers to an account
    // that is gone.
    d.accounts = {account("Konto"), account("Buffert")};
    for (const auto& [date, amounts] : rows) {
        Snapshot s;
        s.id = "s" + std::to_string(d.snapshots.size());
        s.date = date;
        // Only the pairs given become entries. That lets an account start later than the records
        // do, as Buffert does in February.
        for (const auto& [id, amount] : amounts) s.balances.push_back({id, amount, {}});
        d.snapshots.push_back(std::move(s));
    }
    return d;
}

// Net worth alone, held by "Konto".
FinanceData netWorths(const std::vector<std::pair<std::string, double>>& newestFirst) {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, double>>>> rows;
    // Buffert gets no entry, so the net worth equals Konto's amount.
    for (const auto& [date, amount] : newestFirst) rows.push_back({date, {{"Konto", amount}}});
    return document(rows);
}

// 30, 60 and 30 days: d = 1 521.84375, σ = 1 757.2738 (the forecast's own
// hand-worked case), latest 6 000 in May 2025.
FinanceData irregular() {
    return netWorths(
        {{"2025-05-01", 6000}, {"2025-04-01", 3000}, {"2025-01-31", 3000}, {"2025-01-01", 0}});
}

// Falling by 1 000 a month: d = −2 000 / (59 / 30.436875) = −1 031.758.
FinanceData falling() {
    return netWorths({{"2025-03-05", 1000}, {"2025-02-05", 2000}, {"2025-01-05", 3000}});
}

Goal goal(std::string name, double target, std::optional<std::string> date = {},
          std::optional<std::string> accountId = {}) {
    // The braces matter: their initializers run from left to right, so the id is built from the
    // name before the name is moved away. Ordinary function arguments would promise no such order.
    return Goal{"g-" + name, std::move(name), std::move(accountId), target, std::move(date), {}};
}

std::string kr(const std::string& digits) {
    std::string out;
    for (char ch : digits) out += ch == ' ' ? std::string("\u00A0") : std::string(1, ch);
    return out + "\u00A0kr";
}

}  // namespace

TEST(GoalFigures, WorkedOutByHand) {
    using State = GoalFigures::State;
    struct Case {
        const char* what;
        FinanceData data;
        // Without an account id the goal is measured against net worth; with one, against that
        // account's own amounts.
        Goal goal;
        // Reached wins over the other findings here: one record of 7 000 is enough for a target of
        // 6 000, although a forecast needs three, and an amount exactly on the target counts.
        // Neither case is disturbed by a target date that lies in the past.
        State state;
        // Months are counted from the latest record's month and rounded up: 15.8 months after May
        // 2025 becomes 16, September 2026. An edge that takes more than 100 years is written as
        // "senare än" and the year 100 years on, 2125 for a record of 2025.
        std::string line;
        // None when the goal has no real date, is reached, lacks records or is expected in time. A
        // date in the latest record's own month has already passed, even if its day is later:
        // 2025-03-31 against a record of 2025-03-05.
        std::optional<std::string> dateLine;
        // What is left divided by the whole months to the date, less the present pace. Falling by
        // 1 031.76 with 9 000 to go in 9 months takes 1 000 + 1 031.76 = 2 031.76, shown as 2 032.
        // The day of the month plays no part, and a date already passed gives a line but no
        // figure.
        std::optional<double> extra;
    };
    const Case cases[] = {
        // 24 000 to go: E reaches it after 24 000 / d = 15.8 → 16 months. With
        // zσ = 2 252.122 the upper edge solves d·s² + zσ·s = 24 000 at s = 3.2996,
        // h = 10.89 → 11; the lower edge d·s² − zσ·s = 24 000 at s = 4.7795,
        // h = 22.84 → 23. By May 2026 (12 months) E is 24 262: 478.16 more a month.
        {"on the way, with a date the path misses", irregular(),
         goal("Buffert", 30000, "2026-05-20"), State::OnTheWay,
         "Buffert: nås ungefär september 2026 (80 %: april 2026 – april 2027)",
         "För att nå målet maj 2026 behövs ytterligare " + kr("478") + " per månad",
         24000.0 / 12 - 1521.84375},
        // The date after the expected month: no line for it.
        {"on the way, in time for its date", irregular(), goal("Buffert", 30000, "2026-09-01"),
         State::OnTheWay, "Buffert: nås ungefär september 2026 (80 %: april 2026 – april 2027)",
         std::nullopt, std::nullopt},
        // σ = 101 458 against d = 338.19: the lower edge stays under the target
        // for more than 100 years after April 2025.
        {"lower edge beyond 100 years",
         netWorths(
             {{"2025-04-01", 1000}, {"2025-03-02", 0}, {"2025-01-31", 100000}, {"2025-01-01", 0}}),
         goal("Tvåtusen", 2000), State::OnTheWay,
         "Tvåtusen: nås ungefär juli 2025 (80 %: maj 2025 – senare än 2125)", std::nullopt,
         std::nullopt},
        {"reached, the date no matter", irregular(), goal("Sexan", 6000, "2025-01-01"),
         State::Reached, "Sexan: nått", std::nullopt, std::nullopt},
        {"reached with only one record", netWorths({{"2025-05-01", 7000}}), goal("Sexan", 6000),
         State::Reached, "Sexan: nått", std::nullopt, std::nullopt},
        {"too few records to tell", netWorths({{"2025-05-01", 5000}, {"2025-04-01", 4000}}),
         goal("Sexan", 6000, "2026-01-01"), State::TooFewRecords,
         "Sexan: prognosen behöver minst tre månadskollar", std::nullopt, std::nullopt},
        // 9 000 more in the 9 months to December, against a pace of −1 031.76.
        {"away from the target, with a date", falling(), goal("Tian", 10000, "2025-12-31"),
         State::NotAtThisPace, "Tian: nås inte i nuvarande takt",
         "För att nå målet december 2025 behövs ytterligare " + kr("2 032") + " per månad",
         9000.0 / 9 + 2000 / (59 / 30.436875)},
        {"a pace of zero",
         netWorths({{"2025-03-05", 1000}, {"2025-02-05", 1000}, {"2025-01-05", 1000}}),
         goal("Tian", 10000), State::NotAtThisPace, "Tian: nås inte i nuvarande takt", std::nullopt,
         std::nullopt},
        // 1 krona a month: a billion is a hundred million years away.
        {"expected beyond 100 years",
         netWorths({{"2025-03-05", 2}, {"2025-02-05", 1}, {"2025-01-05", 0}}),
         goal("Miljarden", 1e9), State::NotAtThisPace, "Miljarden: nås inte i nuvarande takt",
         std::nullopt, std::nullopt},
        {"a date not after the latest record's month", falling(), goal("Tian", 10000, "2025-03-31"),
         State::NotAtThisPace, "Tian: nås inte i nuvarande takt",
         "Måldatumet mars 2025 har redan passerats", std::nullopt},
        {"a date that is no day is no date", falling(), goal("Tian", 10000, "2025-02-30"),
         State::NotAtThisPace, "Tian: nås inte i nuvarande takt", std::nullopt, std::nullopt},
        // Buffert's own amounts from February (the January record has none):
        // d = 2 000 / (59 / 30.436875) = 1 031.758, σ = 74.385. 7 000 to go:
        // 6.78 → 7 months; upper edge s = 2.5589, h = 6.55 → 7; lower edge
        // s = 2.6513, h = 7.03 → 8. Net worth (Konto, falling) plays no part.
        {"one account's own amounts",
         document({{"2025-04-05", {{"Konto", 0}, {"Buffert", 3000}}},
                   {"2025-03-05", {{"Konto", 50000}, {"Buffert", 2000}}},
                   {"2025-02-05", {{"Konto", 90000}, {"Buffert", 1000}}},
                   {"2025-01-05", {{"Konto", 99000}}}}),
         goal("Buffert", 10000, std::nullopt, "Buffert"), State::OnTheWay,
         "Buffert: nås ungefär november 2025 (80 %: november 2025 – december 2025)", std::nullopt,
         std::nullopt},
        {"an account that is gone", irregular(), goal("Resa", 5000, std::nullopt, "borta"),
         State::AccountGone, "Resa: kontot finns inte längre", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goal and forecast must rest on the same document. The document is passed along as well,
        // and the account case shows why: Konto pulls net worth down while Buffert rises towards
        // its target.
        const GoalFigures g = goalFigures(c.goal, c.data, computeForecast(c.data));
        EXPECT_EQ(g.state, c.state);
        EXPECT_EQ(g.line, c.line);
        EXPECT_EQ(g.dateLine, c.dateLine);
        // Has to stop here on a mismatch, because the block below dereferences the figure whenever
        // the case expects one.
        ASSERT_EQ(g.extraPerMonth.has_value(), c.extra.has_value());
        if (c.extra) {
            EXPECT_NEAR(*g.extraPerMonth, *c.extra, 1e-6);
        }
    }
}

TEST(GoalFigures, TheMonthsAreWhereTheEdgesFirstMeetTheTarget) {
    // Every month before the one named stays under the target, on every path.
    const FinanceData data = irregular();
    const Forecast f = computeForecast(data);
    // From half a krona above the latest 6 000 to a target many years off. For 6 000.5 the
    // expected path needs 1 month but the lower edge 3: it stands at about 5 270, 5 859 and 6 665
    // after one, two and three months.
    for (double target : {6000.5, 9000.0, 30000.0, 250000.0}) {
        const GoalFigures g = goalFigures(goal("M", target), data, f);
        ASSERT_EQ(g.state, GoalFigures::State::OnTheWay) << target;
        // The latest month is missing when the lower edge takes more than 100 years, so it is
        // checked before being dereferenced.
        ASSERT_TRUE(g.latestMonths);
        const struct {
            long long month;
            // Picks one edge out of a range, so that a single loop can test all three; lambdas
            // without captures convert to this pointer type.
            double (*edge)(const ForecastRange&);
        } edges[] = {{g.expectedMonths, [](const ForecastRange& r) { return r.expected; }},
                     {g.earliestMonths, [](const ForecastRange& r) { return r.high; }},
                     {*g.latestMonths, [](const ForecastRange& r) { return r.low; }}};
        for (const auto& e : edges) {
            EXPECT_GE(e.edge(f.at(static_cast<double>(e.month))), target) << target;
            // Reaching the target at the named month is not enough; no earlier month may do so.
            // The lower edge makes this worth testing, since it first dips below the latest amount
            // before it climbs.
            for (long long h = 1; h < e.month; ++h)
                EXPECT_LT(e.edge(f.at(static_cast<double>(h))), target) << target << " " << h;
        }
        // Follows from the upper edge lying above the expected path and the lower edge below it.
        EXPECT_LE(g.earliestMonths, g.expectedMonths);
        EXPECT_LE(g.expectedMonths, *g.latestMonths);
    }
}

TEST(GoalInput, ReadsWhatTheDialogHolds) {
    struct Case {
        // Name, account id, target and date as typed. Blanks around name and date are trimmed, and
        // a name of nothing but blanks, no-break spaces included, counts as empty.
        GoalInput input;
        // The id stays empty, so goalFromInput leaves giving one to its caller. A target of 0 is
        // valid, unlike an empty target.
        std::optional<Goal> goal;  // none: refused with `error`
        // Each refused input has a single faulty field, so these cases do not settle which message
        // wins when several are wrong.
        const char* error;
    } const cases[] = {
        {{" Buffert ", "a1", "100 000", " 2026-06-30 "},
         Goal{"", "Buffert", "a1", 100000, "2026-06-30", {}},
         ""},
        {{"Ur skulden", std::nullopt, "0", ""},
         Goal{"", "Ur skulden", std::nullopt, 0, {}, {}},
         ""},
        {{"Miljon", std::nullopt, "1 000 000,50 kr", ""},
         Goal{"", "Miljon", std::nullopt, 1000000.5, {}, {}},
         ""},
        {{" \u00A0", std::nullopt, "5", ""}, std::nullopt, "Ange ett namn för målet"},
        {{"Buffert", std::nullopt, "", ""},
         std::nullopt,
         "Ange målbeloppet som ett belopp, t.ex. 100 000"},
        {{"Buffert", std::nullopt, "mycket", ""},
         std::nullopt,
         "Ange målbeloppet som ett belopp, t.ex. 100 000"},
        {{"Buffert", std::nullopt, "5", "2026-02-30"},
         std::nullopt,
         "Ange datumet som ÅÅÅÅ-MM-DD, t.ex. 2026-06-30"},
        {{"Buffert", std::nullopt, "5", "juni 2026"},
         std::nullopt,
         "Ange datumet som ÅÅÅÅ-MM-DD, t.ex. 2026-06-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.name + " / " + c.input.target + " / " + c.input.date);
        const Result<Goal> goal = goalFromInput(c.input);
        ASSERT_EQ(goal.ok(), c.goal.has_value());
        if (c.goal) {
            // Compares the whole Goal, so a field filled in by mistake shows up too.
            EXPECT_EQ(*goal, *c.goal);
        } else {
            EXPECT_EQ(goal.error(), c.error);
        }
    }
}

}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
