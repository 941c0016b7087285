/*
 * Works out when a goal's target is met on a fitted forecast path and words the answer, and builds
 * goals from typed input. A goal counts either the net worth path handed in or a path fitted here
 * from its account's amounts. The early returns settle goals that need no forecast or cannot have
 * one; the rest get a month or a refusal, and then perhaps a line about their date.
 */
#include "finance/goals.h"

#include <cmath>

#include "text/date_text.h"
#include "text/money.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// The first h where a + b·√h + d·h ≥ T for d > 0: near the larger root of
// d·s² + b·s + (a − T) = 0 in s = √h.
std::optional<long long> firstMonthAbove(double start, double spread, double pace, double target) {
    // Needs pace and gap above 0; the root is then real and positive for either sign of spread.
    // With gap 12, pace 2 and spread 2, s is 2 and h is 4; with spread -2, s is 3 and h is 9. A
    // negative spread may make the curve dip at first, but below the target, so the condition
    // still holds for good once met.
    const double gap = target - start;
    const double root = (-spread + std::sqrt(spread * spread + 4 * pace * gap)) / (2 * pace);
    return firstMonthFrom(root * root, [&](long long h) {
        const auto months = static_cast<double>(h);
        return start + spread * std::sqrt(months) + pace * months >= target;
    });
}

std::string laterThan(const ForecastPath& path) {
    const std::string month = path.monthText(kForecastMilestoneMonths);
    return "senare än " + month.substr(month.rfind(' ') + 1);
}

}  // namespace

GoalFigures goalFigures(const Goal& goal, const FinanceData& data, const ForecastPath& netWorth) {
    GoalFigures g;
    const std::string& name = goal.name;
    ForecastPath own;
    if (goal.accountId) {
        if (!data.accountById(*goal.accountId)) {
            g.state = GoalFigures::State::AccountGone;
            g.line = name + ": kontot finns inte längre";
            return g;
        }
        own = accountForecastPath(data, *goal.accountId);
    }
    const ForecastPath& path = goal.accountId ? own : netWorth;

    const double target = goal.target;
    // Tested before the record count, because a single record can show that the target is met.
    // Without records latest is a mere 0, which would wrongly meet a target of 0 or less.
    if (!path.records.empty() && path.latest >= target) {
        g.state = GoalFigures::State::Reached;
        g.line = name + ": nått";
        return g;
    }
    if (!path.enough) {
        g.state = GoalFigures::State::TooFewRecords;
        g.line = name + ": prognosen behöver minst tre månadskollar";
        return g;
    }

    const double spread = kForecastZ80 * path.sigma;
    std::optional<long long> expected;
    // Without a positive drift no search is made, as the root formula divides by it.
    if (path.drift > 0) expected = firstMonthAbove(path.latest, 0, path.drift, target);
    if (expected) {
        g.state = GoalFigures::State::OnTheWay;
        g.expectedMonths = *expected;
        // The upper edge lies on or above the expected path, so it is there no later.
        g.earliestMonths = firstMonthAbove(path.latest, spread, path.drift, target).value_or(0);
        g.latestMonths = firstMonthAbove(path.latest, -spread, path.drift, target);
        g.line = name + ": nås ungefär " + path.monthText(g.expectedMonths) +
                 " (80 %: " + path.monthText(g.earliestMonths) + " – " +
                 (g.latestMonths ? path.monthText(*g.latestMonths) : laterThan(path)) + ")";
    } else {
        g.state = GoalFigures::State::NotAtThisPace;
        g.line = name + ": nås inte i nuvarande takt";
    }

    if (!goal.date || !isIsoCalendarDate(*goal.date)) return g;
    const long long months = path.monthsUntil(*goal.date);
    const std::string when = path.monthText(months);
    // The latest record's own month counts as passed too, which keeps the division below from
    // having a divisor of 0.
    if (months <= 0) {
        g.dateLine = "Måldatumet " + when + " har redan passerats";
        return g;
    }
    if (path.at(static_cast<double>(months)).expected >= target) return g;
    // For target 100000, latest 40000, 12 months and drift 3000 this is 5000 - 3000 = 2000. It is
    // positive here, since the expected path falls short.
    const double extra = (target - path.latest) / static_cast<double>(months) - path.drift;
    g.extraPerMonth = extra;
    g.dateLine =
        "För att nå målet " + when + " behövs ytterligare " + formatMoney(extra) + " per månad";
    return g;
}

// Checks run in the order name, target, date, and the first failure decides the message. The
// account is not looked up here; goalFigures handles one that is gone.
Result<Goal> goalFromInput(const GoalInput& input) {
    Goal goal;
    goal.name = std::string(text::trim(input.name));
    if (goal.name.empty()) return fail("Ange ett namn för målet");
    const std::optional<double> target = parseSwedishNumber(input.target);
    if (!target) return fail("Ange målbeloppet som ett belopp, t.ex. 100 000");
    goal.target = *target;
    goal.accountId = input.accountId;
    const std::string date(text::trim(input.date));
    if (!date.empty()) {
        if (!isIsoCalendarDate(date)) return fail("Ange datumet som ÅÅÅÅ-MM-DD, t.ex. 2026-06-30");
        goal.date = date;
    }
    return goal;
}

}  // namespace saldovyn
