#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "transactions/transaction_data.h"

namespace saldovyn {

// YYYY-MM of the given day (the view passes today by the local calendar).
std::string currentMonth(std::chrono::year_month_day today);
// "mars 2024"; a text that is no YYYY-MM month is returned as it is.
std::string formatMonth(std::string_view month);
// formatMonth with an initial capital, as the month selector shows it: "Mars 2024".
std::string formatMonthTitle(std::string_view month);
// The month `delta` months away, across year boundaries ("2024-01", -1 -> "2023-12").
std::string addMonths(std::string_view month, int delta);
// "jan", "feb", ... "dec": the trend chart's axis labels.
std::string shortMonthName(std::string_view month);

enum class SortColumn { Date, Description, Amount };
enum class SortDirection { Asc, Desc };

struct SortState {
    SortColumn column = SortColumn::Date;
    SortDirection direction = SortDirection::Desc;
    bool operator==(const SortState&) const = default;
};

// A click on a sortable heading: the sort column again reverses the
// direction; another column starts descending for date, ascending otherwise.
SortState toggleSort(SortState current, SortColumn clicked);

struct MonthListFilter {
    std::string month;                 // YYYY-MM
    std::set<std::string> accountIds;  // empty: every account
    bool onlyUncategorised = false;    // no category and not a transfer
    SortState sort;
};

// The transactions the tab lists (and the summary sums): the month, the
// account selection, the uncategorised filter and the sort, which is stable
// (equal keys keep the stored order, in either direction). Descriptions sort
// in Swedish alphabetical order (å, ä, ö after z), ignoring case.
std::vector<Transaction> buildMonthList(const std::vector<Transaction>& all,
                                        const MonthListFilter& filter);

const Category* findCategory(const std::vector<Category>& categories, std::string_view id);

// How many transactions carry the category (asked before deleting one).
size_t countCategoryUse(const std::vector<Transaction>& transactions, std::string_view categoryId);

enum class CategoryButtonKind { Transfer, Category, Suggestion, None };

struct CategoryButton {
    CategoryButtonKind kind;
    std::string text;
};

// The row's category button: "Intern" for a transfer, else the category's
// name (empty when it no longer exists), else the proposal's name with "?",
// else "Välj kategori".
CategoryButton categoryButton(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions);

// What the category picker of a row offers.
struct CategoryPicker {
    std::optional<Category> suggestion;  // the "Förslag" pill
    std::string sectionLabel;            // "Inkomstkategorier" or "Utgiftskategorier"
    std::vector<Category> categories;    // of the amount's type, in document order
    bool showClear = false;              // "Rensa"
};

CategoryPicker categoryPicker(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions);

// The changed copies the picker saves with updateTransaction.
Transaction withCategory(Transaction t, std::optional<std::string> categoryId);
// Turning the mark on drops the category; turning it off leaves it as it is.
Transaction withTransferToggled(Transaction t);
// "Rensa": a transfer loses its mark, anything else its category.
Transaction cleared(Transaction t);

// The questions before deleting: "Vill du ta bort "ICA" (−125 kr)?" and
// "Kategorin "Mat" används av 3 transaktioner. Vill du ta bort den ändå?".
std::string deleteTransactionQuestion(const Transaction& t);
std::string deleteCategoryQuestion(const Category& c, size_t uses);
// "Inga transaktioner för mars 2024." (the transactions tab) and
// "Ingen kategoriserad data för mars 2024." (the summary tab).
std::string noTransactionsText(std::string_view month);
std::string noCategorisedDataText(std::string_view month);

// The dialog "Lägg till transaktion": "Fyll i alla obligatoriska fält",
// "Ogiltigt belopp" (the amount is read as parseSwedishNumber reads it) or
// "Ogiltigt datumformat. Använd yyyy-mm-dd", or the new transaction (an
// expense is stored negative).
struct ManualTransactionInput {
    std::string date;
    std::string description;
    std::string amount;  // the amount field's text
    std::string accountId;
    std::optional<std::string> categoryId;
    bool income = false;
};
Result<Transaction> makeManualTransaction(const ManualTransactionInput& input);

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
