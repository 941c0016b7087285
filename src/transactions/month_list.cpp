/*
 * Builds the sorted and filtered rows of one month. toggleSort works out the sort state that the
 * filter carries, and buildMonthList applies it to its own list after removing unwanted rows.
 * Descriptions are ordered through ICU sort keys, while dates and amounts are compared directly.
 */
#include "transactions/month_list.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "text/unicode_text.h"

namespace saldovyn {

namespace {

// The Swedish collation's sort key of a text (å, ä, ö after z), as bytes
// that compare like the texts.
std::string swedishSortKey(const std::string& utf8) {
    // Created on the first call and reused by later ones. It stays null when ICU reports a
    // failure.
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(
            icu::Collator::createInstance(icu::Locale("sv", "SE"), status));
        return U_SUCCESS(status) ? std::move(c) : nullptr;
    }();
    // Without a collator the order is that of the UTF-8 bytes, where ä (C3 A4) comes before å (C3
    // A5).
    if (!collator) return utf8;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    std::string key(64, '\0');
    for (;;) {
        // getSortKey returns the length it needs even when the buffer is too small. A key of 90
        // bytes fails the first pass, the buffer grows to 90 and the second pass fits.
        const int32_t needed = collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()),
                                                    static_cast<int32_t>(key.size()));
        if (needed <= static_cast<int32_t>(key.size())) {
            // The key ends with a zero byte that is not part of it.
            key.resize(needed > 0 ? static_cast<size_t>(needed - 1) : 0);
            return key;
        }
        key.assign(static_cast<size_t>(needed), '\0');
    }
}

}  // namespace

SortState toggleSort(SortState current, SortColumn clicked) {
    if (current.column == clicked) {
        current.direction =
            current.direction == SortDirection::Asc ? SortDirection::Desc : SortDirection::Asc;
        return current;
    }
    return {clicked, clicked == SortColumn::Date ? SortDirection::Desc : SortDirection::Asc};
}

std::vector<Transaction> buildMonthList(const std::vector<Transaction>& all,
                                        const MonthListFilter& filter) {
    std::vector<Transaction> list = transactionsForMonth(all, filter.month);
    std::erase_if(list, [&](const Transaction& t) {
        return (!filter.accountIds.empty() && !filter.accountIds.contains(t.accountId)) ||
               (filter.onlyUncategorised && (t.categoryId || t.isTransfer));
    });
    // Descending order flips each comparison instead of reversing the finished list: equal keys
    // still compare as 0, so stable_sort leaves them in stored order.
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
                                 // The operands are swapped rather than the result negated, since
                                 // !(a < b) would be true for equal amounts and break the strict
                                 // ordering the sort requires.
                                 return sign > 0 ? a.amount < b.amount : b.amount < a.amount;
                             });
            break;
        case SortColumn::Description: {
            // Each key is computed once per row, not once per comparison, and is paired with the
            // row's index in list.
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
            // Each index occurs exactly once in keys, so no row is moved from twice.
            for (const auto& k : keys) sorted.push_back(std::move(list[k.second]));
            list = std::move(sorted);
            break;
        }
    }
    return list;
}

}  // namespace saldovyn
