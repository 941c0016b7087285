/*
 * Formats a double as JavaScript's Number-to-string conversion does, taking the shortest
 * round-trip digits from std::to_chars and placing the decimal point itself.
 */
#include "text/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace saldovyn {

std::string jsNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    // Negative zero compares equal too, so it loses its sign.
    if (value == 0.0) return "0";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    std::array<char, 64> buf{};
    // With no precision given, to_chars yields the fewest digits that read back exactly: 1234.5
    // becomes 1.2345e+03, hence digits 12345 and exponent 3.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const auto ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // from_chars does not accept a leading plus sign.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // ECMAScript Number::toString: value = digits × 10^(n − k).
    const int k = static_cast<int>(digits.size());
    // n is the decimal point's place in the digits: 1234.5 has n = 4, 1500 has digits 15 and gets
    // two zeros, 0.05 has n = -1 and gets one zero after "0.", and 1e21 has n = 22 and keeps its
    // exponent.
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

}  // namespace saldovyn
