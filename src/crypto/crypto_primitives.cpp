// The encryption module (libsaldovyn_crypto.so): the calls into OpenSSL and
// libargon2 that crypto_module.h describes, and the module's one visible
// symbol, which crypto_module.cpp looks up. Nothing of the program is
// compiled in.
#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "crypto/crypto_module.h"

namespace saldovyn::ciphers {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
constexpr std::size_t kTagLength = 16;

// Takes the oldest error queued on this thread, then empties the queue so that a later failure
// cannot report a leftover. With nothing queued, a fixed text stands in.
std::string openssl_error() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "cipher operation failed";
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return buf;
}

const auto* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
auto* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

argon2_type typeOf(Argon2Variant variant) {
    switch (variant) {
        case Argon2Variant::D:
            return Argon2_d;
        case Argon2Variant::I:
            return Argon2_i;
        case Argon2Variant::Id:
            // Id leaves the switch for the return below it, which also gives a value outside the
            // enumeration a result.
            break;
    }
    return Argon2_id;
}

// A cipher context set up for AES-256-GCM with this key and nonce.
Result<CipherCtx> gcm(std::string_view key, std::string_view nonce, bool encrypt) {
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The cipher is chosen first, without key or nonce, because the nonce length has to be set
    // before the nonce is read. The second init then passes a null cipher and -1, which keep the
    // cipher and direction already set. EVP receives the key as a bare pointer, so its length is
    // compared first; a shorter key would be read past its end.
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr,
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()),
                            nullptr) != 1 ||
        EVP_CIPHER_CTX_key_length(ctx.get()) != static_cast<int>(key.size()) ||
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce), -1) != 1) {
        return fail(openssl_error());
    }
    return ctx;
}

// Runs the cipher over `in` into `out` (as long as `in`); EVP takes int
// lengths, so large documents go in slices.
bool update(EVP_CIPHER_CTX* ctx, std::string_view in, unsigned char* out) {
    std::size_t done = 0;
    while (done < in.size()) {
        // 1u << 30 is 1 GiB, which fits an int: 2.5 GiB goes through as 1, 1 and 0.5 GiB. Empty
        // input skips the loop and succeeds, leaving only the tag to compute or check.
        const int chunk = static_cast<int>(std::min<std::size_t>(in.size() - done, 1u << 30));
        int len = 0;
        if (EVP_CipherUpdate(ctx, out + done, &len, bytes(in) + done, chunk) != 1) return false;
        // GCM writes as many bytes as it reads, so one counter serves as the offset into both
        // input and output.
        done += static_cast<std::size_t>(len);
    }
    return true;
}

Result<std::string> argon2(const Argon2Call& call, std::string_view password,
                           std::string_view salt) {
    std::string out(call.length, '\0');
    // The null encoded buffer of length 0 makes libargon2 write only the raw hash, whose length it
    // takes from out.size().
    const int rc =
        argon2_hash(call.passes, call.memory_kib, call.lanes, password.data(), password.size(),
                    salt.data(), salt.size(), out.data(), out.size(), nullptr, 0,
                    typeOf(call.variant), static_cast<argon2_version>(call.version));
    if (rc != ARGON2_OK) {
        OPENSSL_cleanse(out.data(), out.size());
        return fail(argon2_error_message(rc));
    }
    return out;
}

Result<std::string> argon2Encoded(const Argon2Call& call, std::string_view password,
                                  std::string_view salt) {
    std::string encoded(
        argon2_encodedlen(call.passes, call.memory_kib, call.lanes,
                          static_cast<std::uint32_t>(salt.size()),
                          static_cast<std::uint32_t>(call.length), typeOf(call.variant)),
        '\0');
    // Here the raw output is null, but call.length is still passed: it sets how long the hash
    // inside the encoded text is.
    const int rc =
        argon2_hash(call.passes, call.memory_kib, call.lanes, password.data(), password.size(),
                    salt.data(), salt.size(), nullptr, call.length, encoded.data(), encoded.size(),
                    typeOf(call.variant), static_cast<argon2_version>(call.version));
    if (rc != ARGON2_OK) return fail(argon2_error_message(rc));
    // argon2_encodedlen counts the terminating NUL, so the buffer holds one and the text is cut
    // there.
    encoded.resize(encoded.find('\0'));
    return encoded;
}

bool sameBytes(std::string_view a, std::string_view b) {
    // The sizes are compared first because CRYPTO_memcmp takes a single length and would read past
    // the end of a shorter text.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Result<std::string> seal(std::string_view key, std::string_view nonce, std::string_view plaintext) {
    auto ctx = gcm(key, nonce, true);
    if (!ctx.ok()) return ctx.take_error();
    // One buffer holds both parts: 100 bytes of plaintext give 116, with ciphertext in 0 to 99 and
    // the tag in 100 to 115.
    std::string out(plaintext.size() + kTagLength, '\0');
    int final_len = 0;
    // The order is fixed: the tag exists only once EVP_CipherFinal_ex has run. That call adds no
    // bytes in GCM, so the tag can go directly behind the ciphertext.
    if (!update(ctx->get(), plaintext, bytes(out)) ||
        EVP_CipherFinal_ex(ctx->get(), bytes(out) + plaintext.size(), &final_len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx->get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagLength),
                            bytes(out) + plaintext.size()) != 1) {
        return fail(openssl_error());
    }
    return out;
}

Result<std::string> open(std::string_view key, std::string_view nonce, std::string_view sealed) {
    // Keeps the subtraction below from wrapping around. Exactly 16 bytes is valid: the tag of an
    // empty plaintext.
    if (sealed.size() < kTagLength) return fail("sealed text shorter than its tag");
    const std::string_view ciphertext = sealed.substr(0, sealed.size() - kTagLength);
    // A copy, because EVP_CIPHER_CTX_ctrl takes a non-const pointer.
    std::string tag(sealed.substr(ciphertext.size()));
    auto ctx = gcm(key, nonce, false);
    if (!ctx.ok()) return ctx.take_error();
    std::string plain(ciphertext.size(), '\0');
    int final_len = 0;
    // The expected tag must be set before EVP_CipherFinal_ex, which does the comparison. By then
    // update() has already written unauthenticated plaintext, so `plain` may be returned only
    // after the final call succeeds.
    if (!update(ctx->get(), ciphertext, bytes(plain)) ||
        EVP_CIPHER_CTX_ctrl(ctx->get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagLength),
                            tag.data()) != 1 ||
        EVP_CipherFinal_ex(ctx->get(), bytes(plain) + ciphertext.size(), &final_len) != 1) {
        // What was deciphered of a text that does not authenticate is not kept.
        OPENSSL_cleanse(plain.data(), plain.size());
        // The error returned is a fixed text, so OpenSSL's own entries are dropped here instead of
        // staying queued on the thread.
        ERR_clear_error();
        return fail("the tag does not match");
    }
    return plain;
}

}  // namespace

}  // namespace saldovyn::ciphers

// C linkage keeps the symbol name unmangled, so it can be looked up by the text in
// kCryptoModuleEntry. The caller gets a pointer to static data inside the module, to be neither
// freed nor used after an unload.
extern "C" __attribute__((visibility("default"))) const void* saldovyn_crypto_functions() {
    using namespace saldovyn::ciphers;
    // Filled by position, so the order must follow CryptoFunctions. seal and open share a
    // signature, as do argon2 and argon2Encoded, and swapping either pair would still compile.
    static constexpr saldovyn::CryptoFunctions functions{
        saldovyn::kCryptoModuleVersion, &argon2, &argon2Encoded, &sameBytes, &seal, &open,
    };
    return &functions;
}
