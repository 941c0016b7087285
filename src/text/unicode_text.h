#pragma once

#include <string>
#include <string_view>

namespace saldovyn::text {

// True for the characters a JavaScript-style trim removes: ASCII white space,
// line breaks, the no-break spaces and the byte-order mark among others.
bool isUnicodeSpace(char32_t c);

// Removes white space (in the wide sense above) at both ends of UTF-8 text.
std::string_view trim(std::string_view s);
// Full Unicode lower case of UTF-8 text; plain ASCII stays on a fast path.
std::string toLower(std::string_view s);

}  // namespace saldovyn::text
