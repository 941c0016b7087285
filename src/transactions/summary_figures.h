#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "transactions/transaction_data.h"

namespace saldovyn {

// The figures of the summary tab: what each category adds up to in the
// month, the two pies and the twelve-month trend.

inline constexpr std::array<const char*, 10> EXPENSE_COLORS = {
    "#dc3545", "#e85d6b", "#f08591", "#f8adb7", "#ffd5dd",
    "#c82333", "#a71d2a", "#861520", "#650e17", "#44070e"};
inline constexpr std::array<const char*, 10> INCOME_COLORS = {
    "#28a745", "#4cbb67", "#70cf89", "#94e3ab", "#b8f7cd",
    "#1e7e34", "#155724", "#0e3d19", "#07240e", "#000b03"};
inline constexpr std::array<const char*, 10> TREND_COLORS = {
    "#007bff", "#dc3545", "#28a745", "#ffc107", "#17a2b8",
    "#6f42c1", "#e83e8c", "#fd7e14", "#20c997", "#6c757d"};

struct CategoryTotal {
    std::string categoryId;
    std::string categoryName;  // "Okänd" when the category is gone
    std::string categoryType;  // "expense" when the category is gone
    double amount = 0;         // signed sum
};

// Per category of the month list (transfers and uncategorised left out),
// totals of 0 dropped, largest absolute amount first (stable).
std::vector<CategoryTotal> categoryTotals(const std::vector<Transaction>& monthList,
                                          const std::vector<Category>& categories);

struct PieSlice {
    std::string categoryId;
    std::string label;
    double value = 0;
    std::string color;
};

// Expense totals with their absolute amounts, in the totals' order.
std::vector<PieSlice> expensePie(const std::vector<CategoryTotal>& totals);
// Income totals with their signed amounts, in the totals' order.
std::vector<PieSlice> incomePie(const std::vector<CategoryTotal>& totals);
// The slice's share of its pie in whole per cent: "Mat 42%".
std::string pieSliceLabel(const PieSlice& slice, const std::vector<PieSlice>& pie);

struct TrendCategory {
    std::string id;
    std::string name;
    std::string color;
};

struct TrendPoint {
    std::string month;           // YYYY-MM
    std::vector<double> values;  // one per trend category, in their order
};

struct Trend {
    std::vector<TrendCategory> categories;
    std::vector<TrendPoint> points;  // oldest first, months without values left out
    // The chart is drawn with at least two months and one category.
    bool drawn() const { return points.size() >= 2 && !categories.empty(); }
};

// Spending and income per category over the twelve months that end with
// `month`, from every transaction of the document (no filters), as absolute
// sums; one line per category in the order of first use.
Trend computeTrend(const std::vector<Transaction>& all, const std::vector<Category>& categories,
                   std::string_view month);

// The trend chart's value axis: thousands, whole, with "k" ("13k").
std::string formatThousands(double value);

}  // namespace saldovyn
