/*
 * Measures the white-space character at either end of a UTF-8 view, and trims by cutting such
 * characters until neither end has one. The result is a view into the caller's bytes, so it must
 * not outlive them.
 */
#include "text/unicode_space.h"

#include "base/utf8.h"

namespace saldovyn {

bool isUnicodeSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::size_t unicodeSpaceAtFront(std::string_view s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s.front());
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r') ? 1 : 0;
    std::size_t i = 0;
    // The decoder moves i past the character, which makes i its byte length.
    return isUnicodeSpace(decode_utf8(s, i)) ? i : 0;
}

std::size_t unicodeSpaceAtBack(std::string_view s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s.back());
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r') ? 1 : 0;
    // Every wide space is two or three bytes long.
    for (std::size_t len = 2; len <= 3 && len <= s.size(); ++len) {
        const std::string_view tail = s.substr(s.size() - len);
        // U+00A0 is the bytes C2 A0 and matches at length 2; U+3000 is E3 80 80 and matches at
        // length 3.
        if (utf8_sequence_length(tail) == len) return unicodeSpaceAtFront(tail) == len ? len : 0;
    }
    return 0;
}

std::string_view trimUnicodeSpace(std::string_view s) {
    while (const std::size_t n = unicodeSpaceAtFront(s)) s.remove_prefix(n);
    while (const std::size_t n = unicodeSpaceAtBack(s)) s.remove_suffix(n);
    return s;
}

}  // namespace saldovyn
