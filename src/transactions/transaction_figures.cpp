/*
 * Works out what the transaction views show: month texts, the sorted month list, category choices,
 * totals, pies and the trend, and it also builds edited or new transactions. The functions leave
 * their arguments alone and return new values, apart from the category lookups, which point into
 * the caller's list. categoryTotals does not look at dates, so it expects a list already cut to
 * the month, such as buildMonthList's; its result feeds the pies, and a slice's label needs its
 * whole pie. computeTrend takes the full list instead and picks its twelve months itself. The
 * collator is the one thing kept between calls.
 */
#include "transactions/transaction_figures.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_set>

#include "crypto/uuid.h"
#include "finance/finance_data.h"
#include "text/date_text.h"
#include "text/money.h"
#include "text/month_text.h"
#include "text/swedish_number.h"
#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// Year and month (1-12) of a YYYY-MM text (a longer date text is fine).
std::optional<std::pair<int, int>> splitMonth(std::string_view month) {
    // The length is checked first because the fixed positions read below would otherwise lie
    // outside the text.
    if (month.size() < 7 || month[4] != '-') return std::nullopt;
    int year = 0;
    int mon = 0;
    auto y = std::from_chars(month.data(), month.data() + 4, year);
    auto m = std::from_chars(month.data() + 5, month.data() + 7, mon);
    // from_chars stops at the first character that is no digit without reporting an error, so the
    // end pointers are compared too: in "2024-1x" the month would otherwise read as 1.
    if (y.ec != std::errc() || y.ptr != month.data() + 4 || m.ec != std::errc() ||
        m.ptr != month.data() + 7 || mon < 1 || mon > 12) {
        return std::nullopt;
    }
    return std::pair{year, mon};
}

std::string monthText(int year, int month) {
    char buf[32];
    // Padding with zeros makes these texts compare in time order and match the first seven
    // characters of a stored date.
    std::snprintf(buf, sizeof buf, "%04d-%02d", year, month);
    return buf;
}

// Below half an öre a sum is what is left of amounts that cancel out.
bool isZeroSum(double amount) { return std::fabs(amount) < 0.005; }

// The Swedish collation's sort key of a text (å, ä, ö after z), as bytes
// that compare like the texts.
std::string swedishSortKey(const std::string& utf8) {
    // Built on the first call and reused by the later ones, as creating a collator is costly.
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(
            icu::Collator::createInstance(icu::Locale("sv", "SE"), status));
        return U_SUCCESS(status) ? std::move(c) : nullptr;
    }();
    // Without a collator the text serves as its own key, so sorting still works but goes by UTF-8
    // bytes.
    if (!collator) return utf8;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    std::string key(64, '\0');
    for (;;) {
        // ICU returns the length the whole key needs, even when the buffer is too small for it. A
        // short key is done in one pass; a longer one grows the buffer to that length and is made
        // again.
        const int32_t needed = collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()),
                                                    static_cast<int32_t>(key.size()));
        // A length of 0 gives an empty key, and the test keeps the subtraction from going below
        // zero.
        if (needed <= static_cast<int32_t>(key.size())) {
            // The key ends with a zero byte that is not part of it.
            key.resize(needed > 0 ? static_cast<size_t>(needed - 1) : 0);
            return key;
        }
        key.assign(static_cast<size_t>(needed), '\0');
    }
}

}  // namespace

std::string currentMonth(std::chrono::year_month_day today) {
    return monthText(static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())));
}

std::string formatMonth(std::string_view month) {
    auto ym = splitMonth(month);
    // Only a bare month is turned into words; a full date such as "2024-03-15" passes splitMonth
    // but comes back unchanged, as does unreadable text.
    if (!ym || month.size() != 7) return std::string(month);
    return std::string(swedishMonthName(ym->second)) + " " + std::string(month.substr(0, 4));
}

std::string formatMonthTitle(std::string_view month) {
    std::string text = formatMonth(month);
    // Month names are plain ASCII, so the first byte is the first letter.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::string addMonths(std::string_view month, int delta) {
    auto ym = splitMonth(month);
    if (!ym) return std::string(month);
    // Months are counted in one row from year 0, so a step across New Year needs no special case:
    // 2024-01 with -1 is 2024 * 12 + 0 - 1 = 24287, which is year 2023 and remainder 11, hence
    // 2023-12.
    const long index = long(ym->first) * 12 + (ym->second - 1) + delta;
    // Integer division rounds towards zero, so negative indexes are rounded down by hand; index -1
    // gives year -1 and month 12 instead of a month below 1.
    const long year = index >= 0 ? index / 12 : -((-index + 11) / 12);
    return monthText(static_cast<int>(year), static_cast<int>(index - year * 12) + 1);
}

