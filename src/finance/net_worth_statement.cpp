/*
 * Assembles the texts and curve points of a printable statement for one record. netWorthStatement
 * finds the record by id, computes its totals, and fills the asset and liability sections, the
 * change since about a year earlier and the net-worth curve. The helpers refer to records by
 * address within data.snapshots, so the data must stay unchanged during the call. A date that
 * cannot be read as a calendar day leaves out the change and the curve, while the rest is still
 * produced.
 */
#include "finance/net_worth_statement.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "finance/monthly_table.h"
#include "text/calendar.h"
#include "text/date_text.h"
#include "text/money.h"

namespace saldovyn {

namespace {

// The total is handed in from computeTotals and not added up from the lines, so the section agrees
// with the net worth printed beside it.
StatementSection section(const FinanceData& data, const Snapshot& record, std::string_view type,
                         double total) {
    const bool assets = type == "asset";
    StatementSection s;
    s.heading = assets ? "Tillgångar" : "Skulder";
    s.emptyText = assets ? "Inga tillgångar" : "Inga skulder";
    s.totalLabel = assets ? "Summa tillgångar" : "Summa skulder";
    s.total = formatMoney(total);
    for (const Account& a : visibleAccounts(data.accounts, type)) {
        const std::optional<double> amount = record.amountFor(a.id);
        // Only a missing entry drops the account; one with an entry of 0 is still listed, although
        // its table cell would be empty.
        if (!amount) continue;
        const std::string kind = !assets ? "" : a.isEquity() ? "Värdepapper" : "Kontanter";
        s.lines.push_back({a.name, kind, formatMoney(*amount)});
    }
    // Kept apart from the sum because hidden amounts may cancel out: 500 and -500 still give an
    // "Övrigt" line of 0, while no hidden entry at all gives no line.
    bool hidden = false;
    double hiddenSum = 0.0;
    for (const Account& a : data.accounts) {
        if (a.type != type || !a.isHidden()) continue;
        if (const std::optional<double> amount = record.amountFor(a.id)) {
            hidden = true;
            hiddenSum += *amount;
        }
    }
    if (hidden) s.lines.push_back({"Övrigt", "", formatMoney(hiddenSum)});
    return s;
}

// The record nearest to `target` (a day number) among those with a calendar
// date other than `record`; the first listed of equally near ones.
const Snapshot* nearestTo(const FinanceData& data, const Snapshot& record, long long target,
                          long long& distance) {
    // distance is written only when a record is found, so the caller must test the returned
    // pointer before reading it. The record is excluded by address, which means it has to be an
    // element of data.snapshots and not a copy; another record of the same day still takes part.
    const Snapshot* best = nullptr;
    for (const Snapshot& s : data.snapshots) {
        if (&s == &record) continue;
        const std::optional<long long> day = calendarDayNumber(s.date);
        if (!day) continue;
        const long long d = std::llabs(*day - target);
        if (!best || d < distance) {
            best = &s;
            distance = d;
        }
    }
    return best;
}

// Round values covering [min, max] in steps of 1, 2 or 5 times a power of ten,
// about four of them, coarser where two would get the same label.
std::vector<StatementCurve::Tick> valueTicks(double min, double max) {
    // A flat range would give a step of 0 and a logarithm of 0, so it is widened first. With both
    // ends at 1000 it becomes 900 to 1100, and the ticks go from 900 to 1100 in steps of 50.
    if (max - min < 1.0) {
        min -= std::max(1.0, std::abs(min) * 0.1);
        max += std::max(1.0, std::abs(max) * 0.1);
    }
    const double rough = (max - min) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Candidate steps in rising order, none smaller than a quarter of the range. For 0 to 1000,
    // rough is 250 and power 100; 100 and 200 are too small, so 500 comes first and gives the
    // ticks 0, 500 and 1000.
    std::vector<double> steps;
    for (double scale = power; steps.size() < 12; scale *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * scale >= rough) steps.push_back(m * scale);
    for (double step : steps) {
        std::vector<StatementCurve::Tick> ticks;
        std::set<std::string> labels;
        bool distinct = true;
        // Starting at or below min and running on to max + step puts the outer ticks around the
        // whole range.
        const double first = std::floor(min / step) * step;
        for (double v = first; v < max + step; v += step) {
            // Repeated adding can leave a tiny remainder where zero is meant; it is replaced so
            // that the label is that of a plain 0.
            const double value = std::abs(v) < step * 1e-9 ? 0.0 : v;
            std::string label = formatMoneyShort(value);
            distinct = distinct && labels.insert(label).second;
            ticks.push_back({value, std::move(label)});
        }
        if (distinct) return ticks;
    }
    // Reached only if each candidate step produced a repeated label.
    return {{min, formatMoneyShort(min)}, {max, formatMoneyShort(max)}};
}

StatementCurve curve(const FinanceData& data, const Snapshot& record) {
    StatementCurve c;
    const std::optional<long long> end = calendarDayNumber(record.date);
    const std::optional<long long> start = dayNumberYearsBefore(record.date, kStatementCurveYears);
    if (!end || !start) return c;
    // The record itself first, so that it is the one kept of its day.
    std::vector<const Snapshot*> taken = {&record};
    for (const Snapshot& s : data.snapshots) {
        const std::optional<long long> day = calendarDayNumber(s.date);
        if (&s != &record && day && *day >= *start && *day <= *end) taken.push_back(&s);
    }
    // Text order is day order for yyyy-mm-dd dates. The sort must be stable and come before
    // unique, which drops only neighbours and keeps the first of each day; that is how the record
    // put in first survives.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const Snapshot* a, const Snapshot* b) { return a->date < b->date; });
    taken.erase(
        std::unique(taken.begin(), taken.end(),
                    [](const Snapshot* a, const Snapshot* b) { return a->date == b->date; }),
        taken.end());
    if (taken.size() < 2) return c;

    // Reading the day numbers without a test is sound here because a record was taken only after
    // its date had given one.
    const long long first = *calendarDayNumber(taken.front()->date);
    double low = 0.0, high = 0.0;
    for (const Snapshot* s : taken) {
        const double netWorth = computeTotals(*s, data.accounts).netWorth;
        const auto day = static_cast<double>(*calendarDayNumber(s->date) - first);
        // The first point sets both low and high, since starting from 0 would stretch the range.
        // This must be done before the point is added, while points is still empty.
        if (c.points.empty() || netWorth < low) low = netWorth;
        if (c.points.empty() || netWorth > high) high = netWorth;
        c.points.push_back({day, netWorth});
    }
    c.title = "Nettoförmögenhet " + taken.front()->date + " – " + record.date;
    c.valueTicks = valueTicks(low, high);
    const int firstYear = std::stoi(taken.front()->date.substr(0, 4));
    const int lastYear = std::stoi(record.date.substr(0, 4));
    // The first year's 1 January usually falls before the first point and is skipped. A curve from
    // 2020-11-05 to 2025-11-05 gets ticks for 2021 to 2025.
    for (int year = firstYear; year <= lastYear; ++year) {
        const long long day = *calendarDayNumber(std::to_string(year) + "-01-01");
        if (day >= first)
            c.yearTicks.push_back({static_cast<double>(day - first), std::to_string(year)});
    }
    return c;
}

}  // namespace

std::optional<NetWorthStatement> netWorthStatement(const FinanceData& data,
                                                   std::string_view snapshotId,
                                                   const std::string& profileName,
                                                   const std::string& today) {
    const auto found = std::find_if(data.snapshots.begin(), data.snapshots.end(),
                                    [&](const Snapshot& s) { return s.id == snapshotId; });
    if (found == data.snapshots.end()) return std::nullopt;
    const Snapshot& record = *found;
    const SnapshotTotals totals = computeTotals(record, data.accounts);

    NetWorthStatement s;
    s.profileName = profileName;
    s.date = record.date;
    s.dateLine = "Per " + record.date;
    s.assets = section(data, record, "asset", totals.assets);
    s.liabilities = section(data, record, "liability", totals.liabilities);
    s.netWorth = formatMoney(totals.netWorth);
    if (const std::optional<long long> target = dayNumberYearsBefore(record.date, 1)) {
        long long distance = 0;
        const Snapshot* earlier = nearestTo(data, record, *target, distance);
        // For a record of 2025-11-05 the target is 2024-11-05: one from 2024-12-01 is 26 days off
        // and accepted, one from 2025-01-01 is 57 days off and not. The limit also ensures that
        // the compared record is older than this one.
        if (earlier && distance <= kStatementYearToleranceDays) {
            const double change = totals.netWorth - computeTotals(*earlier, data.accounts).netWorth;
            s.change = "Förändring sedan " + earlier->date + ": " + changeCell(change).text;
        }
    }
    s.curve = curve(data, record);
    s.footer = "Skapad " + today + " med Saldovyn";
    return s;
}

std::string netWorthStatementFileName(const std::string& date) {
    return "Förmögenhetsöversikt " + date + ".pdf";
}

}  // namespace saldovyn
