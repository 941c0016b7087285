#include "base/json_read.h"

#include <cstring>

namespace saldovyn {

namespace {

namespace od = simdjson::ondemand;

static_assert(kJsonReadRoom >= simdjson::SIMDJSON_PADDING);

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
const std::string kTooDeep = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
const std::string kTextAfter = "unexpected text after the document";

// Why a reading stopped, when simdjson did not say it.
struct Stop {
    std::string what;
    bool too_deep = false;
};

// The parser and the padded copy of the text (simdjson reads a few bytes past
// the end), kept for the next reading: reading a document again then
// allocates nothing. After a text larger than this they are let go rather
// than kept in memory.
constexpr std::size_t kKeepBelow = 16u << 20;

struct Reader {
    od::parser parser;
    std::string buffer;
    bool busy = false;
};

std::string describe(simdjson::error_code code) {
    // The kind is always asked first, so a value of another kind than the one
    // asked for is a malformed literal or number.
    if (code == simdjson::INCORRECT_TYPE) return "invalid value";
    return simdjson::error_message(code);
}

nlohmann::json number_tree(od::value& v) {
    const od::number_type type = v.get_number_type();
    if (type != od::number_type::floating_point_number) {
        // Whole numbers beyond 64 bits are read as doubles.
        if (v.is_negative()) {
            std::int64_t i = 0;
            if (v.get_int64().get(i) == simdjson::SUCCESS) return i;
        } else {
            std::uint64_t u = 0;
            if (v.get_uint64().get(u) == simdjson::SUCCESS) return u;
        }
    }
    return double(v.get_double());
}

// A text made of one scalar; `token` is the scalar with the white space after
// it. simdjson 3.0.1 reads a number, true, false or null that stands alone
// from a copy into a small buffer, and counts the white space after it into
// the length: it cut 110000000000000000000 to 11000000000000000000, read "5"
// followed by many spaces as 5.0, and refused "true" followed by ten spaces.
// Those are read from their characters by nlohmann::json instead (which takes
// a NUL byte for the end of the text, so one is refused here); strings stand
// in the text and are read by simdjson as anywhere else.
nlohmann::json scalar_tree(od::document& doc, std::string_view token) {
    if (od::json_type(doc.type()) == od::json_type::string) {
        return std::string(std::string_view(doc.get_string()));
    }
    const std::string_view word = token.substr(0, token.find_first_of(" \t\n\r"));
    nlohmann::json value = nlohmann::json::parse(word, nullptr, false);
    if (value.is_discarded() || word.find('\0') != word.npos) {
        json_detail::fail_value("invalid value");
    }
    return value;
}

}  // namespace

namespace json_detail {

void fail_value(const char* what) { throw Stop{what}; }

}  // namespace json_detail

void JsonValue::enter() const {
    if (depth_ + 1 > kMaxJsonDepth) throw Stop{kTooDeep, true};
}

simdjson::ondemand::array JsonValue::array() {
    done();
    if (scalar_) json_detail::fail_value("expected an array");
    enter();
    return value_.get_array();
}

JsonKind JsonValue::kind() {
    if (scalar_) {
        switch (scalar_->type()) {
            case nlohmann::json::value_t::string:
                return JsonKind::String;
            case nlohmann::json::value_t::boolean:
                return JsonKind::Boolean;
            case nlohmann::json::value_t::null:
                return JsonKind::Null;
            default:
                return JsonKind::Number;
        }
    }
    switch (od::json_type(value_.type())) {
        case od::json_type::object:
            return JsonKind::Object;
        case od::json_type::array:
            return JsonKind::Array;
        case od::json_type::string:
            return JsonKind::String;
        case od::json_type::number:
            return JsonKind::Number;
        case od::json_type::boolean:
            return JsonKind::Boolean;
        case od::json_type::null:
            return JsonKind::Null;
    }
    json_detail::fail_value("invalid value");
}

std::string_view JsonValue::text() {
    done();
    if (scalar_) {
        if (!scalar_->is_string()) json_detail::fail_value("expected a text");
        return scalar_->get_ref<const std::string&>();
    }
    return string_text(value_.raw_json_token());
}

std::string_view JsonValue::string_text(std::string_view token) {
    // Most texts have no escapes: they are taken from the text as they stand.
    if (token.starts_with('"')) {
        // The token runs to the next structural character, so it holds the
        // closing quote; without a backslash the first quote after the
        // opening one is the closing one.
        const char* begin = token.data() + 1;
        const auto* end = static_cast<const char*>(std::memchr(begin, '"', token.size() - 1));
        if (end && !std::memchr(begin, '\\', static_cast<std::size_t>(end - begin))) {
            // Looking at the token does not move the reader past it, and a
            // value left behind is passed over by simdjson's own skipping,
            // which only counts brackets and takes a string followed by ':'
            // for a key: `"data":"b":0}` would read as one member.
            if (auto error = value_.get_raw_json_string().error())
                throw simdjson::simdjson_error(error);
            return std::string_view(begin, static_cast<std::size_t>(end - begin));
        }
    }
    return value_.get_string();
}

std::optional<std::size_t> JsonValue::key_offset() const {
    if (key_ == nullptr || origin_ == nullptr) return std::nullopt;
    return static_cast<std::size_t>(key_ - 1 - origin_->start) + origin_->skipped;
}

bool JsonValue::read_text(std::string& out) {
    if (scalar_) {
        if (!scalar_->is_string()) return false;
        out = text();
        return true;
    }
    // The token's first character tells a string, as kind() would; anything
    // else is left for the reader to pass over (and check).
    const std::string_view token = value_.raw_json_token();
    if (!token.starts_with('"')) return false;
    done();
    out = string_text(token);
    return true;
}

double JsonValue::number() {
    done();
    if (scalar_) {
        if (!scalar_->is_number()) json_detail::fail_value("expected a number");
        return scalar_->get<double>();
    }
    return value_.get_double();
}

bool JsonValue::boolean() {
    done();
    if (scalar_) {
        if (!scalar_->is_boolean()) json_detail::fail_value("expected true or false");
        return scalar_->get<bool>();
    }
    return value_.get_bool();
}

nlohmann::json JsonValue::tree() {
    if (scalar_) {
        done();
        return *scalar_;
    }
    switch (kind()) {
        case JsonKind::Object: {
            nlohmann::json object = nlohmann::json::object();
            members(
                [&](std::string_view key, JsonValue& v) { object[std::string(key)] = v.tree(); });
            return object;
        }
        case JsonKind::Array: {
            nlohmann::json array = nlohmann::json::array();
            elements([&](JsonValue& v) { array.push_back(v.tree()); });
            return array;
        }
        case JsonKind::String:
            return std::string(text());
        case JsonKind::Number:
            done();
            return number_tree(value_);
        case JsonKind::Boolean:
            return boolean();
        case JsonKind::Null:
            done();
            if (!bool(value_.is_null())) json_detail::fail_value("invalid value");
            return nullptr;
    }
    return nullptr;
}

void JsonValue::skip() {
    if (scalar_) {
        done();
        return;
    }
    switch (kind()) {
        case JsonKind::Object:
            members([](std::string_view, JsonValue&) {});
            return;
        case JsonKind::Array:
            elements([](JsonValue&) {});
            return;
        case JsonKind::String:
            text();
            return;
        case JsonKind::Number:
            number();
            return;
        case JsonKind::Boolean:
            boolean();
            return;
        case JsonKind::Null:
            done();
            if (!bool(value_.is_null())) json_detail::fail_value("invalid value");
            return;
    }
}

// One reading of one text.
class JsonReading {
public:
    static Status run(Reader& reader, std::string_view text, std::size_t room,
                      void (*read)(void*, JsonValue&), void* context) {
        std::size_t skipped = 0;
        if (text.starts_with(kByteOrderMark)) {
            text.remove_prefix(kByteOrderMark.size());
            skipped = kByteOrderMark.size();
        }
        // simdjson reads a little past the end of the text.
        const char* start = text.data();
        std::size_t readable = text.size() + room;
        if (room < simdjson::SIMDJSON_PADDING) {
            reader.buffer.assign(text);
            reader.buffer.append(simdjson::SIMDJSON_PADDING, '\0');
            start = reader.buffer.data();
            readable = reader.buffer.size();
        }
        od::document doc;
        if (auto error = reader.parser.iterate(start, text.size(), readable).get(doc)) {
            return fail(describe(error));
        }
        auto at_byte = [&](const char* at) {
            return " at byte " + std::to_string(at - start + 1 + skipped);
        };
        auto where = [&]() -> std::string {
            const char* at = nullptr;
            if (doc.current_location().get(at) != simdjson::SUCCESS) return "";
            return at_byte(at);
        };
        try {
            const od::json_type type = doc.type();
            if (type == od::json_type::object || type == od::json_type::array) {
                const JsonValue::Origin origin{start, skipped};
                JsonValue root(od::value(doc.get_value()), 0, &origin);
                read(context, root);
                if (!root.taken_) root.skip();
                if (const std::string at = where(); !at.empty()) return fail(kTextAfter + at);
            } else {
                // The scalar's token runs to the next structural character,
                // which is the end of the text when nothing follows.
                const std::string_view token = doc.raw_json_token();
                const nlohmann::json scalar = scalar_tree(doc, token);
                const char* end = token.data() + token.size();
                if (end != start + text.size()) return fail(kTextAfter + at_byte(end));
                JsonValue root(scalar);
                read(context, root);
            }
        } catch (const simdjson::simdjson_error& e) {
            return fail(describe(e.error()) + where());
        } catch (const Stop& stop) {
            if (stop.too_deep) return fail(ErrorCode::JsonTooDeep, stop.what);
            return fail(stop.what + where());
        }
        return {};
    }
};

namespace json_detail {

Status read_with(JsonInput input, void (*read)(void*, JsonValue&), void* context) {
    const std::string_view text = input.text;
    const std::size_t room = input.room;
    thread_local Reader kept;
    if (kept.busy) {
        // A reading inside a reading gets a parser of its own.
        Reader own;
        return JsonReading::run(own, text, room, read, context);
    }
    kept.busy = true;
    Status status;
    try {
        status = JsonReading::run(kept, text, room, read, context);
    } catch (...) {
        kept.busy = false;
        throw;
    }
    kept.busy = false;
    if (text.size() >= kKeepBelow) {
        kept.parser = od::parser{};
        kept.buffer = std::string{};
    }
    return status;
}

}  // namespace json_detail

Result<nlohmann::json> parse_json(JsonInput text) {
    return read_json(text, [](JsonValue& root) { return root.tree(); });
}

}  // namespace saldovyn
