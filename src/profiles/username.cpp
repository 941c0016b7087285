/*
 * Decides whether a profile name is allowed and words the refusal in English. username_refusal
 * decodes the name once into code points with their byte offsets, then tries the rules in order
 * and returns the first one broken. validate_username runs it with letters of all scripts and
 * turns the rule into a sentence. Nothing is stored between calls, and the name is judged as
 * given, never trimmed or corrected.
 */
#include "profiles/username.h"

#include <unicode/uchar.h>

#include <array>
#include <vector>

#include "base/utf8.h"
#include "profiles/profiles.h"

namespace saldovyn {

namespace {

// Counted in code points and not bytes: "å" as one code point counts once though it takes two
// bytes, while a separate combining accent counts as one more.
constexpr std::size_t kMaxNameCharacters = 50;

struct CodePoint {
    char32_t value;
    std::size_t begin;  // byte offsets into the name
    std::size_t end;
};

// decode_utf8 moves i past what it read, which is why the loop has no step of its own. "åb" gives
// å at bytes 0 to 2 and b at 2 to 3.
std::vector<CodePoint> code_points(std::string_view s) {
    std::vector<CodePoint> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t begin = i;
        const char32_t c = decode_utf8(s, i);
        out.push_back({c, begin, i});
    }
    return out;
}

bool is_white_space(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }

bool is_letter_or_number(char32_t c, UsernameLetters letters) {
    if (letters == UsernameLetters::Swedish) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
        // Matches only the single code points. An å written as a plain a and a combining ring is
        // refused at the ring.
        return std::u32string_view(U"åäöÅÄÖ").find(c) != std::u32string_view::npos;
    }
    // Alphabetic covers letters of all scripts; the three number categories add characters such as
    // "½" and "Ⅷ" to the ordinary digits.
    if (u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(UChar32(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Compares the whole name without regard to case, so "con" is reserved and "console" is not.
bool is_reserved(const std::vector<CodePoint>& cps) {
    static const std::array<std::string_view, 22> kReserved = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    for (const std::string_view reserved : kReserved) {
        // The reserved names are ASCII, so their byte count can be compared with a count of code
        // points. It also keeps the index below within both.
        if (reserved.size() != cps.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < reserved.size() && same; ++i) {
            same = u_toupper(UChar32(cps[i].value)) == UChar32(reserved[i]);
        }
        if (same) return true;
    }
    return false;
}

UsernameRefusal refuse(UsernameRule rule, std::string character = {}) {
    return UsernameRefusal{rule, std::move(character)};
}

}  // namespace

std::optional<UsernameRefusal> username_refusal(std::string_view name, UsernameLetters letters) {
    const auto cps = code_points(name);
    // The trimmed range only serves to measure and to spot white space at the ends. Two spaces
    // alone are Empty, and 50 letters with a space on each side are EdgeWhiteSpace, not TooLong.
    std::size_t first = 0;
    std::size_t last = cps.size();
    while (first < last && is_white_space(cps[first].value)) ++first;
    while (last > first && is_white_space(cps[last - 1].value)) --last;

    if (first == last) return refuse(UsernameRule::Empty);
    if (last - first > kMaxNameCharacters) return refuse(UsernameRule::TooLong);
    if (first != 0 || last != cps.size()) return refuse(UsernameRule::EdgeWhiteSpace);
    if (name.find("  ") != std::string_view::npos) return refuse(UsernameRule::ConsecutiveSpaces);
    // Has to come before the forbidden characters, which include the single dot: "a..b" reports
    // DoubleDot and "a.b" ForbiddenCharacter.
    if (name.find("..") != std::string_view::npos) return refuse(UsernameRule::DoubleDot);
    // The order of this list, not the place in the name, picks the character reported: "a*b/c"
    // names the slash. Searching bytes is enough, as an ASCII byte never occurs inside a longer
    // UTF-8 sequence.
    for (const char c : std::string_view("/\\:*?\"<>|.")) {
        if (name.find(c) != std::string_view::npos) {
            return refuse(UsernameRule::ForbiddenCharacter, std::string(1, c));
        }
    }
    // Whatever is left must be on the allowed list, so a tab or a nul byte within the name ends up
    // here.
    for (const auto& cp : cps) {
        if (is_letter_or_number(cp.value, letters) || cp.value == ' ' || cp.value == '-' ||
            cp.value == '_') {
            continue;
        }
        // An ill-formed byte decodes as U+FFFD and is named as one.
        const std::string shown = cp.value == U'\uFFFD'
                                      ? std::string("\xEF\xBF\xBD")
                                      : std::string(name.substr(cp.begin, cp.end - cp.begin));
        return refuse(UsernameRule::InvalidCharacter, shown);
    }
    if (is_reserved(cps)) return refuse(UsernameRule::Reserved);
    return std::nullopt;
}

Status validate_username(std::string_view name) {
    const auto refusal = username_refusal(name, UsernameLetters::AnyScript);
    if (!refusal) return {};
    // There is no default case, so a compiler that checks enum switches can point out a new rule
    // without a text.
    switch (refusal->rule) {
        case UsernameRule::Empty:
            return fail("Username cannot be empty");
        case UsernameRule::TooLong:
            return fail("Username cannot be longer than 50 characters");
        case UsernameRule::EdgeWhiteSpace:
            return fail("Username cannot have leading or trailing whitespace");
        case UsernameRule::ConsecutiveSpaces:
            return fail("Username cannot contain consecutive spaces");
        case UsernameRule::DoubleDot:
            return fail("Username cannot contain '..'");
        case UsernameRule::ForbiddenCharacter:
            return fail("Username cannot contain '" + refusal->character + "'");
        case UsernameRule::InvalidCharacter:
            return fail("Username contains invalid character: '" + refusal->character + "'");
        case UsernameRule::Reserved:
            return fail("This username is reserved and cannot be used");
    }
    return {};
}

}  // namespace saldovyn
