#pragma once

// The one way the application reads JSON text: documents, their upgrades, the
// profile's config.json and the arguments of a headless call all go through
// read_json, on simdjson's On-Demand API (chosen over nlohmann's SAX reader by
// BM_JsonReadThroughOnly against BM_JsonAcceptOnly in bench/bench_networth.cpp
// and bench/bench_transactions_view.cpp: about ten times faster on the
// documents of a long history).
//
// A reader walks the text once, front to back, and takes each value as it
// comes; a value it passes over is still read through, so that whatever the
// text holds is checked as strictly as a full parse would (RFC 8259, UTF-8,
// at most kMaxJsonDepth levels).

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/json_input.h"
#include "base/result.h"

namespace saldovyn {

// How deep arrays and objects may nest in any JSON text the application reads:
// far beyond any real document, well within what the readers' recursion and
// the writers' survive.
inline constexpr std::size_t kMaxJsonDepth = 512;

enum class JsonKind { Object, Array, String, Number, Boolean, Null };

// One value of the text being read. Each value is taken once, in the order of
// the text: by one of the reading functions, or by being passed over (which
// happens by itself for a member or element that the caller leaves alone).
class JsonValue {
public:
    JsonKind kind();

    // The value itself; each fails the reading when the value is of another
    // kind, so ask kind() first where the kind is not known. Texts stay valid
    // until read_json returns.
    std::string_view text();
    double number();
    bool boolean();
    // Reads a string into `out`; false, leaving `out` as it was, for a value
    // of another kind (which is then passed over).
    bool read_text(std::string& out);

    // Calls member(std::string_view key, JsonValue& value) for each member
    // in the order of the text, repeated keys included.
    template <class Member>
    void members(Member&& member);
    // Calls element(JsonValue& value) for each element.
    template <class Element>
    void elements(Element&& element);
    // The same, after telling reserve(std::size_t) how many elements follow.
    template <class Reserve, class Element>
    void elements(Reserve&& reserve, Element&& element);

    // The whole value as a tree: integers as integers (signed when negative),
    // other numbers as doubles, a repeated key holding its last value.
    nlohmann::json tree();
    // Reads the value through without keeping it.
    void skip();

    // For a member of an object: the byte offset in the text (a leading byte
    // order mark counted) of its key's opening quote; none for any other value.
    // Lets a caller change one member of a text without writing the rest anew.
    std::optional<std::size_t> key_offset() const;

    // Where the text being read begins, for key_offset.
    struct Origin {
        const char* start;
        std::size_t skipped;
    };

private:
    friend class JsonReading;
    JsonValue(simdjson::ondemand::value value, std::size_t depth, const Origin* origin)
        : value_(value), origin_(origin), depth_(depth) {}
    explicit JsonValue(const nlohmann::json& scalar) : scalar_(&scalar), depth_(0) {}

    // A container one level below depth_: fails when that is too deep.
    void enter() const;
    simdjson::ondemand::array array();
    template <class Element>
    void each(simdjson::ondemand::array& items, Element& element);
    void done() { taken_ = true; }
    // A string's characters, from its token in the text.
    std::string_view string_text(std::string_view token);

    simdjson::ondemand::value value_;
    // A text made of one scalar, read up front (simdjson hands those out only
    // through the document).
    const nlohmann::json* scalar_ = nullptr;
    const Origin* origin_ = nullptr;
    const char* key_ = nullptr;  // just after the opening quote of its key
    std::size_t depth_;          // arrays and objects around this value
    bool taken_ = false;
};

// Reads `text` as one JSON value and hands it to read(JsonValue&), whose
// result it returns. A text that is not JSON fails with the reader's
// description (and the byte where it went wrong, when known); one nested
// deeper than kMaxJsonDepth with "nesting deeper than 512 levels" and
// ErrorCode::JsonTooDeep. A leading byte order mark is passed over.
template <class Read>
auto read_json(JsonInput text, Read&& read) -> Result<std::invoke_result_t<Read&, JsonValue&>>;

// The whole text as a tree (see JsonValue::tree).
Result<nlohmann::json> parse_json(JsonInput text);

// ---------------------------------------------------------------------------

namespace json_detail {
[[noreturn]] void fail_value(const char* what);
Status read_with(JsonInput text, void (*read)(void*, JsonValue&), void* context);

// The characters of a string whose opening quote lies just before `raw`, read
// straight from the text when it has no escapes (the reader has already
// checked its bytes: UTF-8, no control characters); none when it has some.
inline bool plain_string(const char* raw, std::string_view& out) {
    const char* end = raw;
    while (*end != '"') {
        if (*end == '\\') return false;
        ++end;
    }
    out = std::string_view(raw, static_cast<std::size_t>(end - raw));
    return true;
}
}  // namespace json_detail

template <class Member>
void JsonValue::members(Member&& member) {
    done();
    if (scalar_) json_detail::fail_value("expected an object");
    enter();
    simdjson::ondemand::object object = value_.get_object();
    for (auto item : object) {
        simdjson::ondemand::field field = std::move(item);
        // The key's place is taken first: unescaped_key() lets go of the key,
        // and a field may not be asked for it afterwards.
        const char* raw = field.key().raw();
        std::string_view key;
        if (!json_detail::plain_string(raw, key)) key = field.unescaped_key();
        JsonValue value(field.value(), depth_ + 1, origin_);
        value.key_ = raw;
        member(key, value);
        if (!value.taken_) value.skip();
    }
}

template <class Element>
void JsonValue::elements(Element&& element) {
    simdjson::ondemand::array items = array();
    each(items, element);
}

template <class Reserve, class Element>
void JsonValue::elements(Reserve&& reserve, Element&& element) {
    simdjson::ondemand::array items = array();
    reserve(std::size_t(items.count_elements()));
    each(items, element);
}

template <class Element>
void JsonValue::each(simdjson::ondemand::array& items, Element& element) {
    for (auto item : items) {
        JsonValue value(item.value(), depth_ + 1, origin_);
        element(value);
        if (!value.taken_) value.skip();
    }
}

template <class Read>
auto read_json(JsonInput text, Read&& read) -> Result<std::invoke_result_t<Read&, JsonValue&>> {
    using T = std::invoke_result_t<Read&, JsonValue&>;
    if constexpr (std::is_void_v<T>) {
        return json_detail::read_with(
            text, [](void* r, JsonValue& v) { (*static_cast<Read*>(r))(v); }, &read);
    } else {
        struct Context {
            Read& read;
            std::optional<T> out;
        } context{read, std::nullopt};
        auto status = json_detail::read_with(
            text,
            [](void* c, JsonValue& v) {
                auto& ctx = *static_cast<Context*>(c);
                ctx.out.emplace(ctx.read(v));
            },
            &context);
        if (!status) return status.take_error();
        return std::move(*context.out);
    }
}

}  // namespace saldovyn