std::string shortMonthName(std::string_view month) {
    auto ym = splitMonth(month);
    return ym ? std::string(swedishShortMonthName(ym->second)) : std::string(month);
}

SortState toggleSort(SortState current, SortColumn clicked) {
    if (current.column == clicked) {
        current.direction =
            current.direction == SortDirection::Asc ? SortDirection::Desc : SortDirection::Asc;
        return current;
    }
    // A newly chosen column starts in its own direction, dates with the newest first and the
    // others ascending, whatever the previous direction was.
    return {clicked, clicked == SortColumn::Date ? SortDirection::Desc : SortDirection::Asc};
}

std::vector<Transaction> buildMonthList(const std::vector<Transaction>& all,
                                        const MonthListFilter& filter) {
    std::vector<Transaction> list;
    for (const auto& t : all) {
        if (!std::string_view(t.date).starts_with(filter.month)) continue;
        // An empty set of accounts means no account filter, not an empty list.
        if (!filter.accountIds.empty() && !filter.accountIds.contains(t.accountId)) continue;
        // Transfers carry no category by design, so they do not count as uncategorised.
        if (filter.onlyUncategorised && (t.categoryId || t.isTransfer)) continue;
        list.push_back(t);
    }
    // The direction goes into the comparison instead of reversing a sorted list, so that rows that
    // compare equal keep their document order both ways.
    const int sign = filter.sort.direction == SortDirection::Desc ? -1 : 1;
    switch (filter.sort.column) {
        case SortColumn::Date:
            std::stable_sort(list.begin(), list.end(),
                             [&](const Transaction& a, const Transaction& b) {
                                 return sign * a.date.compare(b.date) < 0;
                             });
            break;
        case SortColumn::Amount:
            std::stable_sort(list.begin(), list.end(),
                             [&](const Transaction& a, const Transaction& b) {
                                 // Descending swaps the operands. Negating the ascending test
                                 // would make equal amounts each come before the other, which
                                 // std::stable_sort does not allow.
                                 return sign > 0 ? a.amount < b.amount : b.amount < a.amount;
                             });
            break;
        case SortColumn::Description: {
            // Each key is made once per row, not once per comparison, and carries the row's index
            // so that the transactions can follow the sorted keys.
            std::vector<std::pair<std::string, size_t>> keys;
            keys.reserve(list.size());
            for (size_t i = 0; i < list.size(); ++i) {
                keys.emplace_back(swedishSortKey(text::toLower(list[i].description)), i);
            }
            std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
                return sign * a.first.compare(b.first) < 0;
            });
            std::vector<Transaction> sorted;
            sorted.reserve(list.size());
            // Each index occurs once among the keys, so no transaction is moved from twice.
            for (const auto& k : keys) sorted.push_back(std::move(list[k.second]));
            list = std::move(sorted);
            break;
        }
    }
    return list;
}

