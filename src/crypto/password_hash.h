#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace saldovyn {

// The one parameter set for new password hashes and for file keys.
inline constexpr std::uint32_t kArgon2MemoryKiB = 19456;
inline constexpr std::uint32_t kArgon2Passes = 2;
inline constexpr std::uint32_t kArgon2Lanes = 1;
inline constexpr std::size_t kArgon2OutputLength = 32;
inline constexpr std::size_t kArgon2SaltLength = 16;

// Argon2id over the password bytes with a fresh 16-byte salt, as a PHC string:
// $argon2id$v=19$m=19456,t=2,p=1$<salt>$<hash>.
Result<std::string> hash_password(std::string_view password);

// Recomputes with the variant, version and parameters the stored PHC string
// names. A text that is not a PHC string is an error; a PHC string that Argon2
// cannot use (other algorithm, bad version, bad parameters) answers false.
Result<bool> verify_password_hash(std::string_view password, std::string_view stored);

// The 32-byte file key: Argon2id, version 19, the parameters above.
// Errors are the hash function's own text.
Result<std::string> derive_key(std::string_view password, std::string_view salt);

}  // namespace saldovyn
