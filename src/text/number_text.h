#pragma once

#include <string>
#include <string_view>

namespace saldovyn {

// A number in its shortest round-trip decimal form as JavaScript writes it:
// 5 (never 5.0), 0.1, 1e+21, 1.5e-7; -0 as 0.
std::string jsNumberText(double value);

}  // namespace saldovyn
