#pragma once

#include <cstddef>
#include <string_view>

namespace saldovyn {

// White space in the wide sense that JavaScript's trim uses: ASCII white space,
// line breaks, the no-break spaces, U+2000..U+200A, U+3000 and the byte-order
// mark among others.
bool isUnicodeSpace(char32_t c);

// Byte length of the white-space character that starts / ends `s`, 0 when none.
std::size_t unicodeSpaceAtFront(std::string_view s);
std::size_t unicodeSpaceAtBack(std::string_view s);

// `s` without white space at either end; plain ASCII text stays on a fast path.
std::string_view trimUnicodeSpace(std::string_view s);

}  // namespace saldovyn
