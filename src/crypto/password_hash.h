#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace saldovyn {

// The one parameter set for new password hashes and for file keys.
inline constexpr std::uint32_t kArgon2MemoryKiB = 19456;
inline constexpr std::uint32_t kArgon2Passes = 2;
inline constexpr std::uint32_t kArgon2Lanes = 1;
inline constexpr std::size_t kArgon2OutputLength = 32;
inline constexpr std::size_t kArgon2SaltLength = 16;

// The most a stored hash may ask for: well above anything a desktop would
// choose, far below what would stall a sign-in. Larger costs are unusable.
inline constexpr std::uint32_t kArgon2MaxMemoryKiB = 1024 * 1024;
inline constexpr std::uint32_t kArgon2MaxPasses = 64;
inline constexpr std::uint32_t kArgon2MaxLanes = 16;

// The fields of a PHC string ($id[$v=N][$name=value,...][$salt[$hash]]),
// checked only against the format itself, not against what Argon2 accepts.
struct PhcString {
    std::string id;
    std::optional<std::string> version;
    std::vector<std::pair<std::string, std::string>> params;
    std::optional<std::string> salt;
    std::optional<std::string> hash;  // decoded bytes

    bool operator==(const PhcString&) const = default;
};

Result<PhcString> parse_phc_string(std::string_view text);
// The text form again; parse_phc_string of it gives back the same fields.
std::string format_phc_string(const PhcString& phc);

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
