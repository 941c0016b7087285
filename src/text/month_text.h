#pragma once

#include <string>
#include <string_view>

namespace saldovyn {

// Swedish month names in lower case, as running text writes them.

// 1 → "januari" … 12 → "december"; empty outside 1 to 12.
std::string_view swedishMonthName(int month);
// The short forms of chart axes: 1 → "jan" … 12 → "dec"; empty outside 1 to 12.
std::string_view swedishShortMonthName(int month);
// The month and the year: (2031, 3) → "mars 2031".
std::string monthYearText(long long year, int month);

}  // namespace saldovyn
