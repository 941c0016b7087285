#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace saldovyn {

// SHA-256 of the parts, each preceded by its length so that no two lists of
// parts run together into the same input; the first `hex_digits` of the
// lowercase hexadecimal digest (at most 64).
std::string digest_hex(std::initializer_list<std::string_view> parts, std::size_t hex_digits);

// `hex_digits` lowercase hexadecimal digits from the system's secure random
// source.
std::string random_hex(std::size_t hex_digits);

}  // namespace saldovyn
