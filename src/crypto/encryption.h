#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace saldovyn {

inline constexpr std::size_t kBlobSaltLength = 16;
inline constexpr std::size_t kBlobNonceLength = 12;
inline constexpr std::size_t kBlobTagLength = 16;

// The stored form of an encrypted data file: padded standard Base64 of
// salt(16) | nonce(12) | AES-256-GCM ciphertext | tag(16), the key being
// Argon2id of the password over the blob's own salt.
Result<std::string> encrypt_data(std::string_view plaintext, std::string_view password);
Result<std::string> decrypt_data(std::string_view blob, std::string_view password);

}  // namespace saldovyn
