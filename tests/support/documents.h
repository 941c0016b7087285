#pragma once

// Small pieces of documents for tests.

#include <optional>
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

// An account with every member the views order and group by.
inline Account makeAccount(std::string id, std::string name, std::string type,
                           std::optional<std::string> subtype, double order, bool hidden = false) {
    Account a;
    a.id = std::move(id);
    a.name = std::move(name);
    a.type = std::move(type);
    a.subtype = std::move(subtype);
    a.order = order;
    if (hidden) a.hidden = true;
    return a;
}

}  // namespace saldovyn::test
