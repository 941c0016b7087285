#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_input.h"
#include "base/result.h"
#include "migrations/envelope.h"

namespace saldovyn {

// Brings a stored document up to the current version envelope
// {"version":1,"data":...}. A current document comes back byte for byte;
// everything else comes back as compact JSON with keys sorted at every depth.
Result<std::string> migrate_finance_data(std::string_view text);
Result<std::string> migrate_transaction_data(std::string_view text);

// The same for a reader that keeps the text: none when it is current and
// comes back unchanged, else the upgraded text.
Result<std::optional<std::string>> upgrade_finance_data(JsonInput text);
Result<std::optional<std::string>> upgrade_transaction_data(JsonInput text);

}  // namespace saldovyn
