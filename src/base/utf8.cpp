/*
 * Measures, decodes and writes UTF-8 one code point at a time. The rule for a single sequence is
 * in utf8_sequence_length; the search for the first bad byte and the decoder both step by the
 * length it returns and take 0 as ill-formed. Checking a whole text goes to simdjson instead.
 */
#include "base/utf8.h"

#include <simdjson.h>

namespace saldovyn {

namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8_sequence_length(std::string_view s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    // The bounds test comes first, so a sequence cut off by the end of the text gives 0 and
    // nothing past it is read.
    auto cont = [&](std::size_t i) { return i < s.size() && isContinuation(s[i]); };
    if (c < 0x80) return 1;
    // C0 and C1 are left out: they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        const auto c1 = static_cast<unsigned char>(s[1]);
        if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
        if (c == 0xED && c1 >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        const auto c1 = static_cast<unsigned char>(s[1]);
        if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
        if (c == 0xF4 && c1 >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

std::size_t first_invalid_utf8(std::string_view s) {
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t len = utf8_sequence_length(s.substr(at));
        if (len == 0) return at;
        at += len;
    }
    return at;
}

// The same rule as utf8_sequence_length, checked many bytes at a time: every
// document read passes through here.
bool is_valid_utf8(std::string_view s) { return simdjson::validate_utf8(s.data(), s.size()); }

// Needs i <= s.size(), as substr throws beyond that. At the end itself it still gives U+FFFD and
// moves i on, so loops test i < s.size() first.
char32_t decode_utf8(std::string_view s, std::size_t& i) {
    const std::size_t len = utf8_sequence_length(s.substr(i));
    if (len == 0) {
        ++i;
        return U'\uFFFD';
    }
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    char32_t cp = 0;
    switch (len) {
        case 1:
            cp = byte(0);
            break;
        case 2:
            // å is C3 A5: 0x03 << 6 is 0xC0, and with 0x25 that makes U+00E5.
            cp = (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
            break;
        case 3:
            cp = (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) |
                 (byte(2) & 0x3F);
            break;
        default:
            cp = (char32_t(byte(0) & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) |
                 (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
            break;
    }
    i += len;
    return cp;
}

// In "aå" with end 3, s[2] is a continuation byte and s[1] is not, so the result is 1.
std::size_t utf8_start_before(std::string_view s, std::size_t end) {
    for (std::size_t len = 1; len <= 4 && len <= end; ++len)
        if (!isContinuation(s[end - len])) return end - len;
    return end - 1;
}

void append_utf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC: its top 4 bits are 2, the next six 2, the last six 0x2C.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace saldovyn
