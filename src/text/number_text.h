#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace saldovyn {

// A number in its shortest round-trip decimal form as JavaScript writes it:
// 5 (never 5.0), 0.1, 1e+21, 1.5e-7; -0 as 0.
std::string jsNumberText(double value);

// The longest leading part of `text` that forms a decimal number: optional
// sign, digits with at most one point (digits on at least one side), optional
// exponent. No white space is skipped.
struct DecimalPrefix {
    std::size_t length = 0;  // characters taken; 0 when no number starts the text
    double value = 0.0;
    bool overflow = false;  // the number is too large for a double
};
DecimalPrefix parseDecimalPrefix(std::string_view text);

// The whole text (surrounding ASCII white space aside) as a finite decimal
// number with a point, or none.
std::optional<double> parseDecimalText(std::string_view text);

// Removes surrounding white space as JavaScript's trim does: ASCII white space
// and the Unicode spaces (no-break space, U+2000..U+200A, U+3000, BOM, ...).
std::string_view trimSpace(std::string_view text);

}  // namespace saldovyn
