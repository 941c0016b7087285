#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace saldovyn {

// The ciphers of protected profiles are a module of their own,
// libsaldovyn_crypto.so (crypto_primitives.cpp on OpenSSL's AES-256-GCM and
// libargon2), loaded with dlopen at the first password or encrypted file
// (base/run_time_module.h): a start that opens no protected profile loads
// neither library. It holds only the calls into those libraries; the stored
// forms (the encrypted blob, the PHC string) and every check are the
// backend's own (encryption.cpp, password_hash.cpp).

enum class Argon2Variant { D, I, Id };
inline constexpr std::uint32_t kArgon2Version10 = 0x10;
inline constexpr std::uint32_t kArgon2Version13 = 0x13;  // 19: what new hashes use

struct Argon2Call {
    Argon2Variant variant;
    std::uint32_t version;
    std::uint32_t passes;
    std::uint32_t memory_kib;
    std::uint32_t lanes;
    std::size_t length;  // of the hash
};

// What the module offers, through its one visible entry, kCryptoModuleEntry.
// Errors are the libraries' own texts.
struct CryptoFunctions {
    int version;  // kCryptoModuleVersion of the build that made the module
    // Argon2 of the password over the salt: `call.length` raw bytes.
    Result<std::string> (*argon2)(const Argon2Call& call, std::string_view password,
                                  std::string_view salt);
    // The same as a PHC string, as libargon2 encodes it: $argon2id$v=19$m=…,t=…,p=…$salt$hash.
    Result<std::string> (*argon2Encoded)(const Argon2Call& call, std::string_view password,
                                         std::string_view salt);
    // Whether two texts of one length are equal, in a time that does not
    // depend on where they differ.
    bool (*sameBytes)(std::string_view a, std::string_view b);
    // AES-256-GCM with a 32-byte key and a 12-byte nonce: ciphertext | 16-byte tag.
    Result<std::string> (*seal)(std::string_view key, std::string_view nonce,
                                std::string_view plaintext);
    // The plaintext of ciphertext | tag; an error when the tag does not match.
    Result<std::string> (*open)(std::string_view key, std::string_view nonce,
                                std::string_view sealed);
};
inline constexpr int kCryptoModuleVersion = 1;
inline constexpr char kCryptoModuleFile[] = "libsaldovyn_crypto.so";
inline constexpr char kCryptoModuleEntry[] = "saldovyn_crypto_functions";

// The module's functions, loaded at the first call; when the module is
// missing or not of this build, ErrorCode::CryptoModuleMissing with
// kCryptoModuleMissing, and the reason logged.
Result<const CryptoFunctions*> cryptoFunctions();

inline constexpr const char* kCryptoModuleMissing =
    "The encryption module (libsaldovyn_crypto.so) is missing or not of this build; "
    "reinstall Saldovyn";

}  // namespace saldovyn
