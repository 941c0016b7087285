#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "finance/finance_data.h"
#include "finance/forecast.h"

namespace saldovyn {

// A savings goal read against the forecast model: the month the path reaches
// the target, and the 80 % band read the other way round.
//
// The amount a goal counts is net worth, or one account's own amounts with the
// forecast's definitions (accountForecastPath). With N the latest amount, d the
// drift, σ the spread and T the target, h whole months after the latest
// record's month:
// - reached when N ≥ T;
// - the expected month is the first h where E(h) = N + d·h ≥ T;
// - {tidigast} the first h where the band's upper edge E(h) + z·σ·√h ≥ T,
//   {senast} the first h where its lower edge E(h) − z·σ·√h ≥ T (once true
//   both stay true, as d > 0), "senare än {year}" beyond 100 years;
// - no month when d ≤ 0, or when the expected month lies beyond 100 years.
// With a date (its month, h_D months after the latest record's) that the
// expected path misses, x = (T − N) / h_D − d is the extra monthly change that
// puts E(h_D) at T.
struct GoalFigures {
    enum class State { Reached, OnTheWay, NotAtThisPace, TooFewRecords, AccountGone };
    State state = State::TooFewRecords;
    // Months after the latest record: the expected path's, the upper edge's
    // and the lower edge's (none: beyond 100 years). OnTheWay only.
    long long expectedMonths = 0;
    long long earliestMonths = 0;
    std::optional<long long> latestMonths;
    // x, when the goal has a date after the latest record's month that the
    // expected path misses.
    std::optional<double> extraPerMonth;

    // "Buffert: nås ungefär juni 2027 (80 %: mars 2027 – oktober 2027)",
    // "Buffert: nått", "Buffert: nås inte i nuvarande takt".
    std::string line;
    // "För att nå målet juni 2026 behövs ytterligare 1 250 kr per månad", or
    // "Måldatumet juni 2026 har redan passerats" when the date's month is not
    // after the latest record's and the goal is not reached.
    std::optional<std::string> dateLine;
};

// The figures of one goal; `netWorth` is the forecast of the same document,
// so that several goals share one computation of it.
GoalFigures goalFigures(const Goal& goal, const FinanceData& data, const ForecastPath& netWorth);

// What the goal dialog holds: the texts as typed and the account chosen (none:
// net worth).
struct GoalInput {
    std::string name;
    std::optional<std::string> accountId;
    std::string target;
    std::string date;  // empty: no date
};

// The goal the input describes (without id), or a Swedish reason to show in
// the dialog: no name, a target that is no amount, a date that is no day of
// the calendar in the form YYYY-MM-DD. Name and date are trimmed.
Result<Goal> goalFromInput(const GoalInput& input);

}  // namespace saldovyn
