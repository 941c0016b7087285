#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "transactions/transaction_data.h"

namespace saldovyn {

// The figures of the summary tab: what each category adds up to in the
// month, the two pies and the twelve-month trend. Colours are the
// interface's: a slice or a line is coloured by its position.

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
