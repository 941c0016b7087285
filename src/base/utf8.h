#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace saldovyn {

// The one reading of UTF-8 that the whole program shares: well-formed means no
// overlong forms, no surrogates and nothing above U+10FFFF.

// Length of the well-formed sequence at the start of `s`, 0 when it is
// ill-formed or `s` is empty.
std::size_t utf8_sequence_length(std::string_view s);

// True when all of `s` is well-formed.
bool is_valid_utf8(std::string_view s);

// Byte index of the first ill-formed sequence; s.size() when there is none.
std::size_t first_invalid_utf8(std::string_view s);

// The code point at s[i], advancing i past it. An ill-formed sequence gives
// U+FFFD and advances one byte, so a loop over any bytes always ends.
char32_t decode_utf8(std::string_view s, std::size_t& i);

// Where the code point that ends just before s[end] starts: back over at most
// three continuation bytes; end - 1 when there is no lead byte there (the
// byte then decodes as U+FFFD on its own). `end` must be above 0.
std::size_t utf8_start_before(std::string_view s, std::size_t end);

// Appends the UTF-8 form of a code point (U+FFFD for a surrogate or one
// above U+10FFFF).
void append_utf8(std::string& out, char32_t c);

}  // namespace saldovyn
