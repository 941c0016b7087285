#pragma once

#include <set>
#include <string>
#include <vector>

#include "transactions/transaction_data.h"

namespace saldovyn {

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

}  // namespace saldovyn
