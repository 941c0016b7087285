#include "crypto/encryption.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "base/file_io.h"
#include "base/utf8.h"
#include "crypto/base64.h"
#include "crypto/password_hash.h"
#include "crypto/secure_wipe.h"

namespace saldovyn {

namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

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

}  // namespace

Result<std::string> encrypt_data(std::string_view plaintext, std::string_view password) {
    // Salt first, then nonce: the order the format fixes for the random draws.
    std::string salt(kBlobSaltLength, '\0');
    std::string nonce(kBlobNonceLength, '\0');
    if (RAND_bytes(bytes(salt), static_cast<int>(salt.size())) != 1 ||
        RAND_bytes(bytes(nonce), static_cast<int>(nonce.size())) != 1) {
        return fail("Encryption failed: " + openssl_error());
    }

    auto key = derive_key(password, salt);
    if (!key.ok()) return fail("Key derivation failed: " + key.error());
    WipeOnExit wipe_key(*key);

    std::string out;
    out.reserve(kBlobSaltLength + kBlobNonceLength + plaintext.size() + kBlobTagLength);
    out.append(salt).append(nonce);
    out.resize(kBlobSaltLength + kBlobNonceLength + plaintext.size());

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int len = 0;
    int final_len = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kBlobNonceLength),
                            nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(*key), bytes(nonce)) != 1) {
        return fail("Encryption failed: " + openssl_error());
    }
    unsigned char* dst = bytes(out) + kBlobSaltLength + kBlobNonceLength;
    // EVP takes int lengths; feed large documents in slices.
    std::size_t done = 0;
    while (done < plaintext.size()) {
        const int chunk =
            static_cast<int>(std::min<std::size_t>(plaintext.size() - done, 1u << 30));
        if (EVP_EncryptUpdate(ctx.get(), dst + done, &len, bytes(plaintext) + done, chunk) != 1)
            return fail("Encryption failed: " + openssl_error());
        done += static_cast<std::size_t>(len);
    }
    if (EVP_EncryptFinal_ex(ctx.get(), dst + done, &final_len) != 1)
        return fail("Encryption failed: " + openssl_error());
    std::string tag(kBlobTagLength, '\0');
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kBlobTagLength),
                            tag.data()) != 1)
        return fail("Encryption failed: " + openssl_error());
    out.append(tag);
    return base64_encode(out, true);
}

Result<std::string> decrypt_data(std::string_view blob, std::string_view password) {
    auto raw = base64_decode(blob, true);
    if (!raw.ok()) return raw.take_error();
    const std::string_view data = *raw;
    if (data.size() < kBlobSaltLength + kBlobNonceLength) return fail("Invalid encrypted data");
    const std::string_view salt = data.substr(0, kBlobSaltLength);
    const std::string_view nonce = data.substr(kBlobSaltLength, kBlobNonceLength);
    const std::string_view sealed = data.substr(kBlobSaltLength + kBlobNonceLength);

    auto key = derive_key(password, salt);
    if (!key.ok()) return fail("Key derivation failed: " + key.error());
    WipeOnExit wipe_key(*key);

    const Error wrong_password =
        fail(ErrorCode::NotDecrypted, "Decryption failed - incorrect password");
    if (sealed.size() < kBlobTagLength) return wrong_password;
    const std::string_view ciphertext = sealed.substr(0, sealed.size() - kBlobTagLength);
    std::string tag(sealed.substr(ciphertext.size()));

    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kBlobNonceLength),
                            nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(*key), bytes(nonce)) != 1) {
        ERR_clear_error();
        return wrong_password;
    }
    std::string plain(ciphertext.size(), '\0');
    WipeOnExit wipe_plain(plain);
    std::size_t done = 0;
    int len = 0;
    while (done < ciphertext.size()) {
        const int chunk =
            static_cast<int>(std::min<std::size_t>(ciphertext.size() - done, 1u << 30));
        if (EVP_DecryptUpdate(ctx.get(), bytes(plain) + done, &len, bytes(ciphertext) + done,
                              chunk) != 1) {
            ERR_clear_error();
            return wrong_password;
        }
        done += static_cast<std::size_t>(len);
    }
    int final_len = 0;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kBlobTagLength),
                            tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + done, &final_len) != 1) {
        ERR_clear_error();
        return wrong_password;
    }
    if (!is_valid_utf8(plain)) {
        return fail("invalid utf-8 sequence starting at byte " +
                    std::to_string(first_invalid_utf8(plain)));
    }
    // A copy, so that the guard still wipes every byte of the working buffer
    // (a move would leave short texts behind in it).
    std::string result(plain);
    return result;
}

}  // namespace saldovyn
