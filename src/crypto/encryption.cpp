/*
 * Turns a text and a password into one self-contained Base64 blob and back. Each encryption draws
 * a new salt and nonce and stores them in front of the ciphertext, so decryption needs only the
 * password. The offsets cut out in decrypt_data must match the order in which encrypt_data appends
 * the pieces.
 */
#include "crypto/encryption.h"

#include "base/utf8.h"
#include "crypto/base64.h"
#include "crypto/crypto_module.h"
#include "crypto/password_hash.h"
#include "crypto/random.h"
#include "crypto/secure_wipe.h"

namespace saldovyn {

Result<std::string> encrypt_data(std::string_view plaintext, std::string_view password) {
    auto crypto = cryptoFunctions();
    if (!crypto.ok()) return crypto.take_error();
    // Salt first, then nonce: the order the format fixes for the random draws.
    std::string salt(kBlobSaltLength, '\0');
    std::string nonce(kBlobNonceLength, '\0');
    fill_random(reinterpret_cast<unsigned char*>(salt.data()), salt.size());
    fill_random(reinterpret_cast<unsigned char*>(nonce.data()), nonce.size());

    auto key = derive_key(password, salt);
    if (!key.ok()) return fail("Key derivation failed: " + key.error());
    // Declared after `key`, so it is destroyed first and wipes the bytes while the string still
    // exists.
    WipeOnExit wipe_key(*key);

    auto sealed = (*crypto)->seal(*key, nonce, plaintext);
    if (!sealed.ok()) return fail("Encryption failed: " + sealed.error());
    std::string out;
    out.reserve(kBlobSaltLength + kBlobNonceLength + sealed->size());
    out.append(salt).append(nonce).append(*sealed);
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

    auto crypto = cryptoFunctions();
    if (!crypto.ok()) return crypto.take_error();
    auto key = derive_key(password, salt);
    if (!key.ok()) return fail("Key derivation failed: " + key.error());
    WipeOnExit wipe_key(*key);

    // 28 to 43 decoded bytes hold salt and nonce but no whole tag; this gets the same answer as a
    // tag that does not match.
    if (sealed.size() < kBlobTagLength)
        return fail(ErrorCode::NotDecrypted, "Decryption failed - incorrect password");
    auto plain = (*crypto)->open(*key, nonce, sealed);
    // A failed tag cannot tell a wrong password from altered data, so both share this error.
    if (!plain.ok()) return fail(ErrorCode::NotDecrypted, "Decryption failed - incorrect password");
    WipeOnExit wipe_plain(*plain);
    // encrypt_data accepts any bytes, so even an authenticated plaintext may not be UTF-8.
    if (!is_valid_utf8(*plain)) {
        return fail("invalid utf-8 sequence starting at byte " +
                    std::to_string(first_invalid_utf8(*plain)));
    }
    // A copy, so that the guard still wipes every byte of the working buffer
    // (a move would leave short texts behind in it).
    std::string result(*plain);
    return result;
}

}  // namespace saldovyn
