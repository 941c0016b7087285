/*
 * Fits a straight trend, with a spread that widens with the square root of time, to dated
 * snapshots and turns it into texts and chart points. Snapshots are filtered, ordered and capped,
 * then paired with one value each (net worth or one account's amount) and fitted into a
 * ForecastPath. Cards, milestones and chart read that path only once enough is set, since drift
 * and spread stay 0 until then. Milestone months come from a search that starts at an estimate and
 * settles on a whole month.
 */
#include "finance/forecast.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "finance/account_list.h"
#include "text/calendar.h"
#include "text/date_text.h"
#include "text/money.h"
#include "text/month_text.h"

namespace saldovyn {

namespace {

// The mean Gregorian month, 30.436875 days, so a gap of 31 days counts as about 1.0185 months.
constexpr double kDaysPerMonth = 365.2425 / 12;

std::string monthOf(std::chrono::year_month ym, bool shortForm) {
    const auto year = static_cast<long long>(static_cast<int>(ym.year()));
    const auto month = static_cast<int>(unsigned(ym.month()));
    if (!shortForm) return monthYearText(year, month);
    return std::string(swedishShortMonthName(month)) + " " + std::to_string(year);
}

// The records taken, oldest first.
std::vector<const Snapshot*> recordsTaken(const std::vector<Snapshot>& snapshots) {
    std::vector<const Snapshot*> sorted;
    sorted.reserve(snapshots.size());
    // Later code dereferences parsed dates without a check and relies on this filter. The pointers
    // refer into the caller's vector, which must outlive them unchanged.
    for (const Snapshot& s : snapshots)
        if (isIsoCalendarDate(s.date)) sorted.push_back(&s);
    // Newest first, so that the cap below drops the oldest. ISO dates sort correctly as text, and
    // stability lets the duplicate check keep the record listed first.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Snapshot* a, const Snapshot* b) { return a->date > b->date; });
    std::vector<const Snapshot*> taken;
    for (const Snapshot* s : sorted) {
        if (taken.size() == kForecastMaxRecords) break;
        if (!taken.empty() && taken.back()->date == s->date) continue;
        taken.push_back(s);
    }
    std::reverse(taken.begin(), taken.end());
    return taken;
}

// The first whole month h ≥ 0 at which start + pace·h has reached the target
// side of 0 (`rising`: ≥ 0, else ≤ 0); none beyond the milestone horizon.
std::optional<long long> firstMonthReaching(double start, double pace, bool rising) {
    auto reached = [&](long long h) {
        const double v = start + pace * static_cast<double>(h);
        return rising ? v >= 0 : v <= 0;
    };
    if (reached(0)) return 0;
    // Both callers pass a pace that moves start towards 0, so the quotient is positive: -10000 at
    // 3000 a month gives 3.33, and the search starts at 4.
    return firstMonthFrom(std::ceil(-start / pace), reached);
}

// The random walk through the values of the records taken (oldest first).
ForecastPath fitPath(const std::vector<const Snapshot*>& taken, const std::vector<double>& values) {
    ForecastPath p;
    const std::size_t n = taken.size();
    if (n == 0) return p;
    std::vector<double> months(n, 0.0);  // m_i; months[0] unused
    for (std::size_t i = 1; i < n; ++i)
        months[i] = static_cast<double>(daysBetween(*dayOfText(taken[i - 1]->date),
                                                    *dayOfText(taken[i]->date))) /
                    kDaysPerMonth;

    double totalMonths = 0.0;
    p.records.resize(n);
    // Walks back from the latest record, so each one gets the sum of the intervals after it.
    // months[0] is 0, which leaves totalMonths as the whole span.
    for (std::size_t i = n; i-- > 0;) {
        p.records[i] = {taken[i]->date, values[i], totalMonths};
        totalMonths += months[i];
    }
    p.latest = values.back();
    if (n < kForecastMinRecords) return p;
    p.enough = true;
    // Distinct dates and at least three records keep this divisor and those below above 0. Only
    // the end values decide the drift; those between affect sigma alone.
    p.drift = (p.latest - values.front()) / totalMonths;

    std::vector<double> changes;
    changes.reserve(n - 1);
    // Dividing by the interval puts uneven gaps on one scale. Values 1000, 1300 and 1400 one month
    // apart give changes 300 and 100, mean 200 and sigma √20000, about 141.
    for (std::size_t i = 1; i < n; ++i) changes.push_back((values[i] - values[i - 1]) / months[i]);
    double mean = 0.0;
    for (double c : changes) mean += c;
    mean /= static_cast<double>(changes.size());
    double squares = 0.0;
    for (double c : changes) squares += (c - mean) * (c - mean);
    p.sigma = std::sqrt(squares / static_cast<double>(changes.size() - 1));
    return p;
}

// Needs at least one record taken, and forecast.records in step with taken, since one index serves
// both.
std::vector<std::string> liabilityMilestones(const FinanceData& data,
                                             const std::vector<const Snapshot*>& taken,
                                             const Forecast& forecast) {
    std::vector<std::string> lines;
    const Snapshot& latest = *taken.back();
    for (const Account& account : visibleAccountList(data.accounts)) {
        if (!account.isLiability()) continue;
        const std::optional<double> amount = latest.amountFor(account.id);
        if (!amount) continue;
        std::size_t first = 0;
        while (!taken[first]->amountFor(account.id)) ++first;
        const double change = *amount - *taken[first]->amountFor(account.id);
        // An account found only in the latest record has no interval to divide by. A fall from
        // 120000 to 90000 over 10 months gives pace -3000 and reaches 0 after 30 more; one too
        // slow for the horizon gets no line.
        if (first + 1 < taken.size() && change < 0) {
            const double pace = change / forecast.records[first].monthsBeforeLatest;
            if (auto h = firstMonthReaching(*amount, pace, false))
                lines.push_back(account.name + ": skuldfri " + forecast.monthText(*h));
            continue;
        }
        lines.push_back(account.name + ": amorteras inte");
    }
    return lines;
}

}  // namespace

std::optional<long long> firstMonthFrom(double rough,
                                        const std::function<bool(long long)>& reached) {
    // Negated so that NaN is turned away along with infinity before the integer cast. The extra
    // month leaves room for an estimate slightly too high.
    if (!(rough <= static_cast<double>(kForecastMilestoneMonths) + 1)) return std::nullopt;
    // Steps back while the month before also holds, then forward until one does, which corrects
    // rounding in the estimate.
    auto h = static_cast<long long>(std::max(std::ceil(rough), 1.0));
    while (h > 1 && reached(h - 1)) --h;
    while (h <= kForecastMilestoneMonths && !reached(h)) ++h;
    if (h > kForecastMilestoneMonths) return std::nullopt;
    return h;
}

ForecastRange ForecastPath::at(double months) const {
    const double expected = latest + drift * months;
    // With sigma 1000 the spread is about 4440 at 12 months and twice that at 48. Negative months
    // get none.
    const double spread = kForecastZ80 * sigma * std::sqrt(std::max(months, 0.0));
    return {expected, expected - spread, expected + spread};
}

std::string ForecastPath::monthText(long long months) const {
    if (records.empty()) return {};
    return monthOf(*monthAfter(records.back().date, months), false);
}

long long ForecastPath::monthsUntil(const std::string& date) const {
    if (records.empty()) return 0;
    return (*monthOfText(date) - *monthOfText(records.back().date)).count();
}

std::string forecastRangeText(const ForecastRange& range) {
    return "80 %: " + formatMoney(range.low) + " – " + formatMoney(range.high);
}

Forecast computeForecast(const FinanceData& data) {
    Forecast f;
    const std::vector<const Snapshot*> taken = recordsTaken(data.snapshots);
    std::vector<double> netWorth;
    netWorth.reserve(taken.size());
    for (const Snapshot* s : taken) netWorth.push_back(computeTotals(*s, data.accounts).netWorth);
    // Fills only the base part; notice, cards, basis and milestones are set below.
    static_cast<ForecastPath&>(f) = fitPath(taken, netWorth);
    if (!f.enough) {
        f.notice = "Prognosen behöver minst tre månadskollar.";
        return f;
    }

    const char* labels[] = {"Om 1 år", "Om 5 år", "Om 10 år"};
    for (std::size_t i = 0; i < kForecastHorizons.size(); ++i) {
        const ForecastRange r = f.at(kForecastHorizons[i]);
        f.cards[i] = {
            labels[i], formatMoney(r.expected), {forecastRangeText(r)}, OverviewCard::Tone::Accent};
    }
    f.basis = "Baserat på " + std::to_string(taken.size()) + " månadskollar: i snitt " +
              (f.drift > 0 ? "+" : "") + formatMoney(f.drift) + " per månad.";

    if (f.latest < 0 && f.drift > 0) {
        if (auto h = firstMonthReaching(f.latest, f.drift, true))
            f.milestones.push_back("Positiv nettoförmögenhet: " + f.monthText(*h));
    }
    for (std::string& line : liabilityMilestones(data, taken, f))
        f.milestones.push_back(std::move(line));
    return f;
}

ForecastPath accountForecastPath(const FinanceData& data, std::string_view accountId) {
    std::vector<const Snapshot*> holding;
    std::vector<double> amounts;
    // The cap comes before the account filter, so an account held in only two of the records taken
    // has too few, even if older snapshots hold it too.
    for (const Snapshot* s : recordsTaken(data.snapshots)) {
        if (const std::optional<double> amount = s->amountFor(accountId)) {
            holding.push_back(s);
            amounts.push_back(*amount);
        }
    }
    return fitPath(holding, amounts);
}

std::vector<ForecastChartPoint> forecastChart(const Forecast& forecast, int horizonMonths) {
    std::vector<ForecastChartPoint> points;
    if (!forecast.enough) return points;
    points.reserve(forecast.records.size() + static_cast<std::size_t>(std::max(horizonMonths, 0)));
    for (const ForecastRecord& r : forecast.records) {
        ForecastChartPoint p;
        p.x = -r.monthsBeforeLatest;
        p.axisLabel = monthOf(*monthAfter(r.date, 0), true);
        p.hoverText = r.date + "\nNettoförmögenhet: " + formatMoney(r.value);
        p.history = r.value;
        points.push_back(std::move(p));
    }
    // The latest record carries history, expected and range at once, so the curves join there.
    // Having enough records guarantees that points is not empty.
    points.back().expected = forecast.latest;
    points.back().range = forecast.at(0);
    for (int h = 1; h <= horizonMonths; ++h) {
        const ForecastRange r = forecast.at(h);
        ForecastChartPoint p;
        p.x = h;
        p.axisLabel = monthOf(*monthAfter(forecast.records.back().date, h), true);
        p.hoverText = forecast.monthText(h) + "\nFörväntat: " + formatMoney(r.expected) + "\n" +
                      forecastRangeText(r);
        p.expected = r.expected;
        p.range = r;
        points.push_back(std::move(p));
    }
    return points;
}

}  // namespace saldovyn
