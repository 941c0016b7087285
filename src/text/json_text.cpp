/*
 * Writes indented JSON straight into the caller's string, without building a tree first. Each open
 * container has a level on stack_, whose count decides on commas and whose depth gives the
 * indentation. A value passes through beforeValue, which places the comma and line break, unless
 * key has just done so and set afterKey_. The caller must pair begin and end calls and write one
 * value after each key, as nothing here checks the order.
 */
#include "text/json_text.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "text/number_text.h"

namespace saldovyn {

namespace {

// Whether a byte stands in the written text as it is: printable ASCII other
// than the two that are escaped.
constexpr bool plainByte(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

// Appends to what out already holds. Each turn of the loop takes at least one byte off text, so it
// ends on malformed input too.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        // Most texts are plain throughout: appended a run at a time.
        std::size_t run = 0;
        while (run < text.size() && plainByte(static_cast<unsigned char>(text[run]))) ++run;
        if (run > 0) {
            out.append(text.data(), run);
            text.remove_prefix(run);
            continue;
        }
        const auto c = static_cast<unsigned char>(text[0]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else if (std::size_t len = utf8_sequence_length(text)) {
                    // A whole multi-byte character is copied unchanged; continue skips the
                    // one-byte step below, which would cut into the next character.
                    out.append(text.substr(0, len));
                    text.remove_prefix(len);
                    continue;
                } else {
                    // These three bytes are U+FFFD in UTF-8. Only one input byte is dropped for
                    // them, so reading resumes at the very next byte.
                    out += "\xEF\xBF\xBD";
                }
        }
        text.remove_prefix(1);
    }
    out += '"';
}

void JsonTextWriter::newline() {
    // A line break and the indentation of the deepest documents in one
    // append; deeper ones add the rest.
    static constexpr std::string_view kLine = "\n                                ";
    // Two levels deep the indent is 4, so five characters are appended: the line break and four
    // spaces.
    const std::size_t indent = stack_.size() * 2;
    out_.append(kLine.data(), std::min(kLine.size(), indent + 1));
    if (indent + 1 > kLine.size()) out_.append(indent + 1 - kLine.size(), ' ');
}

void JsonTextWriter::beforeValue() {
    // The key has already counted the member and written its comma and line break, so the value
    // goes on the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A value outside all containers gets neither comma nor line break.
    if (stack_.empty()) return;
    if (stack_.back().count++ > 0) out_ += ',';
    newline();
}

void JsonTextWriter::key(std::string_view name) {
    // Needs an open object, since back() on an empty stack is undefined.
    if (stack_.back().count++ > 0) out_ += ',';
    newline();
    appendJsonString(out_, name);
    out_ += ": ";
    afterKey_ = true;
}

void JsonTextWriter::beginObject() {
    beforeValue();
    out_ += '{';
    stack_.push_back({true, 0});
}

void JsonTextWriter::beginArray() {
    beforeValue();
    out_ += '[';
    stack_.push_back({false, 0});
}

void JsonTextWriter::endObject() {
    // The count is read before the level is popped, and the line break comes after, so that the
    // closing brace lines up with the line that opened the object.
    const bool empty = stack_.back().count == 0;
    stack_.pop_back();
    if (!empty) newline();
    out_ += '}';
}

void JsonTextWriter::endArray() {
    const bool empty = stack_.back().count == 0;
    stack_.pop_back();
    if (!empty) newline();
    out_ += ']';
}

void JsonTextWriter::value(std::string_view text) {
    beforeValue();
    appendJsonString(out_, text);
}

void JsonTextWriter::value(double number) {
    beforeValue();
    // JSON has no form for NaN or infinity; JSON.stringify writes null.
    out_ += std::isfinite(number) ? jsNumberText(number) : "null";
}

void JsonTextWriter::value(bool flag) {
    beforeValue();
    out_ += flag ? "true" : "false";
}

void JsonTextWriter::members(const nlohmann::json& object) {
    // Anything but an object writes nothing, not even null.
    if (!object.is_object()) return;
    for (const auto& [name, member] : object.items()) {
        key(name);
        value(member);
    }
}

// Recurses once per nesting level. Cases that call another overload or a begin method leave
// beforeValue to it; a second call would add a stray comma or line break.
void JsonTextWriter::value(const nlohmann::json& any) {
    using T = nlohmann::json::value_t;
    switch (any.type()) {
        case T::object:
            beginObject();
            members(any);
            endObject();
            return;
        case T::array:
            beginArray();
            for (const auto& element : any) value(element);
            endArray();
            return;
        case T::string:
            value(any.get_ref<const std::string&>());
            return;
        case T::boolean:
            value(any.get<bool>());
            return;
        case T::number_integer:
            // Integers do not go through the double overload, which would lose digits above 2^53.
            beforeValue();
            out_ += std::to_string(any.get<std::int64_t>());
            return;
        case T::number_unsigned:
            beforeValue();
            out_ += std::to_string(any.get<std::uint64_t>());
            return;
        case T::number_float:
            value(any.get<double>());
            return;
        default:
            beforeValue();
            out_ += "null";
            return;
    }
}

}  // namespace saldovyn
