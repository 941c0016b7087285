#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <string>
#include <vector>

#include "profiles/profiles.h"

namespace saldovyn {

namespace {

struct CodePoint {
    UChar32 value;      // negative for an ill-formed byte sequence
    std::size_t begin;  // byte offsets into the name
    std::size_t end;
};

std::vector<CodePoint> decode(std::string_view s) {
    std::vector<CodePoint> out;
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t begin = i;
        UChar32 c = 0;
        U8_NEXT(p, i, length, c);
        out.push_back({c, static_cast<std::size_t>(begin), static_cast<std::size_t>(i)});
    }
    return out;
}

bool is_white_space(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

bool is_letter_or_number(UChar32 c) {
    if (c < 0) return false;
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_reserved(const std::vector<CodePoint>& cps) {
    static const std::array<const char*, 22> kReserved = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    for (const char* reserved : kReserved) {
        const std::string_view r(reserved);
        if (r.size() != cps.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < r.size() && same; ++i) {
            same = cps[i].value >= 0 && u_toupper(cps[i].value) == static_cast<UChar32>(r[i]);
        }
        if (same) return true;
    }
    return false;
}

}  // namespace

Status validate_username(std::string_view name) {
    const auto cps = decode(name);
    std::size_t first = 0;
    std::size_t last = cps.size();
    while (first < last && is_white_space(cps[first].value)) ++first;
    while (last > first && is_white_space(cps[last - 1].value)) --last;

    if (first == last) return fail("Username cannot be empty");
    if (last - first > 50) return fail("Username cannot be longer than 50 characters");
    if (first != 0 || last != cps.size())
        return fail("Username cannot have leading or trailing whitespace");
    if (name.find("  ") != std::string_view::npos)
        return fail("Username cannot contain consecutive spaces");
    if (name.find("..") != std::string_view::npos) return fail("Username cannot contain '..'");
    for (const char c : std::string_view("/\\:*?\"<>|.")) {
        if (name.find(c) != std::string_view::npos)
            return fail(std::string("Username cannot contain '") + c + "'");
    }
    for (const auto& cp : cps) {
        if (is_letter_or_number(cp.value) || cp.value == ' ' || cp.value == '-' || cp.value == '_')
            continue;
        const std::string shown = cp.value < 0
                                      ? std::string("\xEF\xBF\xBD")
                                      : std::string(name.substr(cp.begin, cp.end - cp.begin));
        return fail("Username contains invalid character: '" + shown + "'");
    }
    if (is_reserved(cps)) return fail("This username is reserved and cannot be used");
    return {};
}

}  // namespace saldovyn
