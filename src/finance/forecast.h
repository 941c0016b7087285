#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finance/finance_data.h"
#include "finance/overview_figures.h"

namespace saldovyn {

// A forecast of net worth: a random walk with drift over the monthly changes
// of the latest records.
//
// Records taken: the records sorted by date, oldest first, at most the latest
// kForecastMaxRecords of them. A record whose date is no day of the calendar
// cannot be placed in time and is passed over; of records sharing a date only
// the one listed first (the one every view takes as that day's) is taken.
//
// Net worth of a record: `netWorth` of computeTotals (assets minus
// liabilities, hidden accounts included, entries of unknown accounts
// ignored), the figure the overview's cards and the Diagram show.
//
// For each pair of consecutive records taken, i−1 and i:
//   m_i = the days between their dates / (365.2425 / 12),
//   c_i = (net worth at i − net worth at i−1) / m_i.
// The drift d = (N − net worth of the first record taken) / Σ m_i, where N is
// the net worth of the latest record; σ is the sample standard deviation
// (divided by n − 1) of the c_i. h months after the latest record:
//   E(h) = N + d·h, and the 80 % range is E(h) ± kForecastZ80·σ·√h.
//
// "h months after the latest record's date" names a calendar month: the
// latest record's month moved h months on, whatever its day. A record of
// 2025-11-05 gives november 2026 for h = 12.

inline constexpr std::size_t kForecastMaxRecords = 37;
inline constexpr std::size_t kForecastMinRecords = 3;
// The 80 % range of a normal distribution: ± 1.2816 standard deviations.
inline constexpr double kForecastZ80 = 1.2816;
// The horizons of the cards and of the chart's choice, in months.
inline constexpr std::array<int, 3> kForecastHorizons = {12, 60, 120};
inline constexpr int kDefaultForecastHorizon = 60;
// A milestone further ahead than this (100 years) is no forecast anyone can
// plan by, and is left out.
inline constexpr long long kForecastMilestoneMonths = 1200;

struct ForecastRange {
    double expected = 0.0;
    double low = 0.0;
    double high = 0.0;
};

// One record taken, for the chart's history.
struct ForecastRecord {
    std::string date;
    double value = 0.0;               // net worth, or the one account's amount
    double monthsBeforeLatest = 0.0;  // Σ m_i of the intervals after it; 0 for the latest
};

// The random walk fitted to the amounts of the records taken.
struct ForecastPath {
    // False with fewer than kForecastMinRecords records taken; then drift and
    // σ are 0, and the records (if any) only say where the amount stands.
    bool enough = false;
    std::vector<ForecastRecord> records;  // oldest first
    double latest = 0.0;                  // N
    double drift = 0.0;                   // d, kronor per month
    double sigma = 0.0;                   // σ, kronor per month

    // E(h) and the 80 % range h months after the latest record.
    ForecastRange at(double months) const;
    // The calendar month h months after the latest record's: "november 2026".
    std::string monthText(long long months) const;
    // How many calendar months the date's month lies after the latest
    // record's (negative before it).
    long long monthsUntil(const std::string& date) const;
};

struct Forecast : ForecastPath {
    // Why there is no forecast, when there are too few records.
    std::string notice;

    // "Om 1 år", "Om 5 år", "Om 10 år": E(h) and the line "80 %: low – high".
    std::array<OverviewCard, 3> cards;
    // "Baserat på 37 månadskollar: i snitt +2 500 kr per månad."
    std::string basis;
    // When they apply: "Positiv nettoförmögenhet: mars 2031", then one line
    // per visible liability in the accounts' order ("Bolån: skuldfri maj
    // 2040", "Billån: amorteras inte").
    std::vector<std::string> milestones;
};

// The forecast of the document's records.
//
// Milestones:
// - "Positiv nettoförmögenhet: {month}" when N < 0 and d > 0, for the first
//   month h where E(h) ≥ 0.
// - For each visible liability that has an amount in the latest record: its
//   pace is its change from the first record taken that holds an amount for it
//   to the latest, divided by the months between those two records. When the
//   amount fell, "{name}: skuldfri {month}" for the first month h where the
//   amount at that pace, A + pace·h, is 0 or less (h = 0, the latest record's
//   month, when it is already); otherwise "{name}: amorteras inte".
Forecast computeForecast(const FinanceData& data);

// The same model on one account's own amounts: of the records taken, those
// that hold an amount for the account.
ForecastPath accountForecastPath(const FinanceData& data, std::string_view accountId);

// The first whole month h ≥ 1 at which `reached(h)` holds, for a condition that
// stays true once it holds, searched from `rough`, an estimate near the answer;
// none beyond kForecastMilestoneMonths.
std::optional<long long> firstMonthFrom(double rough,
                                        const std::function<bool(long long)>& reached);

// One point of the forecast chart, left to right: every record taken, then one
// point per month h = 1 … horizon. The latest record is where the expected
// path and the range begin (the range has no width there).
struct ForecastChartPoint {
    double x = 0.0;         // months after the latest record (negative: history)
    std::string axisLabel;  // "nov 2025": the point's month, short
    std::string hoverText;  // the tooltip, lines joined with "\n"
    std::optional<double> history;
    std::optional<double> expected;
    std::optional<ForecastRange> range;
};

// Hover texts: a record shows its date and "Nettoförmögenhet: {money}"; a
// month ahead shows "{month}", "Förväntat: {money}" and "80 %: {low} – {high}".
std::vector<ForecastChartPoint> forecastChart(const Forecast& forecast, int horizonMonths);

// "80 %: {formatMoney(low)} – {formatMoney(high)}"
std::string forecastRangeText(const ForecastRange& range);

}  // namespace saldovyn