// Returns the first match or null. The pointer is into the caller's vector and holds only until
// that vector is changed or destroyed.
const Category* findCategory(const std::vector<Category>& categories, std::string_view id) {
    for (const auto& c : categories) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

size_t countCategoryUse(const std::vector<Transaction>& transactions, std::string_view categoryId) {
    return static_cast<size_t>(std::count_if(
        transactions.begin(), transactions.end(),
        [&](const Transaction& t) { return t.categoryId && *t.categoryId == categoryId; }));
}

namespace {

// The map leads from transaction id to category id. A suggestion whose category is not in the list
// counts as none.
const Category* suggestionFor(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions) {
    auto it = suggestions.find(t.id);
    return it == suggestions.end() ? nullptr : findCategory(categories, it->second);
}

}  // namespace

// The first case that applies wins: transfer, stored category, suggestion, then the prompt. A
// stored id that is not in the list still counts as a category, with an empty label, so the
// suggestion is not consulted.
CategoryButton categoryButton(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions) {
    if (t.isTransfer) return {CategoryButtonKind::Transfer, "Intern"};
    if (t.categoryId) {
        const Category* c = findCategory(categories, *t.categoryId);
        return {CategoryButtonKind::Category, c ? c->name : std::string()};
    }
    if (const Category* s = suggestionFor(t, categories, suggestions)) {
        return {CategoryButtonKind::Suggestion, s->name + "?"};
    }
    return {CategoryButtonKind::None, "Välj kategori"};
}

CategoryPicker categoryPicker(const Transaction& t, const std::vector<Category>& categories,
                              const std::unordered_map<std::string, std::string>& suggestions) {
    CategoryPicker picker;
    if (!t.categoryId) {
        if (const Category* s = suggestionFor(t, categories, suggestions)) picker.suggestion = *s;
    }
    // The sign alone decides which type is offered, and an amount of 0 counts as income.
    const bool income = t.amount >= 0;
    picker.sectionLabel = income ? "Inkomstkategorier" : "Utgiftskategorier";
    for (const auto& c : categories) {
        if (c.type != (income ? kIncome : kExpense)) continue;
        // The suggestion has its own place in the picker, so it is left out here to avoid offering
        // it twice.
        if (picker.suggestion && c.id == picker.suggestion->id) continue;
        picker.categories.push_back(c);
    }
    picker.showClear = t.categoryId.has_value() || t.isTransfer;
    return picker;
}

// Takes the transaction by value and returns the altered copy. The caller keeps the original, and
// the two can go to changeTransaction as `shown` and `edited`.
Transaction withCategory(Transaction t, std::optional<std::string> categoryId) {
    t.categoryId = std::move(categoryId);
    return t;
}

Transaction withTransferToggled(Transaction t) {
    t.isTransfer = !t.isTransfer;
    if (t.isTransfer) t.categoryId.reset();
    return t;
}

Transaction cleared(Transaction t) {
    // Undoes one thing per call: a transfer loses only its mark, and anything else loses its
    // category.
    if (t.isTransfer) {
        t.isTransfer = false;
    } else {
        t.categoryId.reset();
    }
    return t;
}

std::string deleteTransactionQuestion(const Transaction& t) {
    return "Vill du ta bort \"" + t.description + "\" (" + formatMoney(t.amount) + ")?";
}

std::string deleteCategoryQuestion(const Category& c, size_t uses) {
    return "Kategorin \"" + c.name + "\" används av " + std::to_string(uses) +
           " transaktioner. Vill du ta bort den ändå?";
}

std::string noTransactionsText(std::string_view month) {
    return "Inga transaktioner för " + formatMonth(month) + ".";
}

std::string noCategorisedDataText(std::string_view month) {
    return "Ingen kategoriserad data för " + formatMonth(month) + ".";
}

Result<Transaction> makeManualTransaction(const ManualTransactionInput& input) {
    const std::string_view description = text::trim(input.description);
    const std::string_view amountText = text::trim(input.amount);
    // The checks run in order and the first failure is the one reported: missing fields, then the
    // amount, then the date. The category is optional and not checked.
    if (description.empty() || amountText.empty() || input.accountId.empty()) {
        return fail("Fyll i alla obligatoriska fält");
    }
    // The sign comes from "Utgift" / "Inkomst", not from the text.
    const auto value = parseSwedishNumber(amountText);
    if (!value) return fail("Ogiltigt belopp");
    if (!isIsoCalendarDate(input.date)) return fail("Ogiltigt datumformat. Använd yyyy-mm-dd");
    Transaction t;
    t.id = new_uuid();
    t.date = input.date;
    t.description = std::string(description);
    // A parsed value of -50 is stored as 50 for income and as -50 for an expense, and so is 50.
    t.amount = input.income ? std::fabs(*value) : -std::fabs(*value);
    t.accountId = input.accountId;
    // An empty id means no category, as it does when a document is read.
    if (input.categoryId && !input.categoryId->empty()) t.categoryId = input.categoryId;
    return t;
}

std::vector<CategoryTotal> categoryTotals(const std::vector<Transaction>& monthList,
                                          const std::vector<Category>& categories) {
    std::vector<CategoryTotal> totals;
    // The keys are views of the ids in monthList, not of the copies in totals, whose strings may
    // move when that vector grows.
    std::unordered_map<std::string_view, size_t> position;
    for (const auto& t : monthList) {
        if (t.isTransfer || !t.categoryId) continue;
        // The index stored for a new category is the place its total is about to take, so the push
        // below must follow before anything else is added.
        auto [it, added] = position.try_emplace(*t.categoryId, totals.size());
        if (added) {
            const Category* c = findCategory(categories, *t.categoryId);
            // A category that exists but has an empty type is counted as an expense as well.
            totals.push_back(CategoryTotal{*t.categoryId, c ? c->name : "Okänd",
                                           c && !c->type.empty() ? c->type : std::string(kExpense),
                                           0});
        }
        totals[it->second].amount += t.amount;
    }
    // Erasing shifts the totals and makes the indexes in `position` wrong, so it waits until the
    // summing is finished.
    std::erase_if(totals, [](const CategoryTotal& c) { return isZeroSum(c.amount); });
    std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) {
        return std::fabs(a.amount) > std::fabs(b.amount);
    });
    return totals;
}

