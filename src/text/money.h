#pragma once

#include <optional>
#include <string>

namespace saldovyn {

// The money text of every view: whole kronor (halves away from zero), digits
// grouped by three with U+00A0, then U+00A0 "kr"; negatives start with U+2212,
// also when they round to 0. 1234567 → "1 234 567 kr", −0.4 → "−0 kr".
std::string formatMoney(double amount);

// The short form of chart axes: "1.5 Mkr", "2 kkr", "999 kr", "-3 kkr"; no
// grouping, ASCII hyphen-minus, halves away from zero.
std::string formatMoneyShort(double amount);

// An exact amount in öre, with its öre: digits grouped by three with U+00A0,
// a comma before the öre, then U+00A0 "kr"; negatives start with U+2212.
// 125000 → "1 250,00 kr", -5 → "−0,05 kr". For figures a bank states to the
// öre (statement balances), where whole kronor would hide a difference.
std::string formatMoneyOre(long long ore);

// An amount in kronor as read from a bank's text, in whole öre (halves away
// from zero): 450.98 → 45098, however the double misses it. None for an
// amount beyond what öre in 64 bits hold.
inline std::optional<long long> kronorToOre(double kronor) {
    // 9e16 kr is 9e18 öre, inside the range of long long; NaN fails the test
    // too. Inline with its own rounding: a long statement calls it twice a row.
    const double ore = kronor * 100;
    if (!(ore < 9e18 && ore > -9e18)) return std::nullopt;
    const long long whole = static_cast<long long>(ore);  // towards zero
    const double rest = ore - static_cast<double>(whole);
    return whole + (rest >= 0.5 ? 1 : rest <= -0.5 ? -1 : 0);
}

}  // namespace saldovyn
