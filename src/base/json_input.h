#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace saldovyn {

// How many bytes behind a text the JSON reader (base/json_read.h) reads; a
// text kept in a std::string with this much spare capacity is read where it
// is, any other is copied first.
inline constexpr std::size_t kJsonReadRoom = 64;

// A JSON text to read and how many bytes behind it may be read too (they need
// not hold anything).
struct JsonInput {
    std::string_view text;
    std::size_t room = 0;

    JsonInput(std::string_view t) : text(t) {}
    JsonInput(const char* t) : text(t) {}
    JsonInput(const std::string& t) : text(t), room(t.capacity() - t.size()) {}
};

}  // namespace saldovyn
