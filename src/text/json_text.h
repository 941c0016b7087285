#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace saldovyn {

// The one writer of the stored form (ARCHITECTURE.md, "JSON: one reader, one
// writer"), as JavaScript's JSON.stringify(value, null, 2) writes: two-space
// indentation, one member or element per line, empty containers as [] and {},
// non-ASCII text as UTF-8, numbers in their shortest round-trip form, members
// in the order they are given.
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(double number);
    void value(bool flag);
    // Any parsed value; object members in the value's own key order.
    void value(const nlohmann::json& any);
    // The members of an object value, written into the object being written.
    void members(const nlohmann::json& object);
    // One member: its key, then its value.
    template <class T>
    void member(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

private:
    void beforeValue();
    void newline();

    struct Level {
        bool object;
        int count;
    };
    std::string& out_;
    std::vector<Level> stack_;
    bool afterKey_ = false;
};

// A JSON string literal with JSON.stringify's escapes; invalid UTF-8 becomes U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace saldovyn
