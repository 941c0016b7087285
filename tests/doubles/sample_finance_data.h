#pragma once

#include "finance/finance_data.h"

namespace saldovyn {

// A made-up document of a given size for benchmarks and screenshots: `accounts`
// accounts (two thirds assets, some of them securities, every tenth hidden)
// and one record per month for `months` months back from 2025-12, newest
// first, with an amount for every account. The same sizes give the same text.
FinanceData sampleFinanceData(int accounts, int months);

}  // namespace saldovyn
