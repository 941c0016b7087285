#include "migrations/migrate.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "base/file_io.h"
#include "base/utf8.h"

namespace saldovyn {

namespace {

using json = nlohmann::json;

const std::string kTooDeep = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";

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
    bool number_unsigned(number_unsigned_t v) override {
        return scalar(static_cast<std::uint32_t>(v));
    }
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
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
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

// A strict RFC 8259 scan that also reads the top-level version, several times
// faster than the general parser. It answers only when it is sure: anything
// unusual (escapes in a top-level key, \u surrogates, bad input) is left to the
// full parser, which then gives the authoritative answer and error text.
class QuickScan {
public:
    explicit QuickScan(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool has_version = false;
    std::uint32_t version = 0;

    bool run() {
        enum class Next { Value, Key, AfterValue };
        Next next = Next::Value;
        for (;;) {
            skip_space();
            switch (next) {
                case Next::Value:
                    if (p_ == end_) return false;
                    if (*p_ == '{' || *p_ == '[') {
                        take_version(0);
                        stack_.push_back(*p_++);
                        skip_space();
                        if (p_ < end_ && *p_ == (stack_.back() == '{' ? '}' : ']')) {
                            ++p_;
                            stack_.pop_back();
                            next = Next::AfterValue;
                        } else {
                            next = stack_.back() == '{' ? Next::Key : Next::Value;
                        }
                        continue;
                    }
                    if (!scalar()) return false;
                    next = Next::AfterValue;
                    continue;
                case Next::Key: {
                    if (p_ == end_ || *p_ != '"') return false;
                    const char* start = p_ + 1;
                    bool escaped = false;
                    if (!string(escaped)) return false;
                    if (stack_.size() == 1) {
                        if (escaped) return false;
                        version_next_ =
                            std::string_view(start, static_cast<std::size_t>(p_ - 1 - start)) ==
                            "version";
                        if (version_next_) has_version = true;
                    }
                    skip_space();
                    if (p_ == end_ || *p_ != ':') return false;
                    ++p_;
                    next = Next::Value;
                    continue;
                }
                case Next::AfterValue:
                    if (stack_.empty()) return p_ == end_;
                    if (p_ == end_) return false;
                    if (*p_ == ',') {
                        ++p_;
                        next = stack_.back() == '{' ? Next::Key : Next::Value;
                    } else if (*p_ == (stack_.back() == '{' ? '}' : ']')) {
                        ++p_;
                        stack_.pop_back();
                    } else {
                        return false;
                    }
                    continue;
            }
        }
    }

private:
    void skip_space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    void take_version(std::uint32_t v) {
        if (version_next_ && stack_.size() == 1) version = v;
        version_next_ = false;
    }

    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        take_version(0);
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool scalar() {
        switch (*p_) {
            case '"': {
                bool escaped = false;
                take_version(0);
                return string(escaped);
            }
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                return number();
        }
    }

    bool number() {
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !digit(*p_)) return false;
        std::uint64_t value = 0;
        bool overflow = false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && digit(*p_)) {
                const auto d = static_cast<std::uint64_t>(*p_++ - '0');
                if (value > (UINT64_MAX - d) / 10) overflow = true;
                value = value * 10 + d;
            }
        }
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ < end_ && digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ < end_ && digit(*p_)) ++p_;
        }
        // Whole numbers beyond 64 bits and negative ones count as version 0,
        // as they do for the full parser (a double, or a negative integer).
        take_version(!negative && integral && !overflow ? static_cast<std::uint32_t>(value) : 0);
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // At the opening quote; leaves p_ after the closing one.
    bool string(bool& escaped) {
        ++p_;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                escaped = true;
                if (end_ - p_ < 2) return false;
                const char e = p_[1];
                if (e == 'u') {
                    if (end_ - p_ < 6) return false;
                    int cp = 0;
                    for (int i = 2; i < 6; ++i) {
                        const int h = hex(p_[i]);
                        if (h < 0) return false;
                        cp = cp * 16 + h;
                    }
                    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
                    p_ += 6;
                } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' ||
                           e == 'r' || e == 't') {
                    p_ += 2;
                } else {
                    return false;
                }
                continue;
            }
            if (c < 0x80) {
                ++p_;
                continue;
            }
            const std::size_t len =
                utf8_sequence_length(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
            if (len == 0) return false;
            p_ += len;
        }
        return false;
    }

    const char* p_;
    const char* end_;
    std::vector<char> stack_;
    bool version_next_ = false;
};

Result<std::string> migrate(std::string_view text, const char* parse_prefix) {
    // The writer below recurses once per level; a stored text must not be able
    // to exhaust the stack of every later read.
    if (!json_depth_within(text)) return fail(std::string(parse_prefix) + kTooDeep);
    if (QuickScan scan(text);
        scan.run() && scan.has_version && scan.version == kCurrentDocumentVersion) {
        return std::string(text);
    }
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
