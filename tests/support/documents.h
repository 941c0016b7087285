#pragma once

// Small pieces of documents for tests.

#include <string>
#include <utility>

#include "finance/finance_data.h"

namespace saldovyn::test {

// A visible cash asset without an order.
inline Account cashAccount(std::string id, std::string name) {
    Account a;
    a.id = std::move(id);
    a.name = std::move(name);
    a.type = "asset";
    a.subtype = "cash";
    return a;
}

}  // namespace saldovyn::test
