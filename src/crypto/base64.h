#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace saldovyn {

// Standard alphabet (+ and /). `padded` selects = padding (the file format) or
// none (the B64 of PHC strings).
std::string base64_encode(std::string_view bytes, bool padded);

// Accepts only the canonical form of the chosen variant: standard alphabet, the
// padding exactly as the encoder writes it (or none), no unused bits set in the
// last character, no white space. The error says what was wrong and where.
Result<std::string> base64_decode(std::string_view text, bool padded);

}  // namespace saldovyn
