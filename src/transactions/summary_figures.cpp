/*
 * Sums categorised transactions for the pie charts and the trend, leaving transfers out.
 * categoryTotals reduces a list to one signed sum per category, expensePie and incomePie pick
 * their slices from that result, and pieSliceLabel needs the whole pie to work out a share.
 * computeTrend instead starts from all transactions and makes its own twelve-month window.
 */
#include "transactions/summary_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "text/calendar.h"
#include "transactions/category_lookup.h"
#include "transactions/months.h"

namespace saldovyn {

namespace {

// Below half an öre a sum is what is left of amounts that cancel out.
bool isZeroSum(double amount) { return std::fabs(amount) < 0.005; }

// Keeps the order of totals, so slices come out largest first when categoryTotals made them.
std::vector<PieSlice> pie(const std::vector<CategoryTotal>& totals, std::string_view type,
                          bool absolute) {
    std::vector<PieSlice> slices;
    for (const auto& t : totals) {
        if (t.categoryType != type) continue;
        slices.push_back(
            PieSlice{t.categoryId, t.categoryName, absolute ? std::fabs(t.amount) : t.amount});
    }
    return slices;
}

}  // namespace

std::vector<CategoryTotal> categoryTotals(const std::vector<Transaction>& monthList,
                                          const std::vector<Category>& categories) {
    std::vector<CategoryTotal> totals;
    // The keys view the ids inside monthList, which outlives the map. Views into totals could
    // dangle when that vector grows.
    std::unordered_map<std::string_view, size_t> position;
    for (const auto& t : monthList) {
        if (t.isTransfer || !t.categoryId) continue;
        auto [it, added] = position.try_emplace(*t.categoryId, totals.size());
        if (added) {
            const Category* c = findCategory(categories, *t.categoryId);
            // A category that can't be found still gets a total, under "Okänd" and as an expense.
            totals.push_back(CategoryTotal{*t.categoryId, c ? c->name : "Okänd",
                                           c && !c->type.empty() ? c->type : std::string(kExpense),
                                           0});
        }
        // Signs are kept, so a purchase of -300 and a refund of 100 give -200.
        totals[it->second].amount += t.amount;
    }
    std::erase_if(totals, [](const CategoryTotal& c) { return isZeroSum(c.amount); });
    std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) {
        return std::fabs(a.amount) > std::fabs(b.amount);
    });
    return totals;
}

std::vector<PieSlice> expensePie(const std::vector<CategoryTotal>& totals) {
    return pie(totals, kExpense, true);
}

std::vector<PieSlice> incomePie(const std::vector<CategoryTotal>& totals) {
    return pie(totals, kIncome, false);
}

std::string pieSliceLabel(const PieSlice& slice, const std::vector<PieSlice>& pieSlices) {
    double sum = 0;
    for (const auto& s : pieSlices) sum += s.value;
    // Each share is rounded by itself: three equal slices read 33% each, 99% together. An empty or
    // zero-sum pie gives 0 instead of dividing by zero.
    const double share = sum == 0 ? 0 : std::round(slice.value / sum * 100);
    char buf[32];
    // Rounding a small negative share gives -0.0, which would print as "-0"; the test replaces it
    // with plain zero.
    std::snprintf(buf, sizeof buf, "%.0f", share == 0 ? 0.0 : share);
    return slice.label + " " + buf + "%";
}

Trend computeTrend(const std::vector<Transaction>& all, const std::vector<Category>& categories,
                   std::string_view month) {
    Trend trend;
    // Maps a category id to its column in every point's values. Columns follow first appearance in
    // the whole history, so one may hold only zeros within the window.
    std::unordered_map<std::string_view, size_t> line;
    for (const auto& t : all) {
        if (t.isTransfer || !t.categoryId || line.contains(*t.categoryId)) continue;
        const Category* c = findCategory(categories, *t.categoryId);
        // Unlike in categoryTotals, an unknown category is left out; the second pass then finds no
        // column for it and skips its rows.
        if (!c) continue;
        line.emplace(*t.categoryId, trend.categories.size());
        trend.categories.push_back(TrendCategory{c->id, c->name});
    }

    std::unordered_map<std::string, size_t> monthIndex;
    std::vector<TrendPoint> points;
    // Oldest month first, ending with the given one: 2024-03 covers 2023-04 to 2024-03.
    for (int k = -11; k <= 0; ++k) {
        std::string m = addMonths(month, k);
        // The map copies m here, before the next line moves it away.
        monthIndex.emplace(m, points.size());
        points.push_back(TrendPoint{std::move(m), std::vector<double>(trend.categories.size(), 0)});
    }
    for (const auto& t : all) {
        if (t.isTransfer || !t.categoryId || t.date.size() < 7) continue;
        auto l = line.find(*t.categoryId);
        auto m = monthIndex.find(t.date.substr(0, 7));
        if (l == line.end() || m == monthIndex.end()) continue;
        // Magnitudes are added, so -300 and 100 give 400 here.
        points[m->second].values[l->second] += std::fabs(t.amount);
    }
    // Months without any amount are dropped, so the trend can have fewer than twelve points, or
    // none.
    for (auto& p : points) {
        if (std::any_of(p.values.begin(), p.values.end(), [](double v) { return v > 0; })) {
            trend.points.push_back(std::move(p));
        }
    }
    return trend;
}

std::string formatThousands(double value) {
    const double k = std::round(value / 1000);
    char buf[48];
    // 1499 gives "1k" and 1500 "2k"; -400 rounds to -0.0, which is printed as "0k".
    std::snprintf(buf, sizeof buf, "%.0fk", k == 0 ? 0.0 : k);
    return buf;
}

}  // namespace saldovyn
