#include "text/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/utf8.h"

namespace saldovyn::text {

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

namespace {

// Length in bytes of a white-space character ending at s[end-1], or 0.
size_t spaceBefore(std::string_view s, size_t end) {
    const size_t start = utf8_start_before(s, end);
    size_t i = start;
    const char32_t c = decode_utf8(s, i);
    return i == end && isUnicodeSpace(c) ? end - start : 0;
}

}  // namespace

namespace {

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string_view trim(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    if (s.empty() || (static_cast<unsigned char>(s.front()) < 0x80 &&
                      static_cast<unsigned char>(s.back()) < 0x80)) {
        return s;
    }
    size_t begin = 0;
    while (begin < s.size()) {
        size_t i = begin;
        if (!isUnicodeSpace(decode_utf8(s, i))) break;
        begin = i;
    }
    size_t end = s.size();
    while (end > begin) {
        size_t len = spaceBefore(s, end);
        if (len == 0) break;
        end -= len;
    }
    return s.substr(begin, end - begin);
}

std::string toLower(std::string_view s) {
    // ASCII and the Latin-1 capitals (À to Þ, but not ×) are lowered here,
    // which covers Swedish text; anything else goes through ICU's full mapping.
    std::string out(s);
    for (size_t i = 0; i < out.size();) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b < 0x80) {
            if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 0x20);
            ++i;
            continue;
        }
        const size_t at = i;
        const char32_t c = decode_utf8(out, i);
        if (c >= 0xC0 && c <= 0xFF) {
            // Lowering keeps the length here (two bytes), so it is done in place.
            if (c <= 0xDE && c != 0xD7) {
                std::string lower;
                append_utf8(lower, c + 0x20);
                out.replace(at, i - at, lower);
            }
            continue;
        }
        std::string lowered;
        icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
            .toLower(icu::Locale::getRoot())
            .toUTF8String(lowered);
        return lowered;
    }
    return out;
}

}  // namespace saldovyn::text
