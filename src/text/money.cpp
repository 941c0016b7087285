#include "text/money.h"

#include <array>
#include <charconv>
#include <cmath>

#include "text/number_text.h"

namespace saldovyn {

namespace {

constexpr const char* kNbsp = "\u00A0";
constexpr const char* kMinus = "\u2212";

// The exact decimal digits of a whole, non-negative double.
std::string wholeDigits(double whole) {
    std::array<char, 400> buf{};
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), whole, std::chars_format::fixed, 0);
    return std::string(buf.data(), end);
}

// Appends the digits grouped by three with U+00A0.
void appendGrouped(std::string& out, const std::string& digits) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += kNbsp;
        out += digits[i];
    }
}

}  // namespace

std::string formatMoney(double amount) {
    const bool negative = amount < 0;
    std::string out = negative ? kMinus : "";
    const double magnitude = std::fabs(amount);
    if (std::isnan(amount)) return "NaN" + std::string(kNbsp) + "kr";
    if (std::isinf(amount)) return out + "∞" + kNbsp + "kr";
    // std::round rounds halves away from zero, on the exact binary value.
    appendGrouped(out, wholeDigits(std::round(magnitude)));
    out += kNbsp;
    out += "kr";
    return out;
}

std::string formatMoneyOre(long long ore) {
    // Counted unsigned so that the most negative value has a magnitude too.
    const bool negative = ore < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(ore) : static_cast<unsigned long long>(ore);
    std::string out = negative ? kMinus : "";
    appendGrouped(out, std::to_string(magnitude / 100));
    const unsigned long long cents = magnitude % 100;
    out += ',';
    out += static_cast<char>('0' + cents / 10);
    out += static_cast<char>('0' + cents % 10);
    out += kNbsp;
    out += "kr";
    return out;
}

std::string formatMoneyShort(double amount) {
    if (!std::isfinite(amount)) return jsNumberText(amount) + " kr";
    const double magnitude = std::fabs(amount);
    const std::string sign = amount < 0 ? "-" : "";
    if (magnitude >= 1'000'000) {
        const double millions = magnitude / 1'000'000;
        const double whole = std::trunc(millions);
        const double fraction = millions - whole;  // exact
        // to_chars rounds the exact value correctly but breaks ties to even;
        // the only ties at one decimal a double can hold are .25 and .75.
        if (fraction == 0.25 || fraction == 0.75)
            return sign + wholeDigits(whole) + (fraction == 0.25 ? ".3" : ".8") + " Mkr";
        std::array<char, 400> buf{};
        auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), millions,
                                       std::chars_format::fixed, 1);
        return sign + std::string(buf.data(), end) + " Mkr";
    }
    if (magnitude >= 1000) return sign + wholeDigits(std::round(magnitude / 1000)) + " kkr";
    return jsNumberText(amount) + " kr";
}

}  // namespace saldovyn
