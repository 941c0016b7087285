#pragma once

#include "finance/finance_data.h"
#include "merge/three_way.h"

namespace saldovyn {

// Merges two versions of a finance document (merge/three_way.h): accounts,
// monthly records and savings goals by id, a record's amounts by account, each account member
// and record date on its own. An account that one side deleted goes with its
// amounts in every record, unless the other side changed it or one of its
// amounts; then it stays with the amounts that side has. Records come out
// newest first.
Merged<FinanceData> mergeFinanceData(const FinanceData* base, const FinanceData& local,
                                     const FinanceData& copy, const MergeChoices& choices = {});

}  // namespace saldovyn
