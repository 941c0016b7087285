#pragma once

#include <cstddef>
#include <string>

namespace saldovyn {

// A number with its noun in the form that agrees with it: "1 konto", "3 konton".
inline std::string countText(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace saldovyn
