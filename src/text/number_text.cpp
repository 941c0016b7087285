#include "text/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace saldovyn {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string jsNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (value == 0.0) return "0";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const auto ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // ECMAScript Number::toString: value = digits × 10^(n − k).
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;
    std::string out = value < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits.front();
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1) < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

DecimalPrefix parseDecimalPrefix(std::string_view text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    const bool negative = i < size && text[i] == '-';
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t mantissaStart = i;
    std::size_t intDigits = 0;
    while (i < size && isDigit(text[i])) ++i, ++intDigits;
    std::size_t fracDigits = 0;
    if (i < size && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < size && isDigit(text[j])) ++j, ++fracDigits;
        if (intDigits + fracDigits > 0) i = j;
    }
    if (intDigits + fracDigits == 0) return {};
    const std::size_t mantissaEnd = i;
    long long exponent = 0;
    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < size && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
        const std::size_t expStart = j;
        while (j < size && isDigit(text[j])) {
            if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
            ++j;
        }
        if (j > expStart) {
            i = j;
            if (expNegative) exponent = -exponent;
        }
    }

    DecimalPrefix result;
    result.length = i;
    // from_chars takes no leading plus sign; the sign is put back below.
    std::string_view number = text.substr(mantissaStart, i - mantissaStart);
    double magnitude = 0.0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), magnitude);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the decimal position of the first
        // significant digit.
        long long firstDigitPos = 0;  // power of ten of the first non-zero digit
        bool found = false;
        long long pos = static_cast<long long>(intDigits) - 1;
        for (std::size_t j = mantissaStart; j < mantissaEnd; ++j) {
            if (text[j] == '.') continue;
            if (text[j] != '0') {
                firstDigitPos = pos;
                found = true;
                break;
            }
            --pos;
        }
        if (found && firstDigitPos + exponent >= 0) {
            result.overflow = true;
            magnitude = HUGE_VAL;
        } else {
            magnitude = 0.0;
        }
    }
    result.value = negative ? -magnitude : magnitude;
    return result;
}

std::optional<double> parseDecimalText(std::string_view text) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    const DecimalPrefix prefix = parseDecimalPrefix(text);
    if (prefix.length != text.size() || prefix.overflow) return std::nullopt;
    return prefix.value;
}

namespace {

// Length of the JavaScript white-space character at the start of `text`, or 0.
std::size_t leadingSpaceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto c0 = static_cast<unsigned char>(text[0]);
    if (c0 == ' ' || c0 == '\t' || c0 == '\n' || c0 == '\r' || c0 == '\f' || c0 == '\v') return 1;
    if (c0 == 0xC2 && text.size() >= 2 && static_cast<unsigned char>(text[1]) == 0xA0) return 2;
    if (text.size() < 3) return 0;
    const auto c1 = static_cast<unsigned char>(text[1]);
    const auto c2 = static_cast<unsigned char>(text[2]);
    if (c0 == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // U+1680
    if (c0 == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF))
        return 3;                                          // U+2000..200A, 2028, 2029, 202F
    if (c0 == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
    if (c0 == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
    if (c0 == 0xEF && c1 == 0xBB && c2 == 0xBF) return 3;  // U+FEFF
    return 0;
}

std::size_t trailingSpaceLength(std::string_view text) {
    for (std::size_t len : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        if (text.size() < len) break;
        if (leadingSpaceLength(text.substr(text.size() - len)) == len) return len;
    }
    return 0;
}

}  // namespace

std::string_view trimSpace(std::string_view text) {
    while (std::size_t n = leadingSpaceLength(text)) text.remove_prefix(n);
    while (std::size_t n = trailingSpaceLength(text)) text.remove_suffix(n);
    return text;
}

}  // namespace saldovyn
