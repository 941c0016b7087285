#include "crypto/digest.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace saldovyn {

namespace {

std::string hex_of(const unsigned char* bytes, std::size_t hex_digits) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(hex_digits);
    for (std::size_t i = 0; i < hex_digits; ++i) {
        const unsigned char b = bytes[i / 2];
        out.push_back(kHexDigits[i % 2 == 0 ? b >> 4 : b & 0x0F]);
    }
    return out;
}

}  // namespace

std::string digest_hex(std::initializer_list<std::string_view> parts, std::size_t hex_digits) {
    using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
    Context ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
    for (const std::string_view part : parts) {
        const std::uint64_t size = part.size();
        unsigned char prefix[8];
        for (int i = 0; i < 8; ++i) prefix[i] = static_cast<unsigned char>(size >> (8 * i));
        ok = ok && EVP_DigestUpdate(ctx.get(), prefix, sizeof prefix) == 1 &&
             EVP_DigestUpdate(ctx.get(), part.data(), part.size()) == 1;
    }
    ok = ok && EVP_DigestFinal_ex(ctx.get(), digest, &length) == 1;
    // SHA-256 fails only when OpenSSL cannot allocate; an id made of
    // anything else would not be the same on the other computer.
    if (!ok) std::abort();
    return hex_of(digest, std::min<std::size_t>(hex_digits, 2 * length));
}

std::string random_hex(std::size_t hex_digits) {
    std::vector<unsigned char> bytes((hex_digits + 1) / 2);
    // As for ids (crypto/uuid.cpp): no working random source, no unique id.
    if (!bytes.empty() && RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        std::abort();
    return hex_of(bytes.data(), hex_digits);
}

}  // namespace saldovyn