namespace {

std::vector<PieSlice> pie(const std::vector<CategoryTotal>& totals, std::string_view type,
                          const std::array<const char*, 10>& palette, bool absolute) {
    std::vector<PieSlice> slices;
    for (const auto& t : totals) {
        if (t.categoryType != type) continue;
        // The colour follows the number of slices made so far, so totals of the other type use up
        // none, and the eleventh slice starts the palette again.
        slices.push_back(PieSlice{t.categoryId, t.categoryName,
                                  absolute ? std::fabs(t.amount) : t.amount,
                                  palette[slices.size() % palette.size()]});
    }
    return slices;
}

}  // namespace

std::vector<PieSlice> expensePie(const std::vector<CategoryTotal>& totals) {
    return pie(totals, kExpense, EXPENSE_COLORS, true);
}

std::vector<PieSlice> incomePie(const std::vector<CategoryTotal>& totals) {
    return pie(totals, kIncome, INCOME_COLORS, false);
}

std::string pieSliceLabel(const PieSlice& slice, const std::vector<PieSlice>& pieSlices) {
    double sum = 0;
    for (const auto& s : pieSlices) sum += s.value;
    // A slice of 50 in a pie of 120 is 41.67, shown as 42%. A pie that sums to 0 gives 0 instead
    // of a division by zero. Each share is rounded on its own, so the labels need not add up to
    // 100.
    const double share = sum == 0 ? 0 : std::round(slice.value / sum * 100);
    char buf[32];
    // Rounding a small negative share gives -0, which would print as "-0"; the test replaces it
    // with plain 0.
    std::snprintf(buf, sizeof buf, "%.0f", share == 0 ? 0.0 : share);
    return slice.label + " " + buf + "%";
}

Trend computeTrend(const std::vector<Transaction>& all, const std::vector<Category>& categories,
                   std::string_view month) {
    Trend trend;
    std::unordered_map<std::string_view, size_t> line;
    for (const auto& t : all) {
        // The first pass covers the whole document, not just the twelve months, so a category can
        // have a line whose values are all 0 in this period.
        if (t.isTransfer || !t.categoryId || line.contains(*t.categoryId)) continue;
        const Category* c = findCategory(categories, *t.categoryId);
        // A category that is gone gets no line, and the second pass then skips its transactions;
        // categoryTotals keeps them as "Okänd" instead.
        if (!c) continue;
        line.emplace(*t.categoryId, trend.categories.size());
        trend.categories.push_back(
            TrendCategory{c->id, c->name, TREND_COLORS[trend.categories.size() % 10]});
    }

    std::unordered_map<std::string, size_t> monthIndex;
    std::vector<TrendPoint> points;
    // The given month comes last: for 2024-03 the points run from 2023-04 to 2024-03. They are
    // created up front so that each has a value for every line.
    for (int k = -11; k <= 0; ++k) {
        std::string m = addMonths(month, k);
        // The map copies the text here, before the next statement moves it into the point.
        monthIndex.emplace(m, points.size());
        points.push_back(TrendPoint{std::move(m), std::vector<double>(trend.categories.size(), 0)});
    }
    for (const auto& t : all) {
        if (t.isTransfer || !t.categoryId || t.date.size() < 7) continue;
        auto l = line.find(*t.categoryId);
        auto m = monthIndex.find(t.date.substr(0, 7));
        if (l == line.end() || m == monthIndex.end()) continue;
        // Each amount is made absolute before it is added, so -100 and 20 in the same category and
        // month give 120.
        points[m->second].values[l->second] += std::fabs(t.amount);
    }
    // Months are dropped only now, because monthIndex refers to places in the full row of twelve.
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
    // 12600 becomes "13k". A small negative such as -400 rounds to -0 and is printed as "0k".
    std::snprintf(buf, sizeof buf, "%.0fk", k == 0 ? 0.0 : k);
    return buf;
}

}  // namespace saldovyn
