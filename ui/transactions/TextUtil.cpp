/*
 * Trims white space from UTF-8 text and lowers its case, working on bytes and decoding characters
 * only where needed. Trimming strips ASCII space from both ends, then goes forwards with
 * decodeUtf8 and backwards with spaceBefore. Lowering changes common letters in place and leaves
 * the rest to Qt.
 */
#include "transactions/TextUtil.h"

#include <QString>

namespace saldovyn::text {

// U+FEFF counts as white space here, while U+0085 and U+200B do not.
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

// Reads the character at s[i], which must exist, and moves i past it. A malformed or cut-off
// sequence gives U+FFFD and moves i by one byte, so a caller's loop still advances. The bytes E2
// 80 AF give 0x2000 | 0x2F = 0x202F and move i by 3.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) -> int {
        if (i + k >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        int c1 = cont(1);
        if (c1 >= 0) {
            i += 2;
            return (char32_t(b0 & 0x1F) << 6) | char32_t(c1);
        }
    } else if ((b0 & 0xF0) == 0xE0) {
        int c1 = cont(1), c2 = cont(2);
        if (c1 >= 0 && c2 >= 0) {
            i += 3;
            return (char32_t(b0 & 0x0F) << 12) | (char32_t(c1) << 6) | char32_t(c2);
        }
    } else if ((b0 & 0xF8) == 0xF0) {
        int c1 = cont(1), c2 = cont(2), c3 = cont(3);
        if (c1 >= 0 && c2 >= 0 && c3 >= 0) {
            i += 4;
            return (char32_t(b0 & 0x07) << 18) | (char32_t(c1) << 12) | (char32_t(c2) << 6) |
                   char32_t(c3);
        }
    }
    ++i;
    return 0xFFFD;
}

namespace {

// Length in bytes of a white-space character ending at s[end-1], or 0.
size_t spaceBefore(std::string_view s, size_t end) {
    // Three bytes are enough: no character that isUnicodeSpace accepts is longer in UTF-8.
    for (size_t len = 1; len <= 3 && len <= end; ++len) {
        size_t start = end - len;
        if ((static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) continue;
        size_t i = start;
        char32_t c = decodeUtf8(s, i);
        if (i == end) return isUnicodeSpace(c) ? len : 0;
    }
    return 0;
}

}  // namespace

namespace {

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// The result points into the caller's bytes, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    // With ASCII at both ends there is no wider space left to strip.
    if (s.empty() || (static_cast<unsigned char>(s.front()) < 0x80 &&
                      static_cast<unsigned char>(s.back()) < 0x80)) {
        return s;
    }
    size_t begin = 0;
    while (begin < s.size()) {
        size_t i = begin;
        if (!isUnicodeSpace(decodeUtf8(s, i))) break;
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
    // which covers Swedish text; anything else goes through Qt's full mapping.
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b < 0x80) {
            if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 0x20);
            continue;
        }
        const auto next = i + 1 < out.size() ? static_cast<unsigned char>(out[i + 1]) : 0;
        if (b == 0xC3 && (next & 0xC0) == 0x80) {
            // Ä is C3 84 and ä is C3 A4, 0x20 apart. The range stops before 0x9F, which is ß and
            // already lower case.
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
            continue;
        }
        // Starts over from the untouched s, so what was lowered in out so far is dropped.
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
            .toLower()
            .toStdString();
    }
    return out;
}

}  // namespace saldovyn::text
