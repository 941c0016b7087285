#include "migrations/migrate.h"

#include <nlohmann/json.hpp>

namespace saldovyn {

namespace {

using json = nlohmann::json;

// What the version member says, learnt in one streaming pass without building
// the document: most reads meet a current document and must not pay for a
// full parse tree.
class VersionProbe : public nlohmann::json_sax<json> {
public:
    bool has_version = false;
    std::uint32_t version = 0;
    std::string error;

    bool null() override { return scalar(0); }
    bool boolean(bool) override { return scalar(0); }
    bool number_integer(number_integer_t v) override {
        return scalar(v < 0 ? 0 : static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
    }
    bool number_unsigned(number_unsigned_t v) override { return scalar(static_cast<std::uint32_t>(v)); }
    bool number_float(number_float_t, const string_t&) override { return scalar(0); }
    bool string(string_t&) override { return scalar(0); }
    bool binary(binary_t&) override { return scalar(0); }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        // Only the top-level object's keys; a repeated key counts as its last value.
        if (depth_ == 1) {
            next_is_version_ = k == "version";
            if (next_is_version_) has_version = true;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

private:
    bool scalar(std::uint32_t v) {
        if (depth_ == 1 && next_is_version_) {
            version = v;
            next_is_version_ = false;
        }
        return true;
    }
    bool open() {
        if (depth_ == 1 && next_is_version_) {
            version = 0;
            next_is_version_ = false;
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    bool next_is_version_ = false;
};

Result<std::string> migrate(std::string_view text, const char* parse_prefix) {
    VersionProbe probe;
    if (!json::sax_parse(text, &probe)) return fail(std::string(parse_prefix) + probe.error);
    if (probe.has_version && probe.version == kCurrentDocumentVersion) return std::string(text);

    json value;
    try {
        value = json::parse(text);
    } catch (const json::exception& e) {
        return fail(std::string(parse_prefix) + e.what());
    }
    if (!probe.has_version) {
        json wrapped = json::object();
        wrapped["version"] = kCurrentDocumentVersion;
        wrapped["data"] = std::move(value);
        value = std::move(wrapped);
    }
    // nlohmann::json keeps object keys in a std::map (byte order), writes
    // integers as integers and doubles in shortest round-trip form with ".0"
    // kept on integral values, which is exactly the stored form we want.
    try {
        return value.dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception& e) {
        return fail(std::string("Failed to serialize migrated data: ") + e.what());
    }
}

}  // namespace

Result<std::string> migrate_finance_data(std::string_view text) {
    return migrate(text, "Failed to parse finance data: ");
}

Result<std::string> migrate_transaction_data(std::string_view text) {
    return migrate(text, "Failed to parse transaction data: ");
}

}  // namespace saldovyn
