#include "migrations/migrate.h"

#include <nlohmann/json.hpp>

#include "base/json_read.h"

namespace saldovyn {

namespace {

using json = nlohmann::json;

constexpr const char* kFinanceParseError = "Failed to parse finance data: ";
constexpr const char* kTransactionParseError = "Failed to parse transaction data: ";

Result<std::optional<std::string>> upgrade(JsonInput text, const char* parse_prefix) {
    // A current document comes back as it is, so the first reading only looks
    // at the top level while it checks the whole text.
    auto envelope = read_envelope(text);
    if (!envelope) return fail(parse_prefix + envelope.error());
    if (envelope->current()) return std::optional<std::string>();

    auto value = parse_json(text);
    if (!value) return fail(parse_prefix + value.error());
    if (!envelope->version_present) {
        json wrapped = json::object();
        wrapped["version"] = kCurrentDocumentVersion;
        wrapped["data"] = std::move(*value);
        *value = std::move(wrapped);
    }
    // The upgrade's form: nlohmann::json keeps object keys in a std::map (byte
    // order), writes integers as integers and doubles in shortest round-trip
    // form with ".0" kept on integral values.
    try {
        return std::optional(value->dump(-1, ' ', false, json::error_handler_t::strict));
    } catch (const json::exception& e) {
        return fail(std::string("Failed to serialize migrated data: ") + e.what());
    }
}

Result<std::string> migrate(std::string_view text, const char* parse_prefix) {
    auto upgraded = upgrade(text, parse_prefix);
    if (!upgraded) return upgraded.take_error();
    return *upgraded ? std::move(**upgraded) : std::string(text);
}

}  // namespace

Result<std::string> migrate_finance_data(std::string_view text) {
    return migrate(text, kFinanceParseError);
}

Result<std::string> migrate_transaction_data(std::string_view text) {
    return migrate(text, kTransactionParseError);
}

Result<std::optional<std::string>> upgrade_finance_data(JsonInput text) {
    return upgrade(text, kFinanceParseError);
}

Result<std::optional<std::string>> upgrade_transaction_data(JsonInput text) {
    return upgrade(text, kTransactionParseError);
}

}  // namespace saldovyn
